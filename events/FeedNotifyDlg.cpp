/*
 * Shows one feed event as a popup. The constructor stores the event's fields, loads the pixmaps
 * and sets up the shared popup form, with the X button closing the popup. showEvent asks for the
 * sender's photo and paintEvent lays out the title document, the marks and content line, and the
 * footer, recording their rects for the accessors. A left click opens the post or reply once. The
 * static document helpers are also used by the list delegate to build its row sentences.
 */
#include "events/FeedNotifyDlg.h"

#include "app/CommonUtilEmoji.h"
#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilText.h"
#include "app/DpiUtil.h"
#include "app/FontHelper.h"
#include "events/PushNotifier.h"
#include "widgets/KitStyle.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QTimer>
#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextLayout>
#include <QtGui/QTextDocument>

#include <cmath>

using DpiUtil::Scale;

FeedNotifyDlg::FeedNotifyDlg(int kind, quint64 team, quint64 feedGroup, quint64 feed, quint64 reply, quint64 sender,
                             const QString& teamName, const QString& groupName, const QString& title,
                             const QStringList& names, const QString& content, bool push, bool watch)
    : NotifyDlg(nullptr),
      kind_(kind),
      team_(team),
      feedGroup_(feedGroup),
      feed_(feed),
      reply_(reply),
      sender_(sender),
      teamName_(teamName),
      groupName_(groupName),
      title_(title),
      names_(names),
      content_(content),
      push_(push),
      watch_(watch),
      profilePixmap_(CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/img_profile.png"))),
      lockPixmap_(CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/img_profile_lock.png"))),
      closePixmap_(CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/btn_close.png"))),
      teamLabelPixmap_(CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/team_label_gray.png"))),
      backgroundPixmap_(CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/bg_alarm_popup_feed.png"))),
      pushPixmap_(KitStyle::LoadFrame(KitStyle::kAlarmToggle, 1)),
      watchPixmap_(KitStyle::LoadFrame(KitStyle::kWatchToggle, 1))
{
    // The form is set up first; the X button is then wired to close the popup through
    // OnXButtonClicked.
    SetupPopupForm(QStringLiteral("FeedNotifyDlg"), backgroundPixmap_, closePixmap_);
    connect(xButton_, &QAbstractButton::clicked, this, &FeedNotifyDlg::OnXButtonClicked);
}

FeedNotifyDlg::~FeedNotifyDlg() = default;

void FeedNotifyDlg::OnXButtonClicked()
{
    close();
}

void FeedNotifyDlg::SetDocumentText(QTextDocument* document, const QString& text, int pointSize, bool bold,
                                    const QColor& color)
{
    // The weight is set again after FontHelper, so the bold flag alone decides it.
    QFont font = FontHelper(document).SetPointSize(pointSize, true).SetBold(bold).Font();
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    SetPlainDocument(document, text, font, -1, color);
}

void FeedNotifyDlg::SetPlainDocument(QTextDocument* document, const QString& text, const QFont& font, qreal margin,
                                     const QColor& color)
{
    // Plain text replaces any previous content; the formatting below applies to all of it.
    document->setPlainText(text);
    document->setDocumentMargin(margin);
    document->setIndentWidth(0);
    document->setDefaultFont(font);
    QTextOption option = document->defaultTextOption();
    // WrapAnywhere may break inside a word, so a long name or link still fits the set width.
    option.setWrapMode(QTextOption::WrapAnywhere);
    document->setDefaultTextOption(option);
    QTextCursor cursor(document);
    // The colour is merged over the whole text, which keeps the default font.
    cursor.select(QTextCursor::Document);
    QTextCharFormat format;
    format.setForeground(QBrush(color, Qt::SolidPattern));
    cursor.mergeCharFormat(format);
}

void FeedNotifyDlg::SetBoldWord(QTextDocument* document, const QString& word, const QColor& color)
{
    // Empty words are ignored, so callers may pass names that could not be found.
    if (word.isEmpty())
        return;
    QTextCharFormat format;
    format.setFontWeight(75);
    format.setForeground(color);
    QTextCursor cursor(document);
    while (true) {
        // Each search starts at the end of the previous match, so every occurrence is bolded once.
        // Without a case-sensitive flag, find ignores letter case. The loop ends when find returns
        // a null cursor.
        cursor = document->find(word, cursor);
        if (cursor.isNull())
            break;
        cursor.mergeCharFormat(format);
    }
}

void FeedNotifyDlg::showEvent(QShowEvent* event)
{
    // The photo request is made before the base class shows the window.
    RequestPhotoOnce(team_, sender_);
    NotifyDlg::showEvent(event);
}

void FeedNotifyDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect r = rect();
    PaintFrame(&painter, backgroundPixmap_);
    PaintPhoto(&painter, QRect(r.left() + Scale(15), r.top() + Scale(15), Scale(60), Scale(60)), team_, sender_,
               profilePixmap_, lockPixmap_);

    const bool locked = PushNotifier::IsAppLocked();
    // While the app is locked, the text column starts 20 px from the top instead of 10.
    const QRect column(Scale(100), Scale(locked ? 20 : 10), Scale(247), Scale(80));
    const int right = column.right();

    QTextDocument document;
    SetDocumentText(&document, title_, 9, false, KitStyle::Black());
    document.setTextWidth(Scale(247));
    for (const QString& name : names_)
        SetBoldWord(&document, name, KitStyle::Black());
    painter.save();
    painter.translate(Scale(100), column.top());
    document.drawContents(&painter);
    painter.restore();

    // titleBottom is the last pixel row covered by the rounded document height.
    const int height = int(std::lround(document.size().height()));
    const int titleBottom = column.top() + height - 1;
    // One line of title: counted, not measured against 28 pixels, which two lines of some fonts
    // stay under.
    int lines = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        lines += block.layout() ? block.layout()->lineCount() : 0;
    const bool oneLine = lines <= 1;
    // A one-line title gets gaps of 12 above and below the content line; a wrapped title gets 5
    // and 7.
    const int gapUnderTitle = oneLine ? Scale(12) : Scale(5);
    const int gapUnderLine = oneLine ? Scale(12) : Scale(7);

    const int lineTop = titleBottom + gapUnderTitle;
    const int lineBottom = lineTop + Scale(20) - 1;
    // These rects hold only the values from the most recent paint; before the first paint they are
    // empty.
    columnRect_ = column;
    lineRect_ = QRect(QPoint(Scale(100), lineTop), QPoint(right, lineBottom));
    int x = Scale(100);
    // The push and watch marks are drawn left to right, and each one moves x so the content text
    // starts after them.
    if (push_) {
        painter.drawPixmap(x, lineTop, pushPixmap_);
        x += pushPixmap_.width() + Scale(2);
    }
    if (watch_) {
        painter.drawPixmap(x, lineTop, watchPixmap_);
        x += watchPixmap_.width() + Scale(4);
    }
    if (!content_.isEmpty()) {
        const QFont font = FontHelper(this).SetPointSize(9, true).SetBold(false).Font();
        // right is inclusive, hence the +1. Example: right 346 and x 100 give 247 px.
        const QString text = CommonUtil::ElideTextWithFont(font, content_, Qt::ElideRight, right - x + 1);
        CommonUtil::DrawEmojiTextLine(&painter, QRect(QPoint(x, lineTop), QPoint(right, lineBottom)), font,
                                      KitStyle::DarkText(), text, 16, 16);
    }

    QRect footer(QPoint(Scale(100), lineBottom + gapUnderLine), QPoint(right, column.bottom()));
    if (!teamName_.isEmpty()) {
        // The label is shifted 5 px right, and the group name starts 12 px past the label's right
        // edge.
        const QRect bounds = PaintTeamLabel(&painter, footer.translated(Scale(5), 0), teamName_, teamLabelPixmap_);
        footer.setLeft(bounds.right() + Scale(12));
    }
    footerRect_ = footer;
    if (!groupName_.isEmpty())
        CommonUtil::DrawText(&painter, footer, Qt::AlignLeft | Qt::AlignTop, groupName_, 8, false,
                             KitStyle::SubText(), true);
}

void FeedNotifyDlg::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    // clicked_ ignores any further presses during the 500 ms before the popup closes.
    if (event->button() != Qt::LeftButton || clicked_)
        return;
    clicked_ = true;
    hide();
    // Kinds 8 and 12 are a reply and a mention in a reply, so they open the post at that reply.
    if (kind_ == 8 || kind_ == 12)
        PushNotifier::GetInstance()->OpenFeedReply(feed_, reply_);
    else
        PushNotifier::GetInstance()->OpenFeed(feed_);
    // The popup is hidden at once, and the close is delayed on a timer owned by this popup.
    QTimer::singleShot(500, this, &QWidget::close);
}
