/*
 * Builds the group settings dialog and shows one settings page at a time. The constructor first
 * builds the header, tab row and page area, then creates the pages; the administrator pages are
 * created only when membertype equals FGConfigStyle::kAdministrator. pages_ maps each tab button
 * to its page, and a tab with no entry does nothing when clicked. Event filters paint the header
 * and tab bar in place of those widgets and keep the current page sized to the page area. Tabs are
 * widened to fit their captions only after DPI scaling has run.
 */
#include "feed/groupsettings/FGConfigDlg.h"

#include "api/TeamRecords.h"
#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilText.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "app/FontHelper.h"
#include "feed/groupsettings/FGConfigAlarmPage.h"
#include "feed/groupsettings/FGConfigAutoJoinPage.h"
#include "feed/groupsettings/FGConfigBanishPage.h"
#include "feed/groupsettings/FGConfigChangeNamePage.h"
#include "feed/groupsettings/FGConfigChangePermissionPage.h"
#include "feed/groupsettings/FGConfigQuitPage.h"
#include "feed/groupsettings/FGConfigSelectManagerPage.h"
#include "feed/groupsettings/FGConfigStyle.h"
#include "feed/groupsettings/FGConfigTabButton.h"
#include "feed/list/FeedStyle.h"
#include "org/TeamPool.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QVBoxLayout>

FGConfigDlg::FGConfigDlg(const feedgroup_info& info, QWidget* parent, FeedHost* host)
    : QDialog(parent), info_(info), host_(host)
{
    // This must come first, because the event filters, AddPage and the connects below all use the
    // widgets and buttons BuildForm creates.
    BuildForm();
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    groupInfoWidget_->installEventFilter(this);
    buttonWidget_->installEventFilter(this);
    pageWidget_->installEventFilter(this);
    // Loaded once here, then stretched behind the team name on each header paint.
    teamLabelPixmap_ = CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/team_label_white.png"));

    // The alarm page must be added before the permissions page, because the connect below finds it
    // through pages_.value(alarmButton_).
    AddPage(alarmButton_, new FGConfigAlarmPage(&info_, pageWidget_));
    AddPage(quitButton_, new FGConfigQuitPage(&info_, pageWidget_));
    // Other users keep the administrator tabs in the button group with no page behind them;
    // FitMemberTabs hides them, and OnTabButtonClicked ignores them.
    if (info_.membertype == FGConfigStyle::kAdministrator) {
        AddPage(nameCoverButton_, new FGConfigChangeNamePage(&info_, pageWidget_));
        // The tab is hidden when the edition has no automatic joining, so FitTabs skips it.
        if (EditionConfig::GetInstance()->feedGroupAutoJoin_)
            AddPage(autoJoinButton_, new FGConfigAutoJoinPage(&info_, pageWidget_));
        else
            autoJoinButton_->hide();
        auto* permissions = new FGConfigChangePermissionPage(&info_, pageWidget_);
        AddPage(permissionButton_, permissions);
        // pages_.value returns null for a missing key, so the cast relies on the alarm page having
        // been added above.
        connect(permissions, &FGConfigChangePermissionPage::sig_AlarmOptChanged,
                static_cast<FGConfigAlarmPage*>(pages_.value(alarmButton_)), &FGConfigAlarmPage::OnAlarmOptionChanged);
        AddPage(managerButton_, new FGConfigSelectManagerPage(&info_, pageWidget_));
        AddPage(banishButton_, new FGConfigBanishPage(&info_, pageWidget_));
    } else {
        FitMemberTabs();
    }
    // The connect must come before the emit below, or the emitted click would not reach
    // OnTabButtonClicked and no page would show.
    connect(buttonGroup_, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &FGConfigDlg::OnTabButtonClicked);
    alarmButton_->setChecked(true);
    // setChecked does not emit buttonClicked, so the signal is emitted by hand to show the alarm
    // page at startup.
    emit buttonGroup_->buttonClicked(alarmButton_);
    DpiUtil::ScaleWidgetTree(this);
    // FitTabs works in scaled pixels, so it must run after the widget tree has been scaled.
    FitTabs();
}

void FGConfigDlg::BuildForm()
{
    using namespace FGConfigStyle;
    setObjectName(QStringLiteral("FGConfigDlg"));
    // FitTabs may widen this fixed size later; it never narrows it.
    setFixedSize(kDialogWidth, kDialogHeight);
    setStyleSheet(FeedStyle::FillSheet(QStringLiteral("QDialog#FGConfigDlg"), FGConfigStyle::PageFill()));
    setWindowTitle(tr("GroupFeedSettings"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    groupInfoWidget_ = new QWidget(this);
    groupInfoWidget_->setObjectName(QStringLiteral("groupInfoWidget_"));
    groupInfoWidget_->setFixedHeight(kHeaderHeight);
    buttonWidget_ = new QWidget(this);
    buttonWidget_->setObjectName(QStringLiteral("buttonWidget_"));
    buttonWidget_->setFixedHeight(kTabBarHeight);
    buttonWidget_->setStyleSheet(FeedStyle::FillSheet(QStringLiteral("QWidget#buttonWidget_"), FGConfigStyle::ButtonRowFill()));
    auto* row = new QHBoxLayout(buttonWidget_);
    row->setObjectName(QStringLiteral("horizontalLayout_3"));
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    pageWidget_ = new QWidget(this);
    pageWidget_->setObjectName(QStringLiteral("pageWidget_"));
    pageWidget_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(groupInfoWidget_);
    layout->addWidget(buttonWidget_);
    layout->addWidget(pageWidget_);

    buttonGroup_ = new QButtonGroup(this);
    buttonGroup_->setObjectName(QStringLiteral("buttonGroup_"));
    // Exclusive, so only one tab is checked at a time.
    buttonGroup_->setExclusive(true);
    // Each tab starts at exactly kTabWidth; FitTabs later replaces this with a fixed width fitted
    // to the caption.
    const auto makeTab = [&](const char* name, const QString& text) {
        auto* button = new FGConfigTabButton(buttonWidget_);
        button->setObjectName(QLatin1String(name));
        button->setText(text);
        button->setMinimumWidth(kTabWidth);
        button->setMaximumWidth(kTabWidth);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        row->addWidget(button);
        buttonGroup_->addButton(button);
        return button;
    };
    // The order of these calls is the left-to-right order of the tabs.
    alarmButton_ = makeTab("alarmButton_", tr("Notifications Settings"));
    quitButton_ = makeTab("quitButton_", tr("Leave"));
    nameCoverButton_ = makeTab("nameCoverButton_", tr("Update cover photo & group name"));
    autoJoinButton_ = makeTab("autoJoinButton_", tr("Auto invite"));
    permissionButton_ = makeTab("permissionButton_", tr("Permissions"));
    managerButton_ = makeTab("managerButton_", tr("Appoint Admins"));
    banishButton_ = makeTab("banishButton_", tr("Remove from Group"));
}

void FGConfigDlg::AddPage(QAbstractButton* button, QWidget* page)
{
    pages_.insert(button, page);
    // Pages are plain children of pageWidget_ with no layout, so they all sit at the origin and
    // overlap. Their size is kept in step by OnTabButtonClicked and by the resize filter.
    page->move(0, 0);
    page->resize(pageWidget_->size());
}

void FGConfigDlg::FitMemberTabs()
{
    for (FGConfigTabButton* button : {nameCoverButton_, autoJoinButton_, permissionButton_, managerButton_, banishButton_})
        button->hide();
    // The spacer takes up the spare width so the two remaining member tabs stay at the left.
    buttonWidget_->layout()->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
}

// Every shown tab is as wide as its caption in the font it is painted in, plus the padding, and never
// narrower than the default width; a row of tabs wider than the window widens the window.
void FGConfigDlg::FitTabs()
{
    const int least = DpiUtil::Scale(FGConfigStyle::kTabWidth);
    const int padding = DpiUtil::Scale(FGConfigStyle::kMemberTabPadding);
    int row = 0;
    for (FGConfigTabButton* button : {alarmButton_, quitButton_, nameCoverButton_, autoJoinButton_, permissionButton_,
                                      managerButton_, banishButton_}) {
        if (button->isHidden())
            continue;
        // For example, with least 100 and padding 20, a 70-pixel caption gives 100 and a 150-pixel
        // caption gives 170; the widths of all shown tabs add up into row.
        const int wanted = qMax(least, button->CaptionWidth() + padding);
        button->setFixedWidth(wanted);
        row += wanted;
    }
    // The dialog only grows: if the tabs fit, the width set in BuildForm stays.
    if (row > width())
        setFixedWidth(row);
}

QWidget* FGConfigDlg::PageOf(const QString& tabName) const
{
    // This is a linear search that compares the key button's objectName and returns the first
    // match. Tabs never added, such as the administrator tabs for members, give null.
    for (auto it = pages_.cbegin(); it != pages_.cend(); ++it) {
        if (it.key()->objectName() == tabName)
            return it.value();
    }
    return nullptr;
}

void FGConfigDlg::OnTabButtonClicked(QAbstractButton* button)
{
    // A null button, or a tab without a page, leaves the current page as it was.
    if (!button || !pages_.contains(button))
        return;
    QWidget* page = pages_.value(button);
    // The page area may have changed size while this page was hidden.
    page->resize(pageWidget_->size());
    page->show();
    page->raise();
    currentPage_ = page;
    // All pages overlap at the origin, so every page except the chosen one is hidden.
    for (QWidget* other : pages_) {
        if (other != page)
            other->hide();
    }
}

bool FGConfigDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true consumes the paint event, so only this painting shows and the widget's own
    // paint never runs.
    if (watched == groupInfoWidget_ && event->type() == QEvent::Paint) {
        PaintHeader();
        return true;
    }
    if (watched == buttonWidget_ && event->type() == QEvent::Paint) {
        PaintTabBar();
        return true;
    }
    // The resize is not consumed; currentPage_ is null until a page is first shown, and also after
    // that page has been deleted.
    if (watched == pageWidget_ && event->type() == QEvent::Resize && currentPage_)
        currentPage_->resize(static_cast<QResizeEvent*>(event)->size());
    return QDialog::eventFilter(watched, event);
}

void FGConfigDlg::PaintTabBar()
{
    QPainter painter(buttonWidget_);
    const QRect area = buttonWidget_->rect();
    painter.fillRect(area, FGConfigStyle::TabBackground());
    painter.setPen(QPen(FGConfigStyle::TabLine(), 1));
    painter.drawLine(area.bottomLeft(), area.bottomRight());
}

void FGConfigDlg::PaintHeader()
{
    using namespace FGConfigStyle;
    QPainter painter(groupInfoWidget_);
    const QRect area = groupInfoWidget_->rect();
    painter.fillRect(area, HeaderFill());
    const QFont title = FontHelper(&painter).SetPointSize(kTitlePointSize, true).SetBold(true).Font();
    const QFont count = FontHelper(&painter).SetPointSize(kCountPointSize, true).Font();
    const QFont team = FontHelper(&painter).SetPointSize(kTeamPointSize, true).Font();

    // For example, a usercount of 12 gives "12" followed directly by the translated word, with no
    // space between them.
    const QString members = QStringLiteral("%1%2").arg(info_.usercount).arg(tr("Persons"));
    // The count is drawn first, right-aligned kHeaderEdge from the edge; its rect sets where the
    // name area ends, kNameBeforeCount to its left.
    const QRect countRect = CommonUtil::DrawTextWithFont(&painter, area.adjusted(0, 0, -kHeaderEdge, 0),
                                                         Qt::AlignRight | Qt::AlignVCenter, members, count,
                                                         HeaderText(), false, true);
    const QRect nameArea(QPoint(area.left() + kHeaderEdge, area.top()),
                         QPoint(countRect.left() - kNameBeforeCount, area.bottom()));
    // The name is plain text: drawn, never laid out as markup.
    const QRect nameRect = CommonUtil::DrawTextWithFont(&painter, nameArea, Qt::AlignLeft | Qt::AlignVCenter,
                                                        info_.groupname, title, HeaderText(), true, true);
    // With no team record, the header shows only the name and the count.
    const team_info* owner = TeamPool::GetTeam(info_.team);
    if (!owner)
        return;
    // The team area starts kTeamAfterName past the drawn width of the name, ends kTeamBeforeCount
    // before the count, and reaches kTeamBelow past the bottom.
    const QRect teamArea(QPoint(area.left() + kHeaderEdge + (nameRect.right() - nameRect.left()) + kTeamAfterName,
                                area.top()),
                         QPoint(countRect.left() - kTeamBeforeCount, area.bottom() + kTeamBelow));
    // The white label goes under the name, which is then drawn over it in the header's blue: white
    // on the white label would not show.
    const int flags = Qt::AlignLeft | Qt::AlignVCenter;
    // The name is elided to the area's width; when the area is too narrow, the result can be
    // empty.
    const QString shown = CommonUtil::ElideTextWithFont(team, owner->name, Qt::ElideRight, teamArea.width());
    // Save and restore let boundingRect measure in the team font without leaving that font set for
    // the drawing below.
    painter.save();
    painter.setFont(team);
    const QRect teamRect = painter.boundingRect(teamArea, flags, shown);
    painter.restore();
    // Nothing is drawn, not even the badge, when there is no text or no valid rect to fit it to.
    if (shown.isEmpty() || !teamRect.isValid())
        return;
    // The badge is sized from the measured text rect and drawn before the text, so the text lands
    // on top of it.
    CommonUtil::DrawStretchedPixmap(&painter, CommonUtil::TextBadgeRect(teamRect), teamLabelPixmap_, kTeamLabelCap, 1,
                                    kTeamLabelCap);
    CommonUtil::DrawTextWithFont(&painter, teamArea, flags, shown, team, TeamText());
}
