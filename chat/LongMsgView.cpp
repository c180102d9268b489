/*
 * Shows one message's full text in a resizable, read-only dialog. The constructor fills the dialog
 * with a frameless ContentsBrowser and routes its link and tag signals here. SetMessage titles the
 * window with the room and creation date and renders the text through several passes: plain text,
 * emoji pictures, markup tags, links, then tag formatting. Hovering a post tag asks Holvikapi for
 * a summary, keeping one reply and allowing one request in flight; clicks go to the feed detail or
 * the chat link policy. The view scrolls to the top only on its first show.
 */
#include "chat/LongMsgView.h"

#include "api/ApiCallTo.h"
#include "api/FeedCallRecords.h"
#include "api/Holvikapi.h"
#include "app/CommonUtilEmoji.h"
#include "app/CommonUtilFormat.h"
#include "app/CommonUtilMarkup.h"
#include "app/CommonUtilStyle.h"
#include "app/CommonUtilWindow.h"
#include "app/FontHelper.h"
#include "app/GlobalConfig.h"
#include "widgets/ChatLinkPolicy.h"
#include "org/OrgSession.h"
#include "org/PostSummary.h"
#include "widgets/ContentsBrowser.h"

#include <QtCore/QDateTime>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QVBoxLayout>

namespace {

const int kEmojiSize = 18;

}  // namespace

LongMsgView::LongMsgView(QWidget* parent)
    : QDialog(parent),
      verticalLayout_(new QVBoxLayout(this)),
      textEdit_(new ContentsBrowser(this)),
      api_(new Holvikapi(this))
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("LongMsgView"));
    resize(523, 442);
    verticalLayout_->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout_->setSpacing(0);
    verticalLayout_->setContentsMargins(0, 0, 0, 0);
    textEdit_->setObjectName(QStringLiteral("textEdit_"));
    textEdit_->setFrameShape(QFrame::NoFrame);
    textEdit_->setFrameShadow(QFrame::Plain);
    textEdit_->setReadOnly(true);
    textEdit_->setCursorWidth(0);
    textEdit_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    // The browser does not follow links itself: anchorClicked hands each link to
    // OnContentsAnchorClicked, so the link policy decides.
    textEdit_->setOpenLinks(false);
    verticalLayout_->addWidget(textEdit_);

    setWindowTitle(tr("All View"));
    textEdit_->document()->setDocumentMargin(15);
    textEdit_->setFont(FontHelper(textEdit_).SetPointSize(9, true).Font());
    textEdit_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    textEdit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    connect(textEdit_, &QTextBrowser::anchorClicked, this, &LongMsgView::OnContentsAnchorClicked);
    connect(textEdit_, &ContentsBrowser::sig_TagClicked, this, &LongMsgView::OnTagClicked);
    connect(textEdit_, &ContentsBrowser::sig_TagOver, this, &LongMsgView::OnTagOver);
    CommonUtil::SetScrollBarStyle(this);
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint);
}

LongMsgView::~LongMsgView() = default;

void LongMsgView::SetMessage(const QString& roomName, const QString& text, quint64 msgId, quint64 created)
{
    // The whole creation time: a time past 2038 (or 2106) keeps its own date.
    const QDateTime time = QDateTime::fromSecsSinceEpoch(qint64(qMin<quint64>(created, quint64(LLONG_MAX))));
    // The title builds on the current one, the translated "All View" from the constructor,
    // followed by the room and the full creation date.
    QString title = windowTitle() + QStringLiteral(" - %1 (%2)").arg(roomName, CommonUtil::FormatFullDate(time.date(), time));
    GlobalConfig* config = GlobalConfig::GetInstance();
    if (config && config->IsDebugMode())
        title += QStringLiteral(" - [%1]").arg(msgId);
    setWindowTitle(title);

    QTextDocument* document = textEdit_->document();
    // Set as plain text, so markup in the message is never read as HTML; every later pass edits
    // this document in place.
    document->setPlainText(text);
    CommonUtil::ReplaceEmojiWithImages(document, kEmojiSize, kEmojiSize);
    QVector<TagRange> ranges;
    // The parser fills ranges with the tags it finds; they are handed to the browser for hover and
    // click handling and then formatted below.
    CommonUtil::ParseMarkupInDocument(document, QVector<quint64>(), ranges);
    CommonUtil::LinkifyUrls(document);
    textEdit_->SetTagRanges(ranges);
    for (const TagRange& range : qAsConst(ranges)) {
        QTextCursor cursor(document);
        cursor.setPosition(range.start);
        cursor.setPosition(range.end, QTextCursor::KeepAnchor);
        // Only ranges of kind 2 get MentionCharFormat(false); every other kind gets true.
        cursor.mergeCharFormat(CommonUtil::MentionCharFormat(range.kind != 2));
    }
    msgId_ = msgId;
}

void LongMsgView::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Later shows, such as a restore from minimized, keep the reader's scroll position.
    if (shown_)
        return;
    textEdit_->verticalScrollBar()->setValue(0);
    shown_ = true;
}

void LongMsgView::OnContentsAnchorClicked(const QUrl& link)
{
    ChatLinkPolicy::Open(link);
}

void LongMsgView::OnTagClicked(TagRange tag)
{
    // Kind 3 tags are posts; clicks on any other kind do nothing.
    if (tag.kind == 3)
        OrgSession::GetInstance()->ShowFeedDetail(tag.id, 0, 0);
}

void LongMsgView::OnTagOver(QPoint pt, TagRange tag)
{
    // Any tag that is not a post, or a post with id 0, hides the tooltip.
    if (tag.kind != 3 || tag.id == 0) {
        QToolTip::hideText();
        return;
    }
    // The point is kept in window coordinates and travels in the request's arg, so the reply
    // appears where the hover happened.
    const QPoint at = mapFromGlobal(pt);
    // While a request runs, further hovers are ignored, not queued; a different post must be
    // hovered again after the reply.
    if (summaryPending_)
        return;
    // The one kept summary is shown without a request.
    if (tag.id == summaryFeed_) {
        ShowSummary(at, summaryText_);
        return;
    }
    get_feed_summary_Arg arg;
    arg.feed = tag.id;
    arg.mode = false;
    arg.pos = at;
    // Pending stays false when the call could not be sent, so the next hover retries.
    summaryPending_ = ApiCallTo(api_, &Holvikapi::get_feed_summary, arg, this, &LongMsgView::OnFeedSummary);
}

void LongMsgView::OnFeedSummary(const get_feed_summary_Ret& ret)
{
    // Cleared before anything else, so an empty or failed reply still frees the next request.
    summaryPending_ = false;
    bool keep = false;
    const QString text = PostSummary::Text(ret, &keep, "LongMsgView");
    if (text.isEmpty())
        return;
    // Only a summary that PostSummary marks as worth keeping replaces the kept one.
    if (keep) {
        summaryText_ = text;
        summaryFeed_ = ret.arg.feed;
    }
    // Shown at the hover point that asked for it, taken from the returned arg.
    ShowSummary(ret.arg.pos, text);
}

void LongMsgView::ShowSummary(const QPoint& at, const QString& text)
{
    CommonUtil::ShowToolTip(mapToGlobal(at), text);
}
