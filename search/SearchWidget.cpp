/*
 * Builds the search window and routes its input: the constructor makes the widgets, puts the two
 * tab buttons in a button group whose ids 0 and 1 are the feed and message kinds, and leaves both
 * panes hidden. A tab click reaches OnSelectView, which marks the chosen tab current by disabling
 * it, shows its pane and searches it; Return or the line's delete button reaches
 * OnSearchButtonClicked, which searches the pane of currentKind_. The event filter paints the
 * input bar's bottom line and both tabs, and PaintTab picks each tab's colours from its enabled
 * state.
 */
#include "search/SearchWidget.h"

#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "app/TextPatterns.h"
#include "org/TeamPool.h"
#include "search/SearchPaneForm.h"
#include "search/SearchRetFeedWidget.h"
#include "search/SearchRetMsgWidget.h"
#include "search/SearchStyle.h"
#include "widgets/QSkinButton.h"
#include "widgets/SearchEdit.h"

#include <QtGui/QPainter>
#include <QtWidgets/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

using namespace SearchStyle;

SearchWidget::SearchWidget(QWidget* parent)
    : QWidget(parent)
{
    // BuildForm must come first: every widget member used below is null until it has run.
    BuildForm();
    searchEdit_->guideText_ = tr("Msgs search");
    connect(searchEdit_, &QLineEdit::returnPressed, this, &SearchWidget::OnSearchButtonClicked);
    connect(searchEdit_, &SearchEdit::sig_deleteClicked, this, &SearchWidget::OnSearchButtonClicked);
    // The filters let eventFilter paint the bar's separator and both tabs instead of their own
    // painting.
    inputWidget_->installEventFilter(this);
    feedButton_->installEventFilter(this);
    msgButton_->installEventFilter(this);
    viewButtonGroup_ = new QButtonGroup(this);
    viewButtonGroup_->setObjectName(QStringLiteral("viewButtonGroup_"));
    viewButtonGroup_->addButton(feedButton_, 0);
    viewButtonGroup_->addButton(msgButton_, 1);
    connect(viewButtonGroup_, &QButtonGroup::idClicked, this, &SearchWidget::OnSelectView);
    retFeedWidget_->hide();
    retMsgWidget_->hide();
    auto* escape = new QAction(this);
    escape->setShortcut(QKeySequence(Qt::Key_Escape));
    escape->setShortcutContext(Qt::WindowShortcut);
    connect(escape, &QAction::triggered, this, &QWidget::close);
    addAction(escape);
    setWindowTitle(tr("Search"));
    QObject* app = QCoreApplication::instance();
    // The string-based connect is made only when the application object has this signal, so an
    // application without it gets no failed-connection warning.
    if (app && app->metaObject()->indexOfSignal("sig_languageChanged()") >= 0)
        connect(app, SIGNAL(sig_languageChanged()), this, SLOT(OnLanguageChanged()));
    SetUpCustomButton();
    DpiUtil::ScaleWidgetTree(this);
}

SearchWidget::~SearchWidget() = default;

void SearchWidget::BuildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("SearchWidget"));
    resize(800, 600);
    setMinimumSize(800, 600);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(1, 1, 1, 1);
    // InputBar hands back the bar's box layout through bar; the tabs, the line and the custom
    // button are added to it in that order.
    QBoxLayout* bar = nullptr;
    inputWidget_ = SearchPaneForm::InputBar(this, "horizontalLayout_2", 9, 9, &bar);
    auto* tabs = new QHBoxLayout;
    tabs->setObjectName(QStringLiteral("horizontalLayout"));
    tabs->setSpacing(0);
    feedButton_ = new QSkinButton(inputWidget_);
    feedButton_->setObjectName(QStringLiteral("feedButton_"));
    feedButton_->setFixedSize(120, 30);
    feedButton_->setText(tr("Groups"));
    msgButton_ = new QSkinButton(inputWidget_);
    msgButton_->setObjectName(QStringLiteral("msgButton_"));
    msgButton_->setFixedSize(110, 30);
    msgButton_->setText(tr("Messages"));
    tabs->addWidget(feedButton_);
    tabs->addWidget(msgButton_);
    bar->addLayout(tabs);
    searchEdit_ = new SearchEdit(inputWidget_);
    searchEdit_->setObjectName(QStringLiteral("searchEdit_"));
    searchEdit_->setMinimumSize(0, 30);
    // 16777215 is Qt's largest widget size: the width may grow, while the minimum and maximum of
    // 30 fix the height.
    searchEdit_->setMaximumSize(16777215, 30);
    searchEdit_->setFrame(false);
    bar->addWidget(searchEdit_);
    customButton_ = new QSkinButton(inputWidget_);
    customButton_->setObjectName(QStringLiteral("customButton_"));
    customButton_->setFixedSize(140, 30);
    bar->addWidget(customButton_);
    layout->addWidget(inputWidget_);
    retFeedWidget_ = new SearchRetFeedWidget(this);
    retFeedWidget_->setObjectName(QStringLiteral("retFeedWidget_"));
    layout->addWidget(retFeedWidget_);
    retMsgWidget_ = new SearchRetMsgWidget(this);
    retMsgWidget_->setObjectName(QStringLiteral("retMsgWidget_"));
    layout->addWidget(retMsgWidget_);
}

QString SearchWidget::DocumentStorePrefix()
{
    return QStringLiteral(HOLVIK_VORN_DOC_HOST "/sso/file");
}

bool SearchWidget::SetUpDocumentStoreButton(QSkinButton* button)
{
    // The text is set before the edition check, so a hidden button carries it too.
    button->setText(tr("VORN File Search"));
    EditionConfig* edition = EditionConfig::GetInstance();
    // A missing edition configuration is treated as any other edition: the button hides and no
    // click handler is connected.
    if (!edition || edition->editionType_ != 3) {
        button->hide();
        return false;
    }
    button->show();
    button->SetSkinPixmap(CommonUtil::LoadScaledPixmap(
                              QStringLiteral(":/Holvik/image/%1/btn_vorn_search.png").arg(edition->GetResourceFolder())),
                          false);
    button->SetStretchWidths(40, 1, 40);
    button->SetFontPointSize(9);
    button->SetTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    button->SetTextPos(QPoint(DpiUtil::Scale(36), 0));
    return true;
}

bool SearchWidget::PutDocumentStorePrefix(SearchEdit* edit)
{
    const QString prefix = DocumentStorePrefix();
    // An unchanged line returns false, so pressing the button again starts no repeated search.
    if (edit->text() == prefix)
        return false;
    edit->setText(prefix);
    return true;
}

void SearchWidget::SetUpCustomButton()
{
    if (SetUpDocumentStoreButton(customButton_))
        connect(customButton_, &QAbstractButton::clicked, this, [this] {
            if (PutDocumentStorePrefix(searchEdit_))
                OnSearchButtonClicked();
        });
}

QString SearchWidget::GetSearchText() const
{
    return searchEdit_->text().trimmed();
}

void SearchWidget::SetSearchText(const QString& text)
{
    searchEdit_->setText(text);
}

QVector<feedgroups_info> SearchWidget::WithTeamEntries(const QVector<feedgroups_info>& groups)
{
    QVector<feedgroups_info> entries;
    QVector<quint64> teams;
    // Teams keep the order of their first appearance, and team 0 is left out with its groups. E.g.
    // [(5, group 2), (7, group 0), (5, group 3), (0, group 9)] gives a made entry for 5, then (5,
    // 2), (5, 3), then the given (7, 0).
    for (const feedgroups_info& group : groups) {
        if (group.team != 0 && !teams.contains(group.team))
            teams << group.team;
    }
    for (const quint64 team : teams) {
        // Of several group-0 entries of one team only the first is kept; the loop below takes
        // nonzero groups only.
        const auto own = std::find_if(groups.cbegin(), groups.cend(), [team](const feedgroups_info& group) {
            return group.team == team && group.feedgroup == 0;
        });
        feedgroups_info whole;
        whole.team = team;
        whole.groupname = TeamPool::GetTeamName(team);
        entries << (own != groups.cend() ? *own : whole);
        for (const feedgroups_info& group : groups) {
            if (group.team == team && group.feedgroup != 0)
                entries << group;
        }
    }
    return entries;
}

void SearchWidget::SetTeamFilter(const QVector<feedgroups_info>& groups, quint64 team)
{
    const QVector<feedgroups_info> entries = WithTeamEntries(groups);
    retFeedWidget_->SetTeamFilter(entries, team);
    retMsgWidget_->SetTeamFilter(entries, team);
}

void SearchWidget::SelectTab(int kind)
{
    // click() does nothing on a disabled button, so asking for the current tab neither switches
    // nor searches again.
    if (kind == 0)
        feedButton_->click();
    else if (kind == 1)
        msgButton_->click();
}

void SearchWidget::OnSearchButtonClicked()
{
    // currentKind_ starts at 0, so a search before any tab was chosen goes to the feed pane.
    if (currentKind_ == 0)
        retFeedWidget_->Search(GetSearchText());
    else if (currentKind_ == 1)
        retMsgWidget_->Search(GetSearchText());
}

void SearchWidget::OnSelectView(int tabID)
{
    QAbstractButton* chosen = viewButtonGroup_->button(tabID);
    if (!chosen)
        return;
    // Enabling all before disabling the chosen one leaves exactly one disabled button, the current
    // tab.
    for (QAbstractButton* button : viewButtonGroup_->buttons())
        button->setEnabled(true);
    chosen->setEnabled(false);
    // A null button has returned above, so here tabID is 0 or 1 and the else branch is the message
    // tab.
    if (tabID == 0) {
        searchEdit_->guideText_ = tr("Feeds post, #feed number search");
        retFeedWidget_->show();
        retMsgWidget_->hide();
        currentKind_ = 0;
        retFeedWidget_->Search(GetSearchText());
    } else {
        searchEdit_->guideText_ = tr("Msgs search");
        retMsgWidget_->show();
        retFeedWidget_->hide();
        currentKind_ = 1;
        retMsgWidget_->Search(GetSearchText());
    }
    searchEdit_->setFocus(Qt::OtherFocusReason);
    searchEdit_->update();
    feedButton_->update();
    msgButton_->update();
}

void SearchWidget::OnLanguageChanged()
{
    feedButton_->setText(tr("Groups"));
    msgButton_->setText(tr("Messages"));
    setWindowTitle(tr("Search"));
    customButton_->setText(tr("VORN File Search"));
    // The guide text follows currentKind_, so it matches the pane shown at the time of the change.
    searchEdit_->guideText_ = currentKind_ != 0 ? tr("Msgs search") : tr("Feeds post, #feed number search");
    searchEdit_->update();
}

bool SearchWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Paint)
        return false;
    if (watched == inputWidget_) {
        QPainter painter(inputWidget_);
        painter.setPen(SeparatorColor());
        const QRect r = inputWidget_->rect();
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        // Returning true keeps the paint event from the bar itself, so only this line is painted
        // over it.
        return true;
    }
    if (watched == feedButton_ || watched == msgButton_) {
        PaintTab(static_cast<QSkinButton*>(watched));
        return true;
    }
    return false;
}

void SearchWidget::PaintTab(QSkinButton* button)
{
    QPainter painter(button);
    const QRect r = button->rect();
    // The current tab is the disabled one; an enabled tab gets the panel colour and a grey border.
    const bool current = !button->isEnabled();
    painter.fillRect(r, current ? CurrentTabColor() : PanelColor());
    painter.setPen(current ? CurrentTabBorder() : SeparatorColor());
    // Shrinking by one at right and bottom keeps the one-pixel outline inside the button: a 120 x
    // 30 tab is outlined from 0,0 to 119,29.
    painter.drawRect(r.adjusted(0, 0, -1, -1));
    CommonUtil::DrawText(&painter, r, Qt::AlignHCenter | Qt::AlignVCenter, button->text(), 9, true,
                         current ? CurrentTabText() : TextColor());
}
