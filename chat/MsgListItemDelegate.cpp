/*
 * Measures and lays out the rows of a chat message list for its view, and caches the results under
 * the address of each row's msg_info record. Every lookup first runs Refresh, which follows model
 * swaps and row signals and compares a LayoutContext of width, scales, emoji generation and the
 * user's own index. A width-only change drops measures but keeps built message documents, and it
 * can offer the old sizes as interim sizes. Any other change clears everything. Measure computes
 * one row from its kind number, using text documents, file cards, thumbnails or fixed heights, and
 * GeometryOf, sizeHint, IsMeasured and GetMessageDocument read that result.
 */
#include "chat/MsgListItemDelegate.h"

#include "app/CommonUtilEmoji.h"
#include "app/CommonUtilFormat.h"
#include "app/CommonUtilMarkup.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilText.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "app/EmojiPictureSource.h"
#include "app/FontHelper.h"
#include "app/GlobalConfig.h"
#include "app/ResourceTextDocument.h"
#include "chat/MsgListView.h"
#include "chat/MsgRowDocument.h"
#include "chat/MsgRowStyle.h"
#include "chat/MsgTextBlock.h"
#include "chat/MsgUploadProgress.h"
#include "image/PixPool.h"
#include "org/OrgSession.h"
#include "rooms/MsgListModel.h"
#include "rooms/RoomTimeline.h"

#include <QtCore/QEvent>
#include <QtCore/QFileInfo>
#include <QtGui/QFontMetrics>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtWidgets/QScrollBar>

namespace {

// Laid-out message documents kept at once (the rows on screen and around them).
const int kMaxDocuments = 120;
// Characters of laid-out system lines kept at once.
const int kMaxSystemLineCharacters = 100000;

QFont RowFont(int pointSize, bool bold)
{
    return FontHelper().SetPointSize(pointSize, true).SetBold(bold).Font();
}

// Heights and widths of bounding rectangles as the row measures add them (bottom - top).
int Tall(const QRect& rect)
{
    // For QRect(0, 0, 100, 20), bottom() is 19, so this gives 19, one less than height(); the
    // fixed constants in the row formulas are added to this value, not to height().
    return rect.bottom() - rect.top();
}

int Wide(const QRect& rect)
{
    return rect.right() - rect.left();
}

QString FirstLine(const QString& text)
{
    // A text without a newline is returned whole; link cards show only this first line as their
    // title.
    const int end = text.indexOf(QLatin1Char('\n'));
    return end < 0 ? text : text.left(end);
}

// Kinds whose text is a message document.
bool IsTextKind(int type)
{
    return type == 1 || type == 5 || type == -6 || type == -7 || type == -8;
}

// Kinds that show the sender's photo and name when someone else sent them.
bool HasSenderParts(int type)
{
    return type == 1 || type == 2 || type == 5;
}

bool IsPictureFile(const file_info& file)
{
    // File types 2 and 3 are measured as scaled thumbnails, type 1 as a file card with a footer;
    // any other type leaves the row unmeasured.
    return file.type == 2 || file.type == 3;
}

bool SameButtons(const QVector<extra_button_info>& a, const QVector<extra_button_info>& b)
{
    // Only the order, type and label of the buttons are compared, so a change confined to other
    // button fields keeps a cached measure.
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (a[i].type != b[i].type || a[i].button_text != b[i].button_text)
            return false;
    }
    return true;
}

// Whether two records measure alike (the fields any row kind's layout reads).
bool SameLayoutInput(const msg_info& a, const msg_info& b)
{
    // The cache entry holds a copy of the record, and a measure is reused only while every field
    // read by some row kind's layout is still equal; read counts and other fields that do not
    // affect size are not compared.
    return a.type == b.type && a.user == b.user && a.team == b.team && a.cut == b.cut && a.content == b.content &&
           a.file.type == b.file.type && a.file.name == b.file.name && a.file.size == b.file.size &&
           a.file.owner == b.file.owner && a.file.id == b.file.id &&
           a.file.thumbnail.width == b.file.thumbnail.width && a.file.thumbnail.height == b.file.thumbnail.height &&
           a.spare.spare_text1 == b.spare.spare_text1 && a.spare.spare_text2 == b.spare.spare_text2 &&
           a.spare.spare_text3 == b.spare.spare_text3 && a.users == b.users &&
           SameButtons(a.extras.msg_buttons, b.extras.msg_buttons);
}

}  // namespace

bool MsgListItemDelegate::LayoutContext::operator==(const LayoutContext& other) const
{
    // The DPI factor is a floating value and is compared fuzzily; every other field must match
    // exactly for cached layouts to stay valid.
    return viewportWidth == other.viewportWidth && textScale == other.textScale && fontScale == other.fontScale &&
           qFuzzyCompare(dpiScale, other.dpiScale) && emojiGeneration == other.emojiGeneration && me == other.me;
}

// The two caches are cost-limited: each message document costs one, so at most 120 are kept, and
// each system line costs its character length.
MsgListItemDelegate::MsgListItemDelegate(MsgListView* view)
    : QStyledItemDelegate(view),
      view_(view),
      documents_(kMaxDocuments),
      systemBlocks_(kMaxSystemLineCharacters)
{
    const QString folder = QStringLiteral(":/Holvik/image/");
    // The loading picture is shrunk to at most 20 by 20 whatever its file size.
    loadingImage_ = CommonUtil::ScaleDownPixmap(CommonUtil::LoadScaledPixmap(folder + QStringLiteral("loading.png")),
                                                QSize(20, 20));
    // The bubble images are stretched in fixed pieces (MsgRowStyle), so they keep their own size.
    ownBubbleImage_ = QPixmap(folder + QStringLiteral("bg_chat_blue.png"));
    otherBubbleImage_ = QPixmap(folder + QStringLiteral("bg_chat_white.png"));
    defaultPhoto_ = CommonUtil::LoadScaledPixmap(folder + QStringLiteral("img_profile.png"));
    fileIcon_ = CommonUtil::LoadScaledPixmap(folder + QStringLiteral("icon_chat_file.png"));
    // The error picture is shared with larger lists: fitted to the card's file icon.
    fileErrorIcon_ = CommonUtil::ScaleDownPixmap(
        CommonUtil::LoadScaledPixmap(folder + QStringLiteral("icon_chat_file_error.png")), fileIcon_.size());
    cancelImage_ = CommonUtil::LoadScaledPixmap(folder + QStringLiteral("btn_close_circle.png"));
    const EditionConfig* edition = EditionConfig::GetInstance();
    // With edition type 3 the sending picture is never loaded and stays a null pixmap.
    if (!edition || edition->editionType_ != 3)
        sendingImage_ = CommonUtil::LoadScaledPixmap(folder + QStringLiteral("icon_chat_loading.png"));
    errorImage_ = CommonUtil::LoadScaledPixmap(folder + QStringLiteral("icon_error.png"));
    noticeImage_ = CommonUtil::LoadScaledPixmap(folder + QStringLiteral("icon_noti.png"));
    linkImage_ = CommonUtil::LoadScaledPixmap(folder + QStringLiteral("icon_bot_link.png"));
    // The filter lets a language or font change on the view drop every cached measure.
    if (view_)
        view_->installEventFilter(this);
}

MsgListItemDelegate::~MsgListItemDelegate()
{
    // Uploads still bound forget this delegate through their guarded pointer.
    uploads_.clear();
}

bool MsgListItemDelegate::eventFilter(QObject* watched, QEvent* event)
{
    // Texts and fonts measured before no longer hold.
    if (watched == view_ && (event->type() == QEvent::LanguageChange || event->type() == QEvent::FontChange))
        ClearCaches();
    return QStyledItemDelegate::eventFilter(watched, event);
}

const MsgListModel* MsgListItemDelegate::Model() const
{
    // Null when there is no view or its model is not a MsgListModel; every caller then finds no
    // record and treats the row as unknown.
    return view_ ? qobject_cast<const MsgListModel*>(view_->model()) : nullptr;
}

void MsgListItemDelegate::ClearCaches() const
{
    // The method is const because the caches are filled from const paintings and size queries; all
    // four are emptied together so no measure outlives its document.
    geometry_.clear();
    documents_.clear();
    systemBlocks_.clear();
    earlierSizes_.clear();
}

void MsgListItemDelegate::ForgetRows(int first, int last) const
{
    // Rows are forgotten by reading their records before removal, while the addresses used as keys
    // still point at them. Rows without a record are skipped, and nothing is done before Refresh
    // has bound a model.
    const MsgListModel* model = trackedModel_;
    if (!model)
        return;
    for (int row = first; row <= last; ++row) {
        const msg_info* msg = model->GetMessage(model->index(row, 0));
        if (!msg)
            continue;
        geometry_.remove(msg);
        documents_.remove(msg);
        systemBlocks_.remove(msg);
        earlierSizes_.remove(msg);
    }
}

void MsgListItemDelegate::Refresh() const
{
    // Called at the start of every lookup, so a swapped model or a changed scale is noticed before
    // any cached value is returned.
    const MsgListModel* model = Model();
    if (model != trackedModel_) {
        // Signal connections need a non-const receiver; the method only touches the mutable
        // caches.
        auto* self = const_cast<MsgListItemDelegate*>(this);
        if (trackedModel_)
            disconnect(trackedModel_, nullptr, self, nullptr);
        // Addresses from the previous model mean nothing in the new one, so everything is dropped
        // before the new model is tracked.
        ClearCaches();
        trackedModel_ = model;
        if (model) {
            // A record's address identifies its row while the row stays; measures of rows that
            // leave or are announced as changed go with them.
            connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, self,
                    [self](const QModelIndex&, int first, int last) { self->ForgetRows(first, last); });
            connect(model, &QAbstractItemModel::dataChanged, self,
                    [self](const QModelIndex& from, const QModelIndex& to) { self->ForgetRows(from.row(), to.row()); });
            connect(model, &QAbstractItemModel::modelAboutToBeReset, self, [self]() { self->ClearCaches(); });
        }
    }

    LayoutContext now;
    now.viewportWidth = view_ ? view_->viewport()->width() : 0;
    GlobalConfig* config = GlobalConfig::GetInstance();
    now.textScale = config ? config->TextScale() : 100;
    // Scaling a fixed size of 1000 turns the current font scaling into a number that changes
    // whenever that scaling does.
    now.fontScale = FontHelper::ScaledSize(1000, true);
    now.dpiScale = DpiUtil::ScaleFactor();
    now.emojiGeneration = EmojiPictureSource::Generation();
    // Which rows count as own depends on this index, and own rows use other margins.
    now.me = OrgSession::GetInstance()->GetMyUserIndex();
    if (!(now == context_)) {
        // Copying the old context with only the new width tells a resize apart from any other
        // change. For example, a viewport going from 800 to 600 pixels with the same scales takes
        // the first branch, while a text scale going from 100 to 125 takes the second.
        LayoutContext widthOnly = context_;
        widthOnly.viewportWidth = now.viewportWidth;
        if (widthOnly == now) {
            // Another width: every measure and system line anew; the message documents keep
            // their contents and are only laid out again when next asked for.
            if (interimSizes_) {
                // Each measured row's old size is kept so sizeHint can answer at once until the
                // row is measured again at the new width; entries pile up until interim sizes are
                // turned off or the caches are cleared.
                for (auto it = geometry_.cbegin(); it != geometry_.cend(); ++it)
                    earlierSizes_.insert(it.key(), it->geometry.size);
            }
            geometry_.clear();
            systemBlocks_.clear();
        } else {
            ClearCaches();
        }
        context_ = now;
    }
}

bool MsgListItemDelegate::ResolveRow(const QModelIndex& index, const QRect& rowRect, RowRef& row) const
{
    // Refresh must run before the model is read, so a swapped model is never looked up with old
    // keys.
    Refresh();
    const MsgListModel* model = Model();
    const msg_info* msg = model ? model->GetMessage(index) : nullptr;
    if (!msg)
        return false;
    row.msg = msg;
    row.index = index;
    row.rect = rowRect;
    // Every negative kind counts as own, whoever the user field names.
    row.own = msg->type < 0 || msg->user == context_.me;
    row.margins = row.own ? MsgRowStyle::OwnMargins() : MsgRowStyle::OtherMargins();
    // Only kinds 1, 2 and 5 from someone else fetch the sender name; for every other row the empty
    // name keeps the geometry cache key independent of the sender.
    row.sender = HasSenderParts(msg->type) && !row.own ? index.data(MsgListModel::kSenderNameRole).toString() : QString();
    row.geometry = GeometryOf(*msg, row.own, row.sender, row.systemText);
    return true;
}

bool MsgListItemDelegate::ResolveRow(const QModelIndex& index, RowRef& row) const
{
    // Returns false without a view; the rectangle comes from the view's current layout.
    return view_ && ResolveRow(index, view_->visualRect(index), row);
}

MsgListItemDelegate::RowGeometry MsgListItemDelegate::GeometryOf(const msg_info& msg, bool own, const QString& sender,
                                                                 QString& systemText) const
{
    // Upload rows depend on a local file that may change or go at any time: measured each time.
    if (msg.type == -4 || msg.type == -5)
        return Measure(msg, own, QString(), QString(), QSize());
    // The thumbnail size comes from the pixmap the view holds now, so when the picture arrives and
    // its size changes, the cache check fails and the row is measured again.
    const QSize thumbnail = msg.type == 2 && IsPictureFile(msg.file) ? Thumbnail(msg) : QSize();
    // Kinds 3 and 4 draw a generated invitation or leave text, which is handed back through
    // systemText for painting and is part of the cache key.
    systemText = msg.type == 3 || msg.type == 4 ? SystemText(msg) : QString();
    const auto found = geometry_.constFind(&msg);
    // A hit needs the same sender, thumbnail, system text and layout fields; otherwise the row is
    // measured again and replaces its entry.
    if (found != geometry_.constEnd() && found->sender == sender && found->thumbnail == thumbnail &&
        found->systemText == systemText && SameLayoutInput(found->input, msg))
        return found->geometry;
    CachedGeometry entry;
    entry.input = msg;
    entry.sender = sender;
    entry.thumbnail = thumbnail;
    entry.systemText = systemText;
    entry.geometry = Measure(msg, own, sender, systemText, thumbnail);
    geometry_.insert(&msg, entry);
    return entry.geometry;
}

QSize MsgListItemDelegate::Thumbnail(const msg_info& msg) const
{
    return view_ ? ThumbnailSize(view_->GetPixmapSize(msg.file)) : QSize();
}

QFontMetrics MsgListItemDelegate::Metrics(int pointSize, bool bold) const
{
    // The metrics of the view's own screen, where the texts are drawn.
    return view_ ? QFontMetrics(RowFont(pointSize, bold), view_->viewport()) : QFontMetrics(RowFont(pointSize, bold));
}

QRect MsgListItemDelegate::TextBox(int pointSize, bool bold, const QRect& rect, int flags, const QString& text) const
{
    return Metrics(pointSize, bold).boundingRect(rect, flags, text);
}

QString MsgListItemDelegate::SystemText(const msg_info& msg) const
{
    // Only kinds 3 and 4 reach here, so every kind other than 3 gets the leave text.
    return msg.type == 3 ? MsgListModel::InviteMessageText(msg) : MsgListModel::QuitMessageText(msg);
}

const MsgTextBlock* MsgListItemDelegate::SystemBlock(const msg_info& msg, const QString& text, int width) const
{
    // Invitations are centred and word-wrapped below the row's top; leave lines centred both ways
    // and wrapped anywhere.
    const int flags = msg.type == 3 ? Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap
                                    : Qt::AlignCenter | Qt::TextWrapAnywhere;
    const QFont font = RowFont(8, false);
    // A kept block is reused only when text, font, width and flags all match, so a width change
    // alone lays the line out again.
    MsgTextBlock* kept = systemBlocks_.object(&msg);
    if (kept && kept->Matches(text, font, width, flags))
        return kept;
    auto* block = new MsgTextBlock(text, font, width, flags);
    // The cost is clamped to at least one so an empty line still counts, and to at most the
    // cache's total so an overlong line is still accepted; a cost larger than the limit would be
    // refused.
    systemBlocks_.insert(&msg, block, qBound(1, block->Length(), kMaxSystemLineCharacters));
    return block;
}

int MsgListItemDelegate::BubbleMaxWidth() const
{
    // The result can be negative in a viewport narrower than the reserve, and every width limit
    // below is derived from it.
    return (view_ ? view_->viewport()->width() : 0) - MsgRowStyle::kBubbleWidthReserve;
}

int MsgListItemDelegate::DocumentWidth() const
{
    // Own and other people's margins take the same width.
    const QMargins m = MsgRowStyle::OwnMargins();
    return BubbleMaxWidth() - m.left() - m.right();
}

QSize MsgListItemDelegate::MinimumBubble(const QSize& size, bool own) const
{
    // A bubble is never smaller than its background image. For example, content of 10 by 10
    // against a 40 by 30 image gives 40 by 30.
    return size.expandedTo((own ? ownBubbleImage_ : otherBubbleImage_).size());
}

MsgListItemDelegate::RowGeometry MsgListItemDelegate::Measure(const msg_info& msg, bool own, const QString& sender,
                                                              const QString& systemText, const QSize& thumbnail) const
{
    // Counts real measurements, which cache hits never reach.
    ++measuredCount_;
    // The default QSize is invalid, and it stays so for unknown kinds, for picture-less file types
    // and for upload rows whose file is gone; height -1 marks these.
    RowGeometry g;
    const int viewportWidth = view_ ? view_->viewport()->width() : 0;
    const QRect viewport(0, 0, viewportWidth, view_ ? view_->viewport()->height() : 0);
    const QMargins m = own ? MsgRowStyle::OwnMargins() : MsgRowStyle::OtherMargins();
    int nameHeight = 0;
    if (HasSenderParts(msg.type) && !own) {
        const QRect name = TextBox(9, true, viewport, Qt::AlignLeft | Qt::AlignTop, sender);
        g.nameBox = name.size();
        // The name line takes its box height plus 6 pixels above the bubble.
        nameHeight = Tall(name) + 6;
    }
    const int gap = MsgRowStyle::kRowGap;
    int width = viewportWidth;
    int height = -1;
    switch (msg.type) {
    case 1:
    case 5:
    case -6:
    case -7:
    case -8: {
        MeasureTextBubble(msg, own, g);
        const int buttons = qMax(0, g.buttons.height());
        // Only kind 1 uses the DPI-scaled footer height; the other text kinds below add the
        // unscaled one.
        const int cut = msg.cut ? DpiUtil::Scale(MsgRowStyle::kFooterHeight) : 0;
        if (msg.type == 1 && IsLinkCard(msg)) {
            const QRect title = TextBox(9, true, viewport, Qt::AlignLeft | Qt::AlignTop, FirstLine(msg.content));
            // Link cards take no message document: the height is the title line plus scaled
            // padding, a fixed 50 and the buttons, and the row is at least 150 wide.
            height = nameHeight + m.top() + Tall(title) + DpiUtil::Scale(15) + m.bottom() + 50 + buttons;
            width = qMax(viewportWidth, 150);
            break;
        }
        // Asking for the size makes the document lay itself out if Document has not already done
        // so at this width.
        const int document = int(Document(msg)->document->size().height());
        if (msg.type == 1)
            height = nameHeight + gap + document + m.top() + m.bottom() + cut + buttons;
        else if (msg.type == 5)
            height = nameHeight + document + 22 + gap;
        else
            height = document + 22 + (msg.cut ? MsgRowStyle::kFooterHeight : 0) + gap;
        break;
    }
    case 2:
        if (msg.file.type == 1) {
            MeasureFileCard(msg.file.name, msg.file.size, own, true, g);
            // The two text boxes shrink by one each (the Tall convention) and a fixed 51 covers
            // the footer and spacing.
            height = nameHeight + m.top() + m.bottom() + g.titleBox.height() - 1 + g.sizeBox.height() - 1 + 51;
        } else if (IsPictureFile(msg.file)) {
            g.bubble = thumbnail;
            height = nameHeight + gap + thumbnail.height();
        }
        break;
    case 3:
    case 4: {
        // Invitations are wrapped 75 pixels in from each side and leave lines across the whole
        // viewport, matching the flags SystemBlock chooses.
        const QRect area = msg.type == 3 ? viewport.adjusted(75, 0, -75, 0) : viewport;
        height = Tall(SystemBlock(msg, systemText, area.width())->BoundingRect(area)) + 28;
        break;
    }
    case -1:
    case -2:
    case -9:
        // These kinds show their content as a bold centred line inset 10 pixels from each side,
        // plus 31 for padding.
        height = Tall(TextBox(8, true, viewport.adjusted(10, 0, -10, 0),
                               Qt::AlignHCenter | Qt::AlignTop | Qt::TextWrapAnywhere, msg.content)) + 31;
        break;
    case -3:
    case -10:
        height = 30;
        break;
    case -4: {
        // The content is a local file path; while it is empty or missing the row has no size.
        const QFileInfo local(msg.content);
        if (msg.content.isEmpty() || !local.exists())
            break;
        MeasureFileCard(local.fileName(), quint64(local.size()), true, false, g);
        height = m.top() + g.titleBox.height() - 1 + g.sizeBox.height() - 1 + 19 + m.bottom();
        break;
    }
    case -5: {
        if (msg.content.isEmpty() || !QFileInfo::exists(msg.content))
            break;
        const QPixmap preview = PixPool::GetPreviewPixmap(msg.content);
        // Without a preview the row takes the bubble of the file icon inside its margins.
        if (!preview.isNull()) {
            g.bubble = ThumbnailSize(preview.size());
            height = g.bubble.height() + gap;
        } else {
            g.bubble = QSize(m.left() + fileIcon_.width() + m.right(), m.top() + fileIcon_.height() + m.bottom());
            height = m.top() + m.bottom() + fileIcon_.height() + gap;
        }
        break;
    }
    default:
        break;
    }
    if (height >= 0)
        g.size = QSize(width, height);
    return g;
}

void MsgListItemDelegate::MeasureTextBubble(const msg_info& msg, bool own, RowGeometry& g) const
{
    const QMargins m = own ? MsgRowStyle::OwnMargins() : MsgRowStyle::OtherMargins();
    // This width cap applies to the link card title and, in MeasureButtons, to the labels.
    const int limit = BubbleMaxWidth() - m.left() - m.right();
    const bool linkCard = msg.type == 1 && IsLinkCard(msg);
    QSize content;
    if (linkCard) {
        const QString title = FirstLine(msg.content);
        const QRect row(0, 0, view_ ? view_->viewport()->width() : 0, 0);
        const QRect box = TextBox(9, true, row, Qt::AlignLeft | Qt::AlignTop, title);
        // The title plus icon plus 11 is capped at the limit, then raised to 150. For example, a
        // 300 wide title with a 40 wide icon against a 250 limit gives min(351, 250) = 250, which
        // stays 250.
        content.setWidth(qMax(qMin(Wide(box) + fileIcon_.width() + 11, limit), 150));
        content.setHeight(qMax(fileIcon_.height(), Tall(box)));
        g.title = title;
        // When the title cannot fit beside the icon, it is elided to the room left after margins,
        // icon and 9 pixels.
        if (BubbleMaxWidth() < m.left() + fileIcon_.width() + m.right() + Wide(box) + 10) {
            const int fit = BubbleMaxWidth() - 9 - m.left() - m.right() - fileIcon_.width();
            g.title = Metrics(9, true).elidedText(title, Qt::ElideRight, fit);
        }
        g.titleBox = TextBox(9, true, row, Qt::AlignLeft | Qt::AlignTop, g.title).size();
    } else {
        content = CommonUtil::DocumentNaturalRect(Document(msg)->document.get()).size();
    }
    // Messages being sent or failed show no buttons.
    if (msg.type == 1)
        MeasureButtons(msg, own, g);
    // Buttons sit under the content, so they add their height and can widen the bubble.
    if (g.buttons.width() > 0 && g.buttons.height() > 0) {
        content.setWidth(qMax(content.width(), g.buttons.width()));
        content.rheight() += g.buttons.height();
    }
    QSize bubble = content.grownBy(m);
    // Cut messages and link cards reserve a footer strip under the margins.
    if (msg.cut || linkCard)
        bubble.rheight() += MsgRowStyle::kFooterHeight;
    bubble = MinimumBubble(bubble, own);
    // The notice icon of kind 5 is added after the minimum-size check, so that row is always wider
    // than the bubble image.
    if (msg.type == 5)
        bubble.rwidth() += noticeImage_.width() + 10;
    g.bubble = bubble;
}

void MsgListItemDelegate::MeasureFileCard(const QString& name, quint64 size, bool own, bool withFooter,
                                          RowGeometry& g) const
{
    const QMargins m = own ? MsgRowStyle::OwnMargins() : MsgRowStyle::OtherMargins();
    const QRect area(0, 0, view_ ? view_->viewport()->width() : 0, 0);
    const QRect nameBox = TextBox(9, true, area, Qt::AlignLeft | Qt::AlignTop, name);
    g.title = name;
    g.titleBox = nameBox.size();
    // A name too wide for the bubble is elided, and its box is set to the room that remains.
    if (BubbleMaxWidth() < m.left() + fileIcon_.width() + m.right() + Wide(nameBox) + 10) {
        const int fit = BubbleMaxWidth() - m.left() - m.right() - fileIcon_.width() - 9;
        g.titleBox.setWidth(fit);
        g.title = Metrics(9, true).elidedText(name, Qt::ElideRight, fit);
    }
    g.sizeText = CommonUtil::FormatFileSize(qint64(size));
    g.sizeBox = TextBox(8, false, area, Qt::AlignLeft | Qt::AlignTop, g.sizeText).size();
    int textWidth = qMax(g.titleBox.width() - 1, g.sizeBox.width() - 1);
    if (withFooter)
        textWidth = qMax(textWidth, DpiUtil::Scale(150));
    // For example, margins 10 and 10, icon 40 and text width 120 give 10 + 8 + 40 + 10 + 120 =
    // 188.
    const int width = m.left() + 8 + fileIcon_.width() + m.right() + textWidth;
    // A footer of 33 pixels holds the save buttons; upload cards call without one.
    const int height = m.top() + g.titleBox.height() - 1 + g.sizeBox.height() - 1 + 3 + m.bottom() + (withFooter ? 33 : 0);
    g.bubble = QSize(width, height);
}

void MsgListItemDelegate::MeasureButtons(const msg_info& msg, bool own, RowGeometry& g) const
{
    const QVector<extra_button_info>& buttons = msg.extras.msg_buttons;
    if (buttons.isEmpty())
        return;
    const QMargins m = own ? MsgRowStyle::OwnMargins() : MsgRowStyle::OtherMargins();
    // Labels wrap at the widest text a bubble can hold inside its margins.
    const int limit = BubbleMaxWidth() - m.left() - m.right();
    int widest = 0;
    int total = 0;
    for (const extra_button_info& button : buttons) {
        const std::unique_ptr<QTextDocument> label = ButtonDocument(button, limit);
        const int labelHeight = int(label->size().height());  // lays the label out
        int width = CommonUtil::DocumentNaturalRect(label.get()).width();
        // Link buttons carry the link icon plus 6 pixels before their label.
        if (button.type == QLatin1String("url"))
            width += linkImage_.width() + 6;
        widest = qMax(widest, width);
        // Each button row is at least as tall as the link icon, plus 21. For example, two buttons
        // with 16-pixel labels and a 20-pixel icon give rows of 41 and a total of 82.
        const int rowHeight = qMax(linkImage_.height(), labelHeight) + 21;
        g.buttonRows.append(rowHeight);
        total += rowHeight;
    }
    g.buttons = QSize(widest, total);
}

std::unique_ptr<QTextDocument> MsgListItemDelegate::ButtonDocument(const extra_button_info& button, int width) const
{
    // The caller owns the returned document; labels are cut by BotButtonLabel and have their emoji
    // replaced with images, as when painted.
    auto document = std::make_unique<ResourceTextDocument>();
    CommonUtil::ScaleDocumentFont(document.get());
    document->setDocumentMargin(0);
    document->setTextWidth(width);
    document->setPlainText(BotButtonLabel(button));
    CommonUtil::ReplaceEmojiWithImages(document.get(), MsgRowStyle::kEmojiSize, MsgRowStyle::kEmojiSize);
    return document;
}

QSize MsgListItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Without a widget, and for unknown rows, the size is invalid; an invalid rectangle gets a 20
    // by 20 placeholder.
    if (!option.widget)
        return QSize(-1, -1);
    if (!option.rect.isValid())
        return QSize(20, 20);
    QSize size;
    // An interim size, when allowed, spares a full measure just after a resize.
    if (!InterimSize(index, size)) {
        RowRef row;
        if (!ResolveRow(index, option.rect, row))
            return QSize(-1, -1);
        size = row.geometry.size;
    }
    // The chat window's list shows its room's timeline; the space under the last row keeps it clear
    // of the bot's scroll buttons.
    const MsgListModel* model = Model();
    const bool chatList = model->parent() == view_ || qobject_cast<const RoomTimeline*>(model->parent());
    // Only the last row of a chat list gets the extra space, and only when its height is known.
    if (size.height() >= 0 && view_ && chatList && index.row() == model->rowCount() - 1)
        size.rheight() += view_->BottomSpace();
    return size;
}

bool MsgListItemDelegate::InterimSize(const QModelIndex& index, QSize& size) const
{
    // An interim size is given only for a row that has no measure under the current context but
    // had one before the last resize.
    if (!interimSizes_)
        return false;
    Refresh();
    const MsgListModel* model = Model();
    const msg_info* msg = model ? model->GetMessage(index) : nullptr;
    if (!msg || geometry_.contains(msg))
        return false;
    const auto earlier = earlierSizes_.constFind(msg);
    if (earlier == earlierSizes_.constEnd())
        return false;
    size = earlier.value();
    return true;
}

void MsgListItemDelegate::SetInterimSizes(bool on)
{
    interimSizes_ = on;
    // Turning interim sizes off drops every saved size, so later queries always measure.
    if (!on)
        earlierSizes_.clear();
}

bool MsgListItemDelegate::IsMeasured(const QModelIndex& index) const
{
    Refresh();
    const MsgListModel* model = Model();
    const msg_info* msg = model ? model->GetMessage(index) : nullptr;
    // Upload rows are measured each time they are asked for.
    if (!msg || msg->type == -4 || msg->type == -5)
        return true;
    const auto found = geometry_.constFind(msg);
    // Only the layout fields are compared here, not the sender name or thumbnail that GeometryOf
    // also checks.
    return found != geometry_.constEnd() && SameLayoutInput(found->input, *msg);
}

void MsgListItemDelegate::MeasureRow(const QModelIndex& index) const
{
    RowRef row;
    // Resolving with an empty rectangle only fills the geometry cache; the result is discarded.
    ResolveRow(index, QRect(), row);
}

QSize MsgListItemDelegate::ThumbnailSize(const QSize& size)
{
    // For example, at scale 1 a 1200 by 600 picture fits to 300 by 150. A 1000 by 20 picture
    // scales to 300 by 6, is too thin, and becomes 40 by 40.
    const int limit = DpiUtil::Scale(300);
    QSize fitted = size;
    if (fitted.width() > limit || fitted.height() > limit)
        fitted = size.scaled(limit, limit, Qt::KeepAspectRatio);
    if (fitted.width() < 15 || fitted.height() < 15)
        return QSize(40, 40);
    return fitted;
}

QPixmap MsgListItemDelegate::ScaleThumbnail(const QPixmap& pixmap)
{
    const QSize size = ThumbnailSize(pixmap.size());
    // A null pixmap, or one already at its fitted size, is returned unchanged; otherwise it is
    // stretched to exactly the fitted size.
    if (pixmap.isNull() || size == pixmap.size())
        return pixmap;
    return pixmap.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void MsgListItemDelegate::BuildMessageDocument(QTextDocument* document, const msg_info& msg, int width,
                                               QVector<TagRange>& tagRanges)
{
    if (!document)
        return;
    document->setDocumentMargin(0);
    document->setTextWidth(width);
    // Kind 5 shows the deleted-message text instead of its content; MsgRowDocument fills tagRanges
    // for the caller.
    const QString text = msg.type == 5 ? MsgListModel::DeletedMessageText() : msg.content;
    MsgRowDocument::Build(document, text, msg.cut, MsgRowStyle::kEmojiSize, tagRanges);
}

void MsgListItemDelegate::ApplyHighlight(QTextDocument* document) const
{
    if (!document || highlightText_.isEmpty())
        return;
    QTextCharFormat format;
    // Weight 75 is Qt's bold weight; the highlight is baked into the document when it is built.
    format.setFontWeight(75);
    format.setBackground(MsgRowStyle::HighlightBackground());
    CommonUtil::HighlightWords(document, format, QStringList{highlightText_});
}

const MsgListItemDelegate::MessageDocument* MsgListItemDelegate::Document(const msg_info& msg) const
{
    const int width = DocumentWidth();
    MessageDocument* kept = documents_.object(&msg);
    // A document whose fields are unchanged is kept even at a new width: it is only re-wrapped and
    // laid out again, which is what Refresh relies on after a resize.
    if (kept && SameLayoutInput(kept->input, msg)) {
        if (kept->width != width) {
            kept->document->setTextWidth(width);
            kept->document->size();
            kept->width = width;
        }
        return kept;
    }
    auto* entry = new MessageDocument;
    entry->input = msg;
    entry->width = width;
    entry->document = std::make_unique<ResourceTextDocument>();
    CommonUtil::ScaleDocumentFont(entry->document.get());
    BuildMessageDocument(entry->document.get(), msg, width, entry->ranges);
    ApplyHighlight(entry->document.get());
    entry->document->size();  // laid out once, here
    documents_.insert(&msg, entry);
    return entry;
}

const QTextDocument* MsgListItemDelegate::GetMessageDocument(const QModelIndex& index,
                                                             QVector<TagRange>* tagRanges) const
{
    RowRef row;
    if (!ResolveRow(index, row) || !IsTextKind(row.msg->type) || IsLinkCard(*row.msg))
        return nullptr;
    const MessageDocument* entry = Document(*row.msg);
    if (tagRanges)
        *tagRanges = entry->ranges;
    return entry->document.get();
}

void MsgListItemDelegate::SetHighlightText(const QString& text)
{
    if (text == highlightText_)
        return;
    highlightText_ = text;
    // The highlight lives inside the built documents, so every cache is rebuilt; setting the same
    // text again does nothing.
    ClearCaches();
}

void MsgListItemDelegate::SetReadCounts(const get_messages_status_Ret& status)
{
    readStatus_ = status;
    // The status is kept here and its counts are pushed into the model, where UnreadCountText
    // reads them back.
    if (MsgListModel* model = view_ ? view_->GetModel() : nullptr)
        model->SetReadCounts(readStatus_.counts);
}

QString MsgListItemDelegate::UnreadCountText(const msg_info& msg) const
{
    uint count = 0;
    const MsgListModel* model = Model();
    // Empty when no model is present or it has no count for this message id.
    return model && model->FindReadCount(msg.msg, count) ? QString::number(count) : QString();
}

bool MsgListItemDelegate::IsLinkCard(const msg_info& msg)
{
    // A kind 1 message counts as a link card only when all three spare texts are non-empty.
    return msg.type == 1 && !msg.spare.spare_text1.isEmpty() && !msg.spare.spare_text2.isEmpty() &&
           !msg.spare.spare_text3.isEmpty();
}

QString MsgListItemDelegate::BotButtonLabel(const extra_button_info& button)
{
    // Labels longer than the limit are cut to it, with "..." appended.
    if (button.button_text.size() <= MsgRowStyle::kMaxButtonLabel)
        return button.button_text;
    return button.button_text.left(MsgRowStyle::kMaxButtonLabel) + QStringLiteral("...");
}

QStringList MsgListItemDelegate::BubbleFooterTexts(const msg_info& msg)
{
    // The checks run in order: a cut text bubble offers the full view; only kind 2 rows with file
    // type 1 go on to the file states; then the two states checked by FileCardIcon; and finally
    // the save buttons, with the cloud button only when the edition enables a personal cloud.
    if (msg.cut && IsTextKind(msg.type) && msg.type != 5 && !IsLinkCard(msg))
        return {tr("AllView")};
    if (msg.type != 2 || msg.file.type != 1)
        return {};
    if (msg.file.owner == kAllOnesId)
        return {tr("The file has been deleted.")};
    if (msg.file.id == QLatin1String("AA"))
        return {tr("Files that have expired periods")};
    const EditionConfig* edition = EditionConfig::GetInstance();
    if (edition && edition->personalCloud_)
        return {tr("Save to pc"), tr("Save to cloud")};
    return {tr("Save to pc")};
}

QPixmap MsgListItemDelegate::FileCardIcon(const msg_info& msg) const
{
    // The error icon appears only on one's own cards, under the same two file conditions that give
    // a state footer above.
    const bool own = msg.user == OrgSession::GetInstance()->GetMyUserIndex();
    const bool gone = msg.file.owner == kAllOnesId || msg.file.id == QLatin1String("AA");
    return own && gone ? fileErrorIcon_ : fileIcon_;
}

QColor MsgListItemDelegate::TextButtonColor() const
{
    // Buttons look active only in a chat window, where bot buttons can send.
    return view_ && view_->InChatWindow() ? MsgRowStyle::ActiveButtonColor() : MsgRowStyle::InactiveButtonColor();
}
