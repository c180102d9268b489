/*
 * Builds the guide balloon's widgets, paints its stretched background and its close button's
 * picture, and sets its text. The constructor runs SetupUi before UpdateText because the text goes
 * into the label that SetupUi creates. It scales the widget tree last, so the fixed sizes set
 * earlier are scaled too. The first showEvent sizes the balloon and places the close button at the
 * top right. A language change reruns RetranslateUi and UpdateText, so the translated lines
 * replace the old ones.
 */
#include "feed/list/BalloonFeedGroupGuide.h"

#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "app/UserConfig.h"
#include "feed/list/FeedStyle.h"
#include "widgets/ChatLinkPolicy.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QPainter>
#include <QtWidgets/QLabel>

using namespace FeedStyle;

BalloonFeedGroupGuide::BalloonFeedGroupGuide(QWidget* parent) : QWidget(parent)
{
    SetupUi();
    background_ = CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/bg_newfeed_balloon.png"));
    closePixmap_ = CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/btn_newfeed_balloon_close.png"));
    UpdateText();
    // The filter replaces the button's own painting with the close picture.
    closeBtn_->installEventFilter(this);
    connect(closeBtn_, &QAbstractButton::clicked, this, &BalloonFeedGroupGuide::OnClickedCloseBtn);
    setMouseTracking(true);
    QObject* app = QCoreApplication::instance();
    // The old-style connect is made only when the application object declares sig_languageChanged;
    // otherwise the balloon keeps its first language.
    if (app && app->metaObject()->indexOfSignal("sig_languageChanged()") >= 0)
        connect(app, SIGNAL(sig_languageChanged()), this, SLOT(OnLanguageChanged()));
    DpiUtil::ScaleWidgetTree(this);
}

BalloonFeedGroupGuide::~BalloonFeedGroupGuide() = default;

void BalloonFeedGroupGuide::SetupUi()
{
    setObjectName(QStringLiteral("BalloonFeedGroupGuide"));
    resize(kBalloonWidth, kBalloonHeight);
    setMinimumSize(kBalloonWidth, kBalloonHeight);
    setMaximumSize(kBalloonWidth, kBalloonHeight);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    setStyleSheet(QString());
    textLabel_ = new QLabel(this);
    textLabel_->setObjectName(QStringLiteral("textLabel_"));
    textLabel_->setGeometry(0, 0, kBalloonTextWidth, kBalloonHeight);
    textLabel_->setMinimumSize(kBalloonTextWidth, kBalloonHeight);
    textLabel_->setMaximumSize(kBalloonTextWidth, kBalloonHeight);
    textLabel_->setStyleSheet(BalloonTextStyle());
    textLabel_->setScaledContents(false);
    textLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    textLabel_->setMargin(0);
    // The link opens on a click, through the link policy.
    textLabel_->setOpenExternalLinks(false);
    connect(textLabel_, &QLabel::linkActivated, this, [](const QString& link) { ChatLinkPolicy::Open(link); });
    closeBtn_ = new QSkinButton(this);
    closeBtn_->setObjectName(QStringLiteral("closeBtn_"));
    // This geometry lasts only until the first show, when showEvent resizes and moves the button.
    closeBtn_->setGeometry(120, 40, 21, 23);
    RetranslateUi();
}

void BalloonFeedGroupGuide::RetranslateUi()
{
    setWindowTitle(QString());
    // The button has no caption; its look comes only from the picture the event filter paints.
    closeBtn_->setText(QString());
}

void BalloonFeedGroupGuide::UpdateText()
{
    // Each translated piece is HTML-escaped before it goes into the markup, so characters such as
    // "<" or "&" show as text.
    const QString first = tr("Create feed group of topics,").toHtmlEscaped();
    const QString second = tr("talk with members.").toHtmlEscaped();
    const QString colour = KitStyle::Sheet(FeedStyle::BalloonTextColor());
    if (EditionConfig::GetInstance()->editionType_ == 0) {
        // The colour is placed by %5 here (and by %3 below) into every span, so the lines and the
        // link share it.
        textLabel_->setText(QStringLiteral("<html><head/><body><p><span style=\" color:%5;\">%1<br/>%2<br/></span>"
                                           "<a href=\"%3\"><span style=\" text-decoration: underline; "
                                           "color:%5;\">%4</span></a></p></body></html>")
                                .arg(first, second, PromotionAddress().toHtmlEscaped(), tr("See more").toHtmlEscaped(),
                                     colour));
    } else {
        textLabel_->setText(
            QStringLiteral("<html><head/><body><p><span style=\" color:%3;\">%1<br/>%2<br/></span></p></body></html>")
                .arg(first, second, colour));
    }
}

void BalloonFeedGroupGuide::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // The background is drawn with scaled left, middle and right part widths, so the picture
    // follows the balloon's width.
    CommonUtil::DrawStretchedPixmap(&painter, rect(), background_, DpiUtil::Scale(kBalloonLeftPart),
                                    DpiUtil::Scale(kBalloonMiddlePart), DpiUtil::Scale(kBalloonRightPart));
    painter.end();
    QWidget::paintEvent(event);
}

bool BalloonFeedGroupGuide::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == closeBtn_ && event->type() == QEvent::Paint) {
        QPainter painter(closeBtn_);
        QRect target(QPoint(), closePixmap_.size());
        target.moveCenter(closeBtn_->rect().center());
        painter.drawPixmap(target, closePixmap_);
        // Returning true means the button's own paintEvent never runs; the picture is centred at
        // its loaded size.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void BalloonFeedGroupGuide::showEvent(QShowEvent* event)
{
    // Only the first show sizes and places the balloon; later shows keep the same layout.
    if (!shown_) {
        adjustSize();
        closeBtn_->resize(DpiUtil::Scale(closeBtn_->width()), DpiUtil::Scale(closeBtn_->height()));
        // The button's right edge sits a scaled inset from the balloon's right edge, and its top a
        // scaled offset below the top, so it follows the width that adjustSize gives.
        closeBtn_->move(width() - closeBtn_->width() - DpiUtil::Scale(kBalloonCloseInset),
                        DpiUtil::Scale(kBalloonCloseTop));
        shown_ = true;
    }
    QWidget::showEvent(event);
}

void BalloonFeedGroupGuide::OnClickedCloseBtn()
{
    UserConfig::GetInstance()->SetBalloonNewGroupFeed(true);
    hide();
}

void BalloonFeedGroupGuide::OnLanguageChanged()
{
    RetranslateUi();
    UpdateText();
}
