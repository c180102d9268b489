/*
 * Shows a single reply as a list row: its text with emoji, mentions and links, a thumbnail or a
 * file list, and like, like-count and reply buttons. SetReply stores the data, Refresh rebuilds
 * every part from reply_, and AdjustHeight sums the visible parts into the row height. Likes are
 * sent to the service at once and shown before the answer, which undoes them on failure. The
 * likers and the full text are fetched asynchronously under a wait cursor. A shared reply input
 * can be moved into the row and is always given back to the list. Timers drive a fading highlight
 * and delayed height passes.
 */
#include "feed/detail/DetailReplyItemWidget.h"

#include "api/ApiCallTo.h"
#include "app/CommonUtilEmoji.h"
#include "app/CommonUtilMarkup.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilText.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "app/FontHelper.h"
#include "feed/detail/DetailReplyInput.h"
#include "feed/detail/DetailReplyItem.h"
#include "feed/detail/DetailReplyStyle.h"
#include "feed/detail/FeedFileList.h"
#include "feed/detail/FetchedReply.h"
#include "feed/list/FeedHost.h"
#include "widgets/ContentsBrowser.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QEvent>
#include <QtCore/QChildEvent>
#include <QtGui/QMouseEvent>
#include <QtCore/QTimerEvent>
#include <QtGui/QFontMetrics>
#include <QtGui/QTextDocument>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QVBoxLayout>

namespace {
// Re-entry guards shared by all rows: the slots may run nested event loops (a modal box of a
// receiver), and AdjustHeight's resize comes back through resizeEvent.
bool adjustingHeight = false;
// One flag per slot, shared by every row. A click arriving while the same slot runs on any row is
// dropped.
bool inLike = false;
bool inSeeMore = false;
bool inLikeCount = false;
bool inImage = false;
bool inSaveCloud = false;

// Takes the flag only when it was clear. The destructor clears it only if this guard set it, so a
// nested guard leaves the outer guard's flag set.
class ReentryGuard
{
public:
    explicit ReentryGuard(bool& flag) : flag_(flag), entered_(!flag) { flag_ = true; }
    ~ReentryGuard()
    {
        if (entered_)
            flag_ = false;
    }
    bool Entered() const { return entered_; }

private:
    bool& flag_;
    bool entered_;
};

// Number of likers asked for in each page of the likers query.
constexpr int kLikersPage = 100;
}  // namespace

DetailReplyItemWidget::DetailReplyItemWidget(QWidget* parent)
    : QWidget(parent)
{
    using namespace DetailReplyStyle;
    // The pictures are loaded once for each row and reused by every Refresh.
    photoPixmap_ = CommonUtil::LoadScaledPixmap(ProfilePicture());
    modifyMark_ = CommonUtil::LoadScaledPixmapRect(ReplyMarksPicture(), ModifyMarkPart());
    deleteMark_ = CommonUtil::LoadScaledPixmapRect(ReplyMarksPicture(), DeleteMarkPart());
    likeOffSkin_ = CommonUtil::LoadScaledPixmapRect(ReplyButtonsPicture(), LikeOffPart());
    likeOnSkin_ = CommonUtil::LoadScaledPixmapRect(ReplyButtonsPicture(), LikeOnPart());
    subReplyMark_ = CommonUtil::LoadScaledPixmap(SubReplyPicture());
    noImagePixmap_ = CommonUtil::LoadScaledPixmap(NoImagePicture());
    BuildForm();
    StyleButtons();
    // This widget filters its own events, so eventFilter sees its mouse moves and the reply
    // input's child events. The text viewport is filtered below for wheel events.
    installEventFilter(this);
    setMouseTracking(true);
    nameFont_ = FontHelper(this).SetPointSize(kNameFontPoints, true).SetBold(true).Font();
    connect(seemoreButton_, &QPushButton::clicked, this, &DetailReplyItemWidget::OnSeeMoreButtonClicked);
    connect(likeButton_, &QPushButton::clicked, this, &DetailReplyItemWidget::OnLikeButtonClicked);
    connect(likeCountButton_, &QPushButton::clicked, this, &DetailReplyItemWidget::OnLikeCountButtonClicked);
    connect(replyButton_, &QPushButton::clicked, this, &DetailReplyItemWidget::OnReplyButtonClicked);
    connect(replyCancelButton_, &QPushButton::clicked, this, &DetailReplyItemWidget::OnReplyCancelButtonClicked);
    connect(imageBaseWidget_, &QPushButton::clicked, this, &DetailReplyItemWidget::OnImageClicked);
    CommonUtil::ScaleDocumentFont(contentsBrowser_->document());
    contentsBrowser_->viewport()->installEventFilter(this);
    const EditionConfig* edition = EditionConfig::GetInstance();
    const int type = edition ? edition->editionType_ : 0;
    fileList_->SetCheckBoxVisible(false);
    fileList_->SetHeaderVisible(false);
    fileList_->SetDownloadButtonVisible(true);
    // The save-to-cloud button is hidden in editions 3 and 4. Without an edition config the type
    // is 0, and the button shows.
    fileList_->SetSaveCloudButtonVisible(type != 3 && type != 4);
    connect(fileList_, &FeedFileList::sig_saveCloudFils, this, &DetailReplyItemWidget::OnSaveCloudFile);
    // Scaling comes last, once every child widget exists.
    DpiUtil::ScaleWidgetTree(this);
}

void DetailReplyItemWidget::SetHost(FeedHost* host)
{
    host_ = host;
    fileList_->SetHost(host);
}

DetailReplyItemWidget::~DetailReplyItemWidget()
{
    // The row and the widget point at each other. Clearing the item's pointer keeps it from
    // reaching a deleted widget.
    if (item_)
        item_->widget_ = nullptr;
    // The reply input is given back before deletion, so it is not destroyed with the row.
    DetachReplyInput();
    waitCursor_.Stop();
}

void DetailReplyItemWidget::BuildForm()
{
    using namespace DetailReplyStyle;
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("DetailReplyItemWidget"));
    // The parts are stacked from top to bottom: text, "See more", thumbnail button, file list,
    // then the button bar.
    resize(kRowWidth, kRowHeight);
    setStyleSheet(QStringLiteral("border: none"));
    verticalLayout_2 = new QVBoxLayout(this);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(kRowSpacing);
    verticalLayout_2->setContentsMargins(RowMargins());
    contentsBrowser_ = new ContentsBrowser(this);
    contentsBrowser_->setObjectName(QStringLiteral("contentsBrowser_"));
    contentsBrowser_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    contentsBrowser_->setMinimumHeight(kTextMinHeight);
    verticalLayout_2->addWidget(contentsBrowser_);
    seemoreButton_ = new QSkinButton(this);
    seemoreButton_->setObjectName(QStringLiteral("seemoreButton_"));
    seemoreButton_->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    seemoreButton_->setText(tr("See more"));
    verticalLayout_2->addWidget(seemoreButton_);
    imageBaseWidget_ = new QPushButton(this);
    imageBaseWidget_->setObjectName(QStringLiteral("imageBaseWidget_"));
    imageBaseWidget_->setFixedSize(kThumbSize, kThumbSize);
    imageBaseWidget_->setFlat(true);
    verticalLayout_2->addWidget(imageBaseWidget_);
    fileList_ = new FeedFileList(this);
    fileList_->setObjectName(QStringLiteral("fileList_"));
    fileList_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    fileList_->setMinimumHeight(kFileListMinHeight);
    verticalLayout_2->addWidget(fileList_);
    horizontalWidget = new QWidget(this);
    horizontalWidget->setObjectName(QStringLiteral("horizontalWidget"));
    horizontalWidget->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    horizontalLayout = new QHBoxLayout(horizontalWidget);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(kButtonSpacing);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    // Each bar button gets its object name, maximum width, the shared height and its text, in the
    // order the buttons are added.
    auto makeButton = [this](const char* name, const QString& text, int maxWidth) {
        auto* button = new QSkinButton(horizontalWidget);
        button->setObjectName(QString::fromLatin1(name));
        button->setMaximumSize(maxWidth, kButtonHeight);
        button->setText(text);
        horizontalLayout->addWidget(button);
        return button;
    };
    likeButton_ = makeButton("likeButton_", tr("Like"), 70);
    likeButton_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    likeButton_->setMinimumSize(30, kButtonHeight);
    likeCountButton_ = makeButton("likeCountButton_", QStringLiteral("0"), 100);
    likeCountButton_->setMinimumSize(10, kButtonHeight);
    // A fixed gap separates the like count from the reply buttons. The expanding spacer at the end
    // keeps the buttons to the left.
    horizontalLayout->addItem(new QSpacerItem(kButtonSpacer, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    replyButton_ = makeButton("replyButton_", tr("Reply"), 100);
    replyButton_->setMinimumSize(30, kButtonHeight);
    replyCancelButton_ = makeButton("replyCancelButton_", tr("Cancel reply"), 200);
    replyCancelButton_->setMinimumSize(30, kButtonHeight);
    horizontalLayout->addItem(new QSpacerItem(40, kButtonHeight, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout_2->addWidget(horizontalWidget);
}

void DetailReplyItemWidget::StyleButtons()
{
    using namespace DetailReplyStyle;
    const QString padding = QStringLiteral("padding-left: %1px").arg(DpiUtil::Scale(kButtonPadding));
    const QPixmap replySkin = CommonUtil::LoadScaledPixmapRect(ReplyButtonsPicture(), DetailReplyStyle::ReplyPart());
    const QSize imageSize(DpiUtil::Scale(ButtonImageSize().width()), DpiUtil::Scale(ButtonImageSize().height()));
    const QPoint imagePos(DpiUtil::Scale(ButtonImagePos().x()), DpiUtil::Scale(ButtonImagePos().y()));
    for (QSkinButton* button : {seemoreButton_, likeButton_, likeCountButton_, replyButton_, replyCancelButton_}) {
        button->SetFontPointSize(kButtonFontPoints);
        button->SetBackgroundColor(Qt::transparent);
        button->SetHoverBackgroundColor(ButtonHoverBackground());
        button->setCursor(Qt::PointingHandCursor);
    }
    for (QSkinButton* button : {seemoreButton_, likeCountButton_}) {
        button->SetTextColor(LinkButtonText());
        button->SetHoverTextColor(LinkButtonText());
        button->SetTextAlignment(Qt::AlignCenter);
    }
    // The "See more" button is sized exactly to the bounding box of its text.
    const QRect seeMore = QFontMetrics(seemoreButton_->font()).boundingRect(QRect(), Qt::AlignLeft | Qt::AlignTop,
                                                                             seemoreButton_->text());
    seemoreButton_->setFixedSize(seeMore.size());
    // The pictures pair with the buttons by index: the like-off skin for like, and the reply skin
    // for both reply buttons.
    const QPixmap skins[] = {likeOffSkin_, replySkin, replySkin};
    QSkinButton* skinned[] = {likeButton_, replyButton_, replyCancelButton_};
    for (int i = 0; i < 3; ++i) {
        skinned[i]->SetTextColor(ButtonText());
        skinned[i]->SetHoverTextColor(ButtonText());
        skinned[i]->SetTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        skinned[i]->SetSkinPixmap(skins[i], false);
        skinned[i]->SetImageSize(imageSize.width(), imageSize.height());
        skinned[i]->SetImagePos(imagePos);
        skinned[i]->setStyleSheet(padding);
    }
    // The cancel button stays hidden until the row hosts a visible reply input.
    replyCancelButton_->hide();
}

bool DetailReplyItemWidget::IsOwnReply() const
{
    // A reply with user 0 never counts as one's own, even with no host.
    return host_ && reply_.user != 0 && reply_.user == host_->GetMyUserIndex();
}

void DetailReplyItemWidget::SetReply(quint64 team, quint64 feedGroup, quint64 feed, const reply_info& reply,
                                     bool replyDisabled)
{
    team_ = team;
    // The attachment list downloads and saves in the post's team and group.
    fileList_->SetTeam(team);
    fileList_->SetFeedGroup(feedGroup);
    feed_ = feed;
    reply_ = reply;
    replyDisabled_ = replyDisabled;
    // A cut reply gets "..." appended only once. Content that already ends with it is left as it
    // is.
    if (reply_.cut && !reply_.content.endsWith(QStringLiteral("...")))
        reply_.content += QStringLiteral("...");
    Refresh();
}

void DetailReplyItemWidget::SetReplyDisabled(bool disabled)
{
    replyDisabled_ = disabled;
    // The cancel button is hidden in both cases, and UpdateReplyButtons later decides which reply
    // button shows.
    replyButton_->setVisible(!disabled);
    replyCancelButton_->hide();
    AdjustHeight();
}

void DetailReplyItemWidget::Refresh()
{
    using namespace DetailReplyStyle;
    const bool deleted = IsDeletedReply();
    // A deleted reply cannot host the reply input, so the input goes back to the list.
    if (deleted)
        DetachReplyInput();
    for (QWidget* part : {static_cast<QWidget*>(contentsBrowser_), static_cast<QWidget*>(horizontalWidget)})
        part->setVisible(!deleted);
    seemoreButton_->setVisible(!deleted && reply_.cut);
    // Likes are disabled in search mode.
    likeButton_->setEnabled(!searchMode_);

    // Other people's text: plain text, then the markup and the addresses marked.
    QTextDocument* document = contentsBrowser_->document();
    // The document is rebuilt from plain text each time, so earlier keyword and find marks vanish.
    // Emoji, markup and links are then applied in that order.
    document->setPlainText(deleted ? QString() : reply_.content);
    CommonUtil::ReplaceEmojiWithImages(document, kEmojiSize, kEmojiSize);
    QVector<quint64> ids;
    // tagusers holds the mentioned ids separated by "|".
    CommonUtil::SplitIds(reply_.tagusers, QStringLiteral("|"), ids);
    QVector<TagRange> ranges;
    CommonUtil::ParseMarkupInDocument(document, ids, ranges);
    for (const TagRange& range : ranges) {
        QTextCursor cursor(document);
        cursor.setPosition(range.start);
        cursor.setPosition(range.end, QTextCursor::KeepAnchor);
        // Tags of kind 2 get the other mention format, given false instead of true.
        cursor.mergeCharFormat(CommonUtil::MentionCharFormat(range.kind != 2));
    }
    CommonUtil::LinkifyUrls(document);
    contentsBrowser_->SetTagRanges(ranges);
    // The document was replaced, so the next FindText starts from the top.
    findCursor_ = QTextCursor();

    fileList_->Clear();
    hasMedia_ = false;
    // A single file of type 2 or 3 is enough to show the thumbnail button instead of the list. For
    // example, one type-2 file plus a document shows only the thumbnail.
    for (const file_info& file : reply_.files) {
        fileList_->AddFile(file);
        hasMedia_ = hasMedia_ || file.type == 2 || file.type == 3;
    }
    const bool files = !deleted && !reply_.files.isEmpty();
    imageBaseWidget_->setVisible(files && hasMedia_);
    fileList_->setVisible(files && !hasMedia_);

    UpdateLikeSkin();
    likeCountButton_->setText(QString::number(reply_.likecount));
    // The indent is added only once. indented_ keeps later Refresh calls from widening it again.
    if (IsSubReply() && !indented_) {
        QMargins margins = verticalLayout_2->contentsMargins();
        margins.setLeft(margins.left() + DpiUtil::Scale(kSubReplyIndent));
        verticalLayout_2->setContentsMargins(margins);
        indented_ = true;
    }
    UpdateReplyButtons();
    // A stored keyword is marked again, since the rebuild removed its marks.
    if (!keyword_.isEmpty())
        HighlightKeyword(keyword_);
    AdjustHeight();
    update();
}

void DetailReplyItemWidget::UpdateLikeSkin()
{
    likeButton_->SetSkinPixmap(reply_.liked ? likeOnSkin_ : likeOffSkin_, false);
    likeButton_->update();
}

void DetailReplyItemWidget::UpdateReplyButtons()
{
    // Disabled replies hide both buttons. Otherwise exactly one shows: cancel while this row hosts
    // a visible input, reply when it does not.
    if (replyDisabled_) {
        replyButton_->hide();
        replyCancelButton_->hide();
        return;
    }
    const bool hosting = HasReplyInput() && !replyInput_->isHidden();
    replyButton_->setVisible(!hosting);
    replyCancelButton_->setVisible(hosting);
}

void DetailReplyItemWidget::AdjustHeight()
{
    using namespace DetailReplyStyle;
    // A pending delayed pass is dropped because this call does the work now.
    if (layoutTimer_) {
        killTimer(layoutTimer_);
        layoutTimer_ = 0;
    }
    // The guard is shared by all rows, so a nested call from this row's resize, or a call from
    // another row while one adjusts, returns at once.
    ReentryGuard guard(adjustingHeight);
    if (!guard.Entered())
        return;
    const bool hosting = HasReplyInput() && !replyInput_->isHidden();
    int height = 0;
    // A deleted row has a fixed height, plus the input when it hosts one.
    if (IsDeletedReply()) {
        height = DpiUtil::Scale(kDeletedRowHeight);
        if (hosting)
            height += replyInput_->height();
    } else {
        setUpdatesEnabled(false);
        height = DpiUtil::Scale(kRowBaseHeight);
        const int text = contentsBrowser_->GetDocumentHeight();
        contentsBrowser_->setFixedHeight(text);
        height += text + DpiUtil::Scale(kRowPartGap);
        // With media, the file list is collapsed to zero and the thumbnail's height counts.
        // Otherwise the list is laid out first, so its height covers every row.
        if (hasMedia_) {
            height += imageBaseWidget_->height() + DpiUtil::Scale(kRowPartGap);
            fileList_->setFixedHeight(0);
        } else {
            fileList_->doItemsLayout();
            fileList_->setFixedHeight(fileList_->GetListHeight());
            fileList_->updateGeometry();
            height += fileList_->GetListHeight() + DpiUtil::Scale(kRowPartGap);
        }
        if (reply_.cut)
            height += seemoreButton_->height() + DpiUtil::Scale(kRowPartGap);
        if (hosting) {
            // The input adjusts itself first, so its height is current before it is added.
            replyInput_->AdjustHeight();
            height += replyInput_->height() + DpiUtil::Scale(kRowInputGap);
        }
        setUpdatesEnabled(true);
    }
    // Resizing only on a change avoids a resize event and sig_ResizeItem when the height stays the
    // same.
    if (size() != QSize(width(), height))
        resize(width(), height);
}

void DetailReplyItemWidget::AttachReplyInput()
{
    if (replyDisabled_ || !replyInput_)
        return;
    // Adding the input to the layout also reparents it to this row, which is what HasReplyInput
    // tests. The ChildAdded event then updates the buttons and the height.
    verticalLayout_2->addWidget(replyInput_);
}

void DetailReplyItemWidget::DetachReplyInput()
{
    if (!HasReplyInput())
        return;
    // The ChildRemoved event from the reparenting updates the buttons and the height.
    replyInput_->hide();
    verticalLayout_2->removeWidget(replyInput_);
    // Back to the list, never to die with the row.
    QWidget* home = (item_ && item_->listWidget()) ? item_->listWidget() : parentWidget();
    replyInput_->setParent(home);
}

bool DetailReplyItemWidget::HasReplyInput() const
{
    // replyInput_ may be set while the input sits elsewhere. Only an input parented to this row
    // counts.
    return replyInput_ && replyInput_->parentWidget() == this;
}

QRect DetailReplyItemWidget::RowRect() const
{
    return rect();
}

// ---- likes, likers, the whole text ----

void DetailReplyItemWidget::OnLikeButtonClicked()
{
    ReentryGuard guard(inLike);
    // A reply with id 0 cannot be liked.
    if (!guard.Entered() || reply_.reply == 0)
        return;
    bool issued = false;
    if (!reply_.liked) {
        post_feed_likereply_Arg arg;
        arg.reply = reply_.reply;
        issued = ApiCallTo(&api_, &Holvikapi::post_feed_likereply, arg, this,
                           &DetailReplyItemWidget::_post_feed_likereply_finished_callback);
    } else {
        delete_feed_likereply_Arg arg;
        arg.reply = reply_.reply;
        issued = ApiCallTo(&api_, &Holvikapi::delete_feed_likereply, arg, this,
                           &DetailReplyItemWidget::_delete_feed_likereply_finished_callback);
    }
    // The change shows at once, but only when the request was issued. A failed answer takes it
    // back through ApplyLike.
    if (issued)
        ApplyLike(!reply_.liked);
}

void DetailReplyItemWidget::ApplyLike(bool liked)
{
    reply_.liked = liked;
    // The count moves by one in the like's direction. The signal carries the reply id and the new
    // state.
    reply_.likecount += liked ? 1 : -1;
    // The count label follows at the next Refresh.
    UpdateLikeSkin();
    emit sig_ReplyLikeChangeSelf(reply_.reply, liked);
}

void DetailReplyItemWidget::_post_feed_likereply_finished_callback(const post_feed_likereply_Ret& ret)
{
    // A refused like is taken back, unless the user has changed it again meanwhile.
    if (ret.http_result != 0 && ret.arg.reply == reply_.reply && reply_.liked)
        ApplyLike(false);
}

void DetailReplyItemWidget::_delete_feed_likereply_finished_callback(const delete_feed_likereply_Ret& ret)
{
    // A refused unlike is restored, but only when the row still shows the same reply unliked.
    if (ret.http_result != 0 && ret.arg.reply == reply_.reply && !reply_.liked)
        ApplyLike(true);
}

void DetailReplyItemWidget::OnLikeCountButtonClicked()
{
    ReentryGuard guard(inLikeCount);
    // There is nothing to show without likes. While the wait cursor runs, another fetch is already
    // in progress.
    if (!guard.Entered() || reply_.likecount <= 0 || waitCursor_.IsStarted())
        return;
    // Collection always restarts from offset 0.
    likers_.clear();
    GetLikes();
}

void DetailReplyItemWidget::GetLikes()
{
    waitCursor_.Start();
    get_feed_replylikes_Arg arg;
    arg.reply = reply_.reply;
    arg.limit = kLikersPage;
    // The offset equals the number of likers already collected, so each page follows the last.
    arg.offset = quint64(likers_.size());
    if (!ApiCallTo(&api_, &Holvikapi::get_feed_replylikes, arg, this,
                   &DetailReplyItemWidget::_get_feed_replylikes_finished_callback))
        waitCursor_.Stop();
}

void DetailReplyItemWidget::_get_feed_replylikes_finished_callback(const get_feed_replylikes_Ret& ret)
{
    // On failure, or an answer for another reply, only the cursor stops, and no list is shown.
    if (ret.http_result != 0 || ret.arg.reply != reply_.reply) {
        waitCursor_.Stop();
        return;
    }
    for (const people_info& person : ret.users)
        likers_.append(person);
    // A page that adds nobody or falls short of the page size ends the collection.
    if (ret.cnt > likers_.size() && ret.users.size() >= ret.arg.limit && !ret.users.isEmpty()) {
        GetLikes();
        return;
    }
    EndLikers();
}

void DetailReplyItemWidget::EndLikers()
{
    waitCursor_.Stop();
    emit sig_ShowLikeUsers(likers_);
}

void DetailReplyItemWidget::OnSeeMoreButtonClicked()
{
    ReentryGuard guard(inSeeMore);
    // A fetch already running, whether of the text or the likers, blocks a new one.
    if (!guard.Entered() || waitCursor_.IsStarted())
        return;
    waitCursor_.Start();
    get_feed_reply_Arg arg;
    arg.reply = reply_.reply;
    // all asks for the whole text. The answer replaces the cut content.
    arg.all = true;
    arg.scroll = false;
    arg.feed = feed_;
    if (!ApiCallTo(&api_, &Holvikapi::get_feed_reply, arg, this, &DetailReplyItemWidget::_get_feed_reply_finished_callback))
        waitCursor_.Stop();
}

void DetailReplyItemWidget::_get_feed_reply_finished_callback(const get_feed_reply_Ret& ret)
{
    waitCursor_.Stop();
    if (ret.http_result != 0 || ret.arg.reply != reply_.reply)
        return;
    // ApplyFetchedReply updates reply_ from the answer. If the reply is still cut, the button
    // stays.
    ApplyFetchedReply(ret, reply_);
    if (!reply_.cut)
        seemoreButton_->hide();
    UpdateReplyButtons();
    Refresh();
    emit sig_ReplyChangedSelf(reply_, false);
}

// ---- buttons passed on ----

void DetailReplyItemWidget::OnReplyButtonClicked()
{
    emit sig_ReplyButtonClicked(this);
}

void DetailReplyItemWidget::OnReplyCancelButtonClicked()
{
    emit sig_ReplyCancelButtonClicked(this);
}

void DetailReplyItemWidget::OnImageClicked()
{
    ReentryGuard guard(inImage);
    if (!guard.Entered())
        return;
    // Only the first file of type 2 or 3 goes to the viewer, and the list is empty when there is
    // none.
    QVector<file_info> files;
    for (const file_info& file : reply_.files) {
        if (file.type == 2 || file.type == 3) {
            files.append(file);
            break;
        }
    }
    emit sig_ShowImageViewer(files);
}

void DetailReplyItemWidget::OnSaveCloudFile(QVector<file_info>& files)
{
    ReentryGuard guard(inSaveCloud);
    if (guard.Entered())
        emit sig_saveCloudFils(files);
}

// ---- thumbnails ----

QVector<file_info> DetailReplyItemWidget::PendingThumbnailFiles() const
{
    // Lists the files that still need a thumbnail: an id, a complete thumbnail host, path and
    // size, and no cached picture.
    QVector<file_info> files;
    for (const file_info& file : reply_.files) {
        if (!file.id.isEmpty() && !file.thumbnail.host.isEmpty() && !file.thumbnail.path.isEmpty() &&
            file.thumbnail.width != 0 && file.thumbnail.height != 0 && !thumbnails_.contains(file.id))
            files.append(file);
    }
    return files;
}

void DetailReplyItemWidget::SetThumbnail(const QString& fileId, const QPixmap& picture)
{
    // A picture for the same id replaces the cached one, and repaint draws it at once.
    thumbnails_.insert(fileId, picture);
    repaint();
}

// ---- search ----

void DetailReplyItemWidget::HighlightKeyword(const QString& keyword)
{
    using namespace DetailReplyStyle;
    // Only replies flagged contain are marked. The keyword is stored so that Refresh can mark it
    // again.
    if (!reply_.contain || keyword.isEmpty())
        return;
    keyword_ = keyword;
    seemoreButton_->SetBackgroundColor(KeywordBackground());
    QTextCharFormat format;
    format.setFontWeight(kMarkWeight);
    format.setBackground(KeywordBackground());
    CommonUtil::HighlightWords(contentsBrowser_->document(), format, {keyword_});
}

QRect DetailReplyItemWidget::FindText(const QString& text)
{
    using namespace DetailReplyStyle;
    QTextDocument* document = contentsBrowser_->document();
    // Each call continues after the previous match. With no match the position resets, so the next
    // call starts from the top, and an empty rect is returned.
    const QTextCursor found = findCursor_.isNull() ? document->find(text, 0) : document->find(text, findCursor_);
    if (found.isNull()) {
        findCursor_ = QTextCursor();
        return QRect();
    }
    findCursor_ = found;
    // The format is saved before marking, so ClearCurrentMatch can restore it. Only the latest
    // match's format is kept.
    findFormat_ = found.charFormat();
    QTextCharFormat mark;
    mark.setFontWeight(kMarkWeight);
    mark.setBackground(FindBackground());
    QTextCursor marker(found);
    marker.mergeCharFormat(mark);
    const QRect local = CommonUtil::DocumentCursorRect(document, found);
    // The rect is returned in global coordinates.
    return QRect(contentsBrowser_->mapToGlobal(local.topLeft()), local.size());
}

void DetailReplyItemWidget::ClearCurrentMatch()
{
    // Without a current match there is nothing to restore.
    if (findCursor_.isNull())
        return;
    QTextCursor cursor(findCursor_);
    cursor.setCharFormat(findFormat_);
}

void DetailReplyItemWidget::ClearSearchHighlight()
{
    ClearCurrentMatch();
    findCursor_ = QTextCursor();
    findFormat_ = QTextCharFormat();
}

// ---- flash, timers, events ----

void DetailReplyItemWidget::StartHighlight()
{
    // A restart stops the running flash and starts again from alpha 0, rising.
    if (flashTimer_)
        killTimer(flashTimer_);
    flashAlpha_ = 0;
    flashRising_ = true;
    flashTimer_ = startTimer(DetailReplyStyle::kFlashIntervalMs, Qt::CoarseTimer);
}

// Alpha rises by kFlashStep until it reaches kFlashTurn, then falls, and the timer stops once
// alpha goes below zero. With a step of 10 and a turn of 30, the values are 10, 20, 30, 20, 10, 0,
// -10.
bool DetailReplyItemWidget::AdvanceFlash()
{
    using namespace DetailReplyStyle;
    if (flashAlpha_ >= kFlashTurn)
        flashRising_ = false;
    flashAlpha_ += flashRising_ ? kFlashStep : -kFlashStep;
    const bool running = flashAlpha_ >= 0;
    if (!running && flashTimer_) {
        killTimer(flashTimer_);
        flashTimer_ = 0;
    }
    repaint();
    return running;
}

void DetailReplyItemWidget::timerEvent(QTimerEvent* event)
{
    // Flash ticks and delayed height passes share this handler by timer id. Other timers go to
    // QWidget.
    if (event->timerId() == flashTimer_)
        AdvanceFlash();
    else if (event->timerId() == layoutTimer_)
        AdjustHeight();
    else
        QWidget::timerEvent(event);
}

bool DetailReplyItemWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this) {
        switch (event->type()) {
        case QEvent::MouseMove: {
            const QRect r = RowRect();
            const QPoint pos = static_cast<QMouseEvent*>(event)->pos();
            // The modify spot counts only over one's own reply. The photo, name and delete spots
            // count for every reply.
            const bool hot = PhotoRect(r).contains(pos) || NameRect(r).contains(pos) || DeleteRect(r).contains(pos) ||
                             (IsOwnReply() && ModifyRect(r).contains(pos));
            if (hot && isEnabled()) {
                setCursor(Qt::PointingHandCursor);
                contentsBrowser_->viewport()->update();
            } else {
                setCursor(Qt::ArrowCursor);
            }
            // The three spots are repainted on every move, so their hover drawing follows the
            // pointer.
            repaint(NameRect(r));
            repaint(DeleteRect(r));
            repaint(ModifyRect(r));
            break;
        }
        case QEvent::ChildAdded:
        case QEvent::ChildRemoved:
            // Only the reply input entering or leaving the row matters here.
            if (replyInput_ && static_cast<QChildEvent*>(event)->child() == replyInput_) {
                UpdateReplyButtons();
                AdjustHeight();
            }
            break;
        default:
            break;
        }
    } else if (watched == contentsBrowser_->viewport() && event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        // Ctrl+Shift wheel schedules one delayed height pass. Further wheel events while it waits
        // add no timer.
        if (wheel->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) && layoutTimer_ == 0)
            layoutTimer_ = startTimer(DetailReplyStyle::kLayoutDelayMs, Qt::CoarseTimer);
    }
    // Events are never consumed, so normal handling always follows.
    return false;
}

void DetailReplyItemWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    AdjustHeight();
    // Listeners hear of the resize after the height has been adjusted.
    emit sig_ResizeItem(this);
}

void DetailReplyItemWidget::closeEvent(QCloseEvent* event)
{
    // Closing gives the reply input back before the row goes.
    DetachReplyInput();
    QWidget::closeEvent(event);
}

void DetailReplyItemWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show schedules a delayed height pass, which lets the layout settle before it
    // runs.
    if (!shownOnce_) {
        shownOnce_ = true;
        if (layoutTimer_ == 0)
            layoutTimer_ = startTimer(DetailReplyStyle::kLayoutDelayMs, Qt::CoarseTimer);
    }
}
