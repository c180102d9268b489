/*
 * Builds and drives the guide card: SetupUi lays out the icon column, a painted title, a read-only
 * browser over the member document doc_, the action button and a disabled sample counter bar. The
 * texts come from GuideText, chosen by guideKind_ and guideTeam_, and are put into doc_ by
 * UpdateTexts on the first show and again on a language change. FitHeight keeps the widget's
 * height at the laid-out document's height plus a scaled margin and emits sig_HeightChanged so the
 * list can measure the row again. The button forwards to the host according to the kind.
 */
#include "feed/list/FeedListGuideItemWidget.h"

#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "app/FontHelper.h"
#include "feed/list/FeedHost.h"
#include "feed/list/FeedStyle.h"
#include "org/TeamPool.h"
#include "widgets/ChatLinkPolicy.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QPainter>
#include <QtGui/QTextFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QTextBrowser>
#include <QtWidgets/QVBoxLayout>

using namespace FeedStyle;

FeedListGuideItemWidget::FeedListGuideItemWidget(QWidget* parent) : QWidget(parent)
{
    SetupUi();
    icon_ = QIcon(EditionConfig::GetInstance()->GetEditionImagePath(QStringLiteral("icon_main.ico")));
    // The icon and the title have no painting of their own; eventFilter draws them on their Paint
    // events.
    iconWidget_->installEventFilter(this);
    titleWiget_->installEventFilter(this);
    // The browser takes the parent's font when there is a parent; without one it keeps its
    // default.
    if (parentWidget())
        contents_->setFont(parentWidget()->font());
    contents_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    createBtn_->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    createBtn_->setStyleSheet(GuideButtonStyle());
    createBtn_->setFont(FontHelper(createBtn_).SetPointSize(kGuideTextPointSize, true).Font());
    connect(createBtn_, &QPushButton::clicked, this, &FeedListGuideItemWidget::OnCreatedBtnClicked);
    for (QLabel* label : SampleLabels())
        label->setStyleSheet(GuideLabelStyle());
    const QString sprite = QStringLiteral(":/Holvik/image/btn_feed.png");
    // The three sprite parts are in the same order as SampleButtons (like, reply, number), so each
    // sample button gets the picture a real post's counter uses.
    const QRect parts[] = {LikePart(), ReplyPart(), NumberPart()};
    const QList<QSkinButton*> buttons = SampleButtons();
    for (int i = 0; i < buttons.size(); ++i) {
        buttons.at(i)->SetSkinPixmap(CommonUtil::LoadScaledPixmapRect(sprite, parts[i]), true);
        // Disabled, so the sample bar only shows what a post looks like and reacts to nothing.
        buttons.at(i)->setEnabled(false);
    }
    SetSampleTexts();
    // With no document margin and the scaled guide font, the document's laid-out height equals the
    // text height that FitHeight measures.
    doc_.setDocumentMargin(0);
    QFont font = doc_.defaultFont();
    font.setPointSize(FontHelper::ScaledSize(kGuideTextPointSize, true));
    doc_.setDefaultFont(font);
    // The browser shows the member document rather than one it owns, which is why the destructor
    // swaps in another document first.
    contents_->setDocument(&doc_);
    QObject* app = QCoreApplication::instance();
    // The string-based connection is made only when the application object declares
    // sig_languageChanged(); otherwise the card keeps its first texts.
    if (app && app->metaObject()->indexOfSignal("sig_languageChanged()") >= 0)
        connect(app, SIGNAL(sig_languageChanged()), this, SLOT(OnLanguageChanged()));
    // Everything above is built at base sizes; this scales the whole tree once at the end.
    DpiUtil::ScaleWidgetTree(this);
}

FeedListGuideItemWidget::~FeedListGuideItemWidget()
{
    // The browser shows the member document: let it go before the document does.
    contents_->setDocument(new QTextDocument(contents_));
}

void FeedListGuideItemWidget::SetupUi()
{
    setObjectName(QStringLiteral("FeedListGuideItemWidget"));
    // Only a starting size: FitHeight sets the real height once the text is laid out.
    resize(kGuideWidth, kGuideHeight);
    horizontalLayout = new QHBoxLayout(this);
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(5, 5, 10, 5);
    iconWidget_ = new QWidget(this);
    iconWidget_->setObjectName(QStringLiteral("iconWidget_"));
    iconWidget_->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    iconWidget_->setMinimumWidth(kGuideIconColumn);
    iconWidget_->setMaximumWidth(kGuideIconColumn);
    horizontalLayout->addWidget(iconWidget_);
    widget_2 = new QWidget(this);
    widget_2->setObjectName(QStringLiteral("widget_2"));
    verticalLayout = new QVBoxLayout(widget_2);
    verticalLayout->setSpacing(15);
    verticalLayout->setContentsMargins(0, 15, 1, 15);
    titleWiget_ = new QWidget(widget_2);
    titleWiget_->setObjectName(QStringLiteral("titleWiget_"));
    titleWiget_->setMinimumHeight(20);
    titleWiget_->setMaximumHeight(50);
    titleWiget_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    verticalLayout->addWidget(titleWiget_);
    contents_ = new QTextBrowser(widget_2);
    contents_->setObjectName(QStringLiteral("contents_"));
    contents_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    contents_->setFrameShape(QFrame::NoFrame);
    contents_->setFrameShadow(QFrame::Sunken);
    contents_->setLineWidth(0);
    contents_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    contents_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    contents_->setUndoRedoEnabled(false);
    contents_->setLineWrapMode(QTextEdit::WidgetWidth);
    contents_->setReadOnly(true);
    contents_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // Every link goes through the link policy on a click; the browser itself follows none.
    contents_->setOpenLinks(false);
    contents_->setOpenExternalLinks(false);
    connect(contents_, &QTextBrowser::anchorClicked, this, &FeedListGuideItemWidget::OnAnchorClicked);
    verticalLayout->addWidget(contents_);
    widget = new QWidget(widget_2);
    widget->setObjectName(QStringLiteral("widget"));
    horizontalLayout_2 = new QHBoxLayout(widget);
    horizontalLayout_2->setSpacing(0);
    horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
    createBtn_ = new QPushButton(widget);
    createBtn_->setObjectName(QStringLiteral("createBtn_"));
    createBtn_->setIconSize(QSize(10, 10));
    createBtn_->setFlat(true);
    horizontalLayout_2->addWidget(createBtn_);
    // The expanding spacer keeps the button at the left edge at its own width.
    horizontalLayout_2->addItem(new QSpacerItem(464, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout->addWidget(widget);
    buttonsWiget_ = new QWidget(widget_2);
    buttonsWiget_->setObjectName(QStringLiteral("buttonsWiget_"));
    buttonsWiget_->setFixedHeight(16);
    horizontalLayout_3 = new QHBoxLayout(buttonsWiget_);
    horizontalLayout_3->setSpacing(8);
    horizontalLayout_3->setContentsMargins(0, 0, 0, 0);
    // Creates one 16 px icon button and its label and appends both to the sample bar; the label's
    // minimum width keeps the three pairs from crowding.
    const auto addSample = [this](QSkinButton*& button, QLabel*& label, const char* buttonName, const char* labelName,
                                  int labelWidth) {
        button = new QSkinButton(buttonsWiget_);
        button->setObjectName(QLatin1String(buttonName));
        button->setFixedSize(16, 16);
        horizontalLayout_3->addWidget(button);
        label = new QLabel(buttonsWiget_);
        label->setObjectName(QLatin1String(labelName));
        label->setMinimumSize(labelWidth, 16);
        horizontalLayout_3->addWidget(label);
    };
    addSample(likeBtn_, likeLabel_, "likeBtn_", "likeLabel_", 73);
    addSample(replyBtn_, replyLabel_, "replyBtn_", "replyLabel_", 53);
    addSample(numberBtn_, numberLabel_, "numberBtn_", "numberLabel_", 60);
    horizontalLayout_3->addItem(new QSpacerItem(40, 16, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout->addWidget(buttonsWiget_);
    horizontalLayout->addWidget(widget_2);
    // This clears every text. The sample texts and the guide texts are set afterwards, by the
    // constructor and by the first show.
    RetranslateUi();
}

void FeedListGuideItemWidget::RetranslateUi()
{
    setWindowTitle(QString());
    createBtn_->setText(QString());
    for (QSkinButton* button : SampleButtons())
        button->setText(QString());
    for (QLabel* label : SampleLabels())
        label->setText(QString());
}

QList<QLabel*> FeedListGuideItemWidget::SampleLabels() const
{
    return {likeLabel_, replyLabel_, numberLabel_};
}

QList<QSkinButton*> FeedListGuideItemWidget::SampleButtons() const
{
    return {likeBtn_, replyBtn_, numberBtn_};
}

void FeedListGuideItemWidget::SetSampleTexts()
{
    likeLabel_->setText(tr("Like 0"));
    replyLabel_->setText(tr("Reply 0"));
    numberLabel_->setText(QStringLiteral("#000000"));  // a post number, not a colour
}

QString FeedListGuideItemWidget::GuideText() const
{
    QStringList lines;
    // Example for kind 0 with team 0 and an edition type other than 0: only the "Create a feed
    // group," line and the "Take advantage…" line, without the link. Kinds other than 0 and 1 give
    // an empty string.
    if (guideKind_ == 0) {
        if (guideTeam_ != 0)
            lines << tr("You have created a %0 team.").arg(TeamPool::GetTeamName(guideTeam_).toHtmlEscaped());
        lines << tr("Create a feed group,").toHtmlEscaped();
        QString last = tr("Take advantage of the variety the job.").toHtmlEscaped();
        // The promotional link, its text and its colour are added only when the edition type is 0.
        if (EditionConfig::GetInstance()->editionType_ == 0)
            last += QStringLiteral(" <a href=\"%1\" style=\"color:%3;\">%2</a>")
                        .arg(PromotionAddress().toHtmlEscaped(), tr("Show more").toHtmlEscaped(),
                             KitStyle::Sheet(GuideLinkColor()));
        lines << last;
    } else if (guideKind_ == 1) {
        lines << tr("Now you can create an feed.").toHtmlEscaped()
              << tr("Share a video, image and file containing the job description,").toHtmlEscaped()
              << tr("Please share your thoughts with like and comment.").toHtmlEscaped();
    }
    // Lines are joined with '\n'. UpdateTexts turns these into <br>, because HTML would fold a
    // bare newline into a space.
    return lines.join(QLatin1Char('\n'));
}

void FeedListGuideItemWidget::UpdateTexts()
{
    doc_.setHtml(GuideText().replace(QLatin1Char('\n'), QStringLiteral("<br>")));
    if (guideKind_ == 0)
        createBtn_->setText(tr("Create a feed group"));
    else if (guideKind_ == 1)
        createBtn_->setText(tr("Create the first feed"));
}

void FeedListGuideItemWidget::OnCreatedBtnClicked()
{
    // Without a host the button does nothing.
    if (!host_)
        return;
    // Kind 0 opens the feed-group dialog for the card's team, kind 1 opens the post composer, and
    // other kinds do nothing.
    if (guideKind_ == 0)
        host_->ShowCreateFeedGroupDlg(guideTeam_);
    else if (guideKind_ == 1)
        host_->ShowAddNewFeedDlg();
}

void FeedListGuideItemWidget::OnAnchorClicked(const QUrl& link)
{
    // Links reach this slot only because the browser's own link opening is turned off in SetupUi.
    ChatLinkPolicy::Open(link);
}

void FeedListGuideItemWidget::OnLanguageChanged()
{
    // RetranslateUi empties the sample labels, so SetSampleTexts has to run after it, or the
    // sample bar would stay blank.
    RetranslateUi();
    UpdateTexts();
    SetSampleTexts();
}

void FeedListGuideItemWidget::showEvent(QShowEvent* event)
{
    // Texts are built on the first show only, so the kind and the team have to be set before that;
    // later changes show up only after a language change.
    if (!shown_) {
        UpdateTexts();
        shown_ = true;
        // Once the browser has laid the new text out at its width.
        QTimer::singleShot(0, this, &FeedListGuideItemWidget::FitHeight);
    }
    QWidget::showEvent(event);
}

bool FeedListGuideItemWidget::eventFilter(QObject* watched, QEvent* event)
{
    // Only Paint events are handled. The base eventFilter does not swallow the event, so the
    // watched widgets still paint normally.
    if (event->type() == QEvent::Paint) {
        if (watched == iconWidget_) {
            QPainter painter(iconWidget_);
            const int inset = DpiUtil::Scale(kGuideIconInset);
            // The icon is a square filling the column minus the inset on both sides; for example,
            // a 40 px wide column with a 4 px inset gives a 32 px square at (4,4).
            const int side = iconWidget_->width() - 2 * inset;
            icon_.paint(&painter, QRect(inset, inset, side, side), Qt::AlignCenter, QIcon::Normal, QIcon::Off);
        } else if (watched == titleWiget_) {
            QPainter painter(titleWiget_);
            CommonUtil::DrawText(&painter, titleWiget_->rect(), Qt::AlignLeft | Qt::AlignVCenter,
                                 tr("%0 Support").arg(EditionConfig::GetProductName()), kGuideTextPointSize, true,
                                 GuideTitleColor());
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FeedListGuideItemWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const int inset = DpiUtil::Scale(kGuideFrameInset);
    // The card is inset from the widget's edges; it is filled first and then framed by four
    // separate edge lines in the frame colour.
    const QRect card = rect().adjusted(inset, inset, -inset, -inset);
    painter.fillRect(card, GuideCardColor());
    painter.setPen(GuideFrameColor());
    painter.drawLine(card.topLeft(), card.topRight());
    painter.drawLine(card.topLeft(), card.bottomLeft());
    painter.drawLine(card.topRight(), card.bottomRight());
    painter.drawLine(card.bottomLeft(), card.bottomRight());
    painter.end();
    QWidget::paintEvent(event);
}

void FeedListGuideItemWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Resizing from inside FitHeight brings this handler back, but by then the height is within
    // the slack, so the recursion stops after one round.
    FitHeight();
}

void FeedListGuideItemWidget::FitHeight()
{
    // The height is the document's frame height at the browser's current width plus the scaled
    // space below the text; for example, 60 px of text and 150 px below gives 210.
    const int wanted =
        int(doc_.documentLayout()->frameBoundingRect(doc_.rootFrame()).height()) + DpiUtil::Scale(kGuideBelowText);
    // The slack stops small differences from causing resizes; for example, with a slack of 2, a
    // height of 211 against a wanted 210 is left unchanged.
    if (qAbs(height() - wanted) > kGuideResizeSlack) {
        resize(width(), wanted);
        // The delegate's sizeHint for a guide row returns this widget's current height, so the
        // view has to be told to measure the row again.
        emit sig_HeightChanged();
    }
}
