/*
 * Measures and paints the rows of a FeedListView, reading FeedRow records through the view's
 * FeedListModel. Layout computes every piece of a post card from the card rect and the row. At
 * Measure depth it stops after the body, "more", media and files, which is all PostHeight and
 * TagRangesAt need; paint and the public *Rect queries use All depth. sizeHint caches a post's
 * height on its row for each viewport width, while header, footer and guide kinds get fixed
 * heights or the guide widget's height. Pictures and fonts are loaded once in the constructor, and
 * the default cover is loaded on first use.
 */
#include "feed/list/FeedListItemDelegate.h"

#include "api/TeamRecords.h"
#include "api/UserRecords.h"
#include "app/CommonUtilFormat.h"
#include "app/CommonUtilMarkup.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilText.h"
#include "app/DpiUtil.h"
#include "app/FontHelper.h"
#include "events/AlertStore.h"
#include "feed/list/FeedListGuideItemWidget.h"
#include "feed/list/FeedListModel.h"
#include "feed/list/FeedListView.h"
#include "feed/list/FeedPreview.h"
#include "feed/list/FeedStyle.h"
#include "org/TeamPool.h"

#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QPainter>
#include <QtGui/QTextDocument>
#include <QtGui/QTextFrame>

#include <QtCore/QtMath>

using namespace FeedStyle;

namespace {

const QString kImages = QStringLiteral(":/Holvik/image/");

QPixmap Picture(const char* name, const QRect& part = QRect())
{
    const QString path = kImages + QLatin1String(name);
    // A null part (the default) loads the whole picture; any other part cuts that rect out of the
    // sprite.
    return part.isNull() ? CommonUtil::LoadScaledPixmap(path) : CommonUtil::LoadScaledPixmapRect(path, part);
}

QFont MakeFont(QWidget* widget, int size, bool bold)
{
    // A delegate whose parent is not a widget gets default fonts.
    if (!widget)
        return QFont();
    return FontHelper(widget).SetPointSize(size, true).SetBold(bold).Font();
}

// From top to bottom, as QRect measures it.
int Span(const QRect& rect)
{
    // One less than height(), because QRect's bottom is top + height - 1; for example, top 10 and
    // height 30 give bottom 39 and a span of 29.
    return rect.bottom() - rect.top();
}

}  // namespace

// The rects and elided texts of one card. A piece the row does not have keeps a null QRect.
struct FeedListItemDelegate::Parts
{
    QRect photo, name, department, group, team, time, body, more, images, files;
    QRect watch, push, del, like, reply, number;
    QString nameText, departmentText, teamText, timeText;
};

FeedListItemDelegate::FeedListItemDelegate(QObject* parent) : QStyledItemDelegate(parent), cropped_(kCroppedCells)
{
    QWidget* widget = qobject_cast<QWidget*>(parent);
    f8_ = MakeFont(widget, 8, false);
    f9_ = MakeFont(widget, 9, false);
    f9b_ = MakeFont(widget, 9, true);
    f10b_ = MakeFont(widget, 10, true);
    f13b_ = MakeFont(widget, 13, true);
    const int loadingMax = DpiUtil::Scale(kLoadingMax);
    // The loading picture is scaled down to fit a square of the scaled kLoadingMax, while the
    // other pictures are kept at their loaded size.
    loading_ = CommonUtil::ScaleDownPixmap(Picture("loading.png"), QSize(loadingMax, loadingMax));
    noImage_ = Picture("img_none.png");
    profile_ = Picture("img_profile.png");
    decoration_ = Picture("bg_team_cover.png");
    fileIcon_ = Picture("icon_file.png");
    pushMark_ = Picture("btn_alarm.png", PushMarkPart());
    arrow_ = Picture("img_arrow.png");
    unwatched_ = Picture("btn_watch.png", UnwatchedPart());
    watched_ = Picture("btn_watch.png", WatchedPart());
    like_ = Picture("btn_feed.png", LikePart());
    liked_ = Picture("btn_feed.png", LikedPart());
    reply_ = Picture("btn_feed.png", ReplyPart());
    number_ = Picture("btn_feed.png", NumberPart());
    // The cover buttons come in two states indexed by hover (0 or 1); the favorite star comes in
    // three.
    for (int hover = 0; hover < 2; ++hover) {
        config_[hover] = Picture("btn_cover.png", ConfigPart(hover));
        members_[hover] = Picture("btn_cover.png", MembersPart(hover));
        invite_[hover] = Picture("btn_cover.png", InvitePart(hover));
        files_[hover] = Picture("btn_cover.png", FilesPart(hover));
    }
    for (int state = 0; state < 3; ++state)
        favorite_[state] = Picture("btn_cover_fav.png", FavoritePart(state));
    labelGray_ = Picture("team_label_gray.png");
    labelWhite_ = Picture("team_label_white.png");
}

const QPixmap& FeedListItemDelegate::DefaultCover() const
{
    // The largest picture of the list, scaled smoothly: made when a group's card first needs it,
    // not while the session's feed tab is being built.
    if (cover_.isNull())
        cover_ = Picture("cover_01.png");
    return cover_;
}

FeedListItemDelegate::~FeedListItemDelegate() = default;

FeedListView* FeedListItemDelegate::View() const
{
    // Null when the delegate's parent is not a FeedListView; every lookup below copes with that.
    return qobject_cast<FeedListView*>(parent());
}

FeedListModel* FeedListItemDelegate::Model() const
{
    FeedListView* view = View();
    return view ? qobject_cast<FeedListModel*>(view->model()) : nullptr;
}

FeedRow* FeedListItemDelegate::RowOf(const QModelIndex& index) const
{
    const FeedListModel* model = Model();
    // Only indexes of this view's own model are resolved; an index from any other model gives
    // null.
    return model && index.model() == model ? model->GetRow(index) : nullptr;
}

const user_info* FeedListItemDelegate::Author(const FeedRow& row)
{
    const user_info* author = TeamPool::GetUser(row.team, row.user, 0);
    // Falls back to the pool's unknown user, so a post by an unlisted author still gets a name
    // line.
    return author ? author : TeamPool::GetUnknownUser();
}

QRect FeedListItemDelegate::CardRect(const QModelIndex& index) const
{
    FeedListView* view = View();
    const FeedListModel* model = Model();
    if (!view || !model || !index.isValid())
        return QRect();
    QRect card = view->visualRect(index);
    const int last = model->rowCount() - 1;
    // The card sits inside its row: kCardSide in from each side and kCardInner from top and
    // bottom. The first row uses kCardOuter at its top instead, and the last row does the same at
    // its bottom once the model is at its end; for example, with a row top of 0, an inner gap of 5
    // and an outer gap of 10, the first card's top is 0 + 5 - 5 + 10 = 10.
    card.adjust(kCardSide, kCardInner, -kCardSide, -kCardInner);
    if (index.row() == 0)
        card.setTop(card.top() - kCardInner + kCardOuter);
    else if (index.row() == last && model->IsAtEnd())
        card.setBottom(card.bottom() + kCardInner - kCardOuter);
    return card;
}

FeedListItemDelegate::Parts FeedListItemDelegate::Layout(const QRect& card, const FeedRow& row, Depth depth) const
{
    Parts parts;
    parts.photo = QRect(card.left() + 10, card.top() + 10, DpiUtil::Scale(kPhotoSize), DpiUtil::Scale(kPhotoSize));
    const QRect nameBox(QPoint(parts.photo.right() + 10, card.top() + 11),
                        QSize(card.right() - parts.photo.right() - 9, parts.photo.height()));

    // The body: the row's document at the card's width.
    const int bodyLeft = nameBox.left();
    const int bodyTop = parts.photo.bottom() + 20;
    if (QTextDocument* document = row.document) {
        // The body runs from the name column to 20 px before the card's right edge, both ends
        // included, hence +1. The width is set only when it changes, because setting it forces the
        // document to lay out again.
        const qreal width = (card.right() - 20) - bodyLeft + 1;
        if (document->textWidth() != width)
            document->setTextWidth(width);
        const QRectF frame = document->documentLayout()->frameBoundingRect(document->rootFrame());
        parts.body = QRect(bodyLeft, bodyTop, qCeil(frame.width()), qCeil(frame.height()));
    } else {
        // A row without a document gets a body of zero height, so the pieces below start right
        // under the photo.
        parts.body = QRect(bodyLeft, bodyTop, qMax(0, card.right() - 20 - bodyLeft + 1), 0);
    }
    if (row.cut) {
        // The "MoreView" link goes 10 px under the body, in a box as tall as the body.
        const QRect box(QPoint(parts.body.left(), parts.body.bottom() + 10),
                        QPoint(parts.body.right(), parts.body.bottom() + Span(parts.body) + 10));
        parts.more = CommonUtil::TextBoundingRectWithFont(f9b_, box, kLeftTop, tr("MoreView"));
    }
    if (row.hasMedia) {
        // The media strip sits under "MoreView" when the text is cut, otherwise 5 px under the
        // body, and is one scaled media cell tall.
        const int top = row.cut ? parts.more.bottom() + 10 : parts.body.bottom() + 5;
        parts.images = QRect(QPoint(parts.body.left(), top), QPoint(card.right() - 20, top + DpiUtil::Scale(kMediaCell) - 1));
    }
    // base ends up as the lowest piece so far (body, then "MoreView", then media), and the files
    // strip hangs 13 px below it.
    QRect base = parts.body;
    if (row.cut)
        base = parts.more;
    if (row.hasMedia)
        base = parts.images;
    if (row.filecount > 0)
        parts.files = QRect(QPoint(base.left(), base.bottom() + 13), QPoint(card.right() - 20, base.bottom() + 52));
    // Nothing below changes the height, so measuring ends here.
    if (depth == Depth::Measure)
        return parts;

    // The marks at the top right first: the author line ends before them.
    const QPixmap& watch = row.watch ? watched_ : unwatched_;
    parts.watch = QRect(card.right() - watch.width() - 10, card.top() + 10, watch.width(), watch.height());
    if (row.push)
        parts.push = QRect(parts.watch.left() - pushMark_.width() - 10, card.top() + 10, pushMark_.width(), pushMark_.height());
    // "Delete Post" appears only when deletion is offered and the row is removable; it is
    // right-aligned 11 px left of the push mark, or of the watch mark when there is no push mark.
    if (deleteOffered_ && row.removable) {
        QRect del = CommonUtil::TextBoundingRect(9, false, card, kCentred, tr("Delete Post")).adjusted(-1, -1, 1, 1);
        del.moveRight((row.push ? parts.push : parts.watch).left() - 11);
        del.moveTop(card.top() + 10);
        parts.del = del;
    }
    // The author line ends 10 px before the leftmost top-right mark.
    const int lineRight = (parts.del.isValid() ? parts.del : row.push ? parts.push : parts.watch).left() - 10;

    // Long names and departments are shortened with "…" in the space left, the name first.
    const user_info* author = Author(row);
    const int nameRoom = qMax(0, lineRight - nameBox.left());
    parts.nameText = CommonUtil::ElideTextWithFont(f10b_, author ? author->name : QString(), Qt::ElideRight, nameRoom);
    // A blank space is used when the author has no department name, so a department rect is still
    // measured.
    const QString department = author && !author->department.name.isEmpty() ? author->department.name : QStringLiteral(" ");
    parts.name = CommonUtil::TextBoundingRectWithFont(f10b_, nameBox, kLeftTop, parts.nameText);
    const int departmentRoom = qMax(0, lineRight - (parts.name.right() + 6));
    parts.departmentText = CommonUtil::ElideTextWithFont(f8_, department, Qt::ElideRight, departmentRoom);
    if (parts.departmentText.isEmpty())
        parts.departmentText = QStringLiteral(" ");
    parts.department = CommonUtil::TextBoundingRectWithFont(
        f8_, QRect(QPoint(parts.name.right() + 6, parts.name.top()), QPoint(card.right(), parts.name.bottom())),
        kLeftMiddle, parts.departmentText);
    if (!row.groupname.isEmpty()) {
        const QRect& from = parts.department.isValid() ? parts.department : parts.name;
        // The group name starts after the department and ends at whichever is further left: 75 px
        // before the card's right edge with a push mark (50 px without), or the arrow's room
        // before lineRight. For example, with a card right edge of 500 and a push mark, the name
        // ends at 425 at the latest.
        const QRect box(QPoint(from.right(), parts.name.top()),
                        QPoint(qMin(card.right() - (row.push ? 75 : 50), lineRight - arrow_.width() - 10),
                               parts.name.top() + from.height() - 1));
        const QString shown = CommonUtil::ElideTextWithFont(f10b_, row.groupname, Qt::ElideRight, qMax(0, box.width()));
        parts.group = CommonUtil::TextBoundingRectWithFont(f10b_, box, kLeftTop, shown);
        // The rect is widened by the arrow and its gap, so hovering and clicking cover the arrow
        // as well.
        parts.group.setRight(parts.group.right() + arrow_.width() + 10);
    } else {
        // Without a group name the group rect is the department rect.
        parts.group = parts.department;
    }
    parts.timeText = CommonUtil::FormatRelativeTime(uint(row.created));
    const int timeWidth = CommonUtil::TextBoundingRectWithFont(f8_, card, kLeftTop, parts.timeText).width();
    const int lineTop = parts.name.bottom() + 8;
    // A team label is laid out only when the pool knows the team; its box stops 25 px plus the
    // time's width before the card's right edge, so the time always fits after it.
    if (const team_info* team = TeamPool::GetTeam(row.team)) {
        const QRect box(QPoint(parts.name.left() + 6, lineTop),
                        QPoint(card.right() - 25 - timeWidth, lineTop + parts.name.height() - 1));
        parts.teamText = CommonUtil::ElideTextWithFont(f8_, team->name, Qt::ElideRight, box.width());
        parts.team = CommonUtil::TextBoundingRectWithFont(f8_, box, kLeftTop, parts.teamText);
    }
    // Without a team label the time takes the label's place.
    const int timeLeft = parts.team.isValid() ? parts.team.right() + 15 : parts.name.left();
    parts.time = CommonUtil::TextBoundingRectWithFont(
        f8_, QRect(QPoint(timeLeft, lineTop), QPoint(card.right() - 10, lineTop + parts.name.height() - 1)), kLeftTop,
        parts.timeText);

    // The counters line under the lowest part above it (the media strip included, so that the
    // counters never cover the thumbnails).
    if (row.filecount > 0)
        base = parts.files;
    // The counters sit 20 px under base, with a 20 px gap between like, reply and number; the like
    // icon shows the liked state.
    parts.like = CounterRect(base.left(), base.bottom() + 20, row.liked ? liked_ : like_,
                             QStringLiteral("%1 %2").arg(tr("like")).arg(row.likecount), f9b_);
    parts.reply = CounterRect(parts.like.right() + 20, parts.like.top(), reply_,
                              QStringLiteral("%1 %2").arg(tr("reply")).arg(row.replycount), f9b_);
    // A row with feed 0 has no number counter.
    if (row.feed != 0)
        parts.number = CounterRect(parts.reply.right() + 20, parts.reply.top(), number_,
                                   QStringLiteral("#%1").arg(row.feed), f9_);
    return parts;
}

QRect FeedListItemDelegate::CounterRect(int left, int top, const QPixmap& icon, const QString& text,
                                        const QFont& font) const
{
    // The text is measured in a very wide box so that it never wraps; the counter is the icon, 8
    // px, then the text. For example, a 16 px icon and 40 px of text give a 64 px wide counter.
    const int textWidth = CommonUtil::TextBoundingRectWithFont(font, QRect(0, 0, 10000, 100), kLeftMiddle, text).width();
    return QRect(left, top, icon.width() + 8 + textWidth, icon.height());
}

QRect FeedListItemDelegate::PartOf(const QRect& card, const QModelIndex& index, QRect Parts::*part) const
{
    const FeedRow* row = RowOf(index);
    // Rows that are not posts, and invalid cards, give a null rect. Every query runs a full
    // layout.
    if (!row || !card.isValid() || !FeedListView::IsPostKind(row->kind))
        return QRect();
    return Layout(card, *row, Depth::All).*part;
}

QRect FeedListItemDelegate::PhotoRect(const QRect& card, const QModelIndex& index) const
{
    return PartOf(card, index, &Parts::photo);
}

QRect FeedListItemDelegate::NameRect(const QRect& card, const QModelIndex& index) const
{
    return PartOf(card, index, &Parts::name);
}

QRect FeedListItemDelegate::DepartmentRect(const QRect& card, const QModelIndex& index) const
{
    return PartOf(card, index, &Parts::department);
}

QRect FeedListItemDelegate::GroupNameRect(const QRect& card, const QModelIndex& index) const
{
    return PartOf(card, index, &Parts::group);
}

QRect FeedListItemDelegate::TeamLabelRect(const QRect& card, const QModelIndex& index) const
{
    return PartOf(card, index, &Parts::team);
}

QRect FeedListItemDelegate::TimeRect(const QRect& card, const QModelIndex& index) const
{
    return PartOf(card, index, &Parts::time);
}

QRect FeedListItemDelegate::BodyRect(const QRect& card, const QModelIndex& index) const
{
    return PartOf(card, index, &Parts::body);
}

QRect FeedListItemDelegate::MoreRect(const QRect& card, const QModelIndex& index) const
{
    return PartOf(card, index, &Parts::more);
}

QRect FeedListItemDelegate::ImagesRect(const QRect& card, const QModelIndex& index) const
{
    return PartOf(card, index, &Parts::images);
}

QRect FeedListItemDelegate::FilesRect(const QRect& card, const QModelIndex& index) const
{
    return PartOf(card, index, &Parts::files);
}

QRect FeedListItemDelegate::WatchRect(const QRect& card, const QModelIndex& index) const
{
    return PartOf(card, index, &Parts::watch);
}

QRect FeedListItemDelegate::PushMarkRect(const QRect& card, const QModelIndex& index) const
{
    return PartOf(card, index, &Parts::push);
}

QRect FeedListItemDelegate::DeleteRect(const QRect& card, const QModelIndex& index) const
{
    return PartOf(card, index, &Parts::del);
}

QRect FeedListItemDelegate::LikeRect(const QRect& card, const QModelIndex& index) const
{
    return PartOf(card, index, &Parts::like);
}

QRect FeedListItemDelegate::ReplyRect(const QRect& card, const QModelIndex& index) const
{
    return PartOf(card, index, &Parts::reply);
}

QRect FeedListItemDelegate::NumberRect(const QRect& card, const QModelIndex& index) const
{
    return PartOf(card, index, &Parts::number);
}

QVector<TagRange> FeedListItemDelegate::TagRangesAt(const QRect& card, const QModelIndex& index) const
{
    const FeedRow* row = RowOf(index);
    if (!row || !row->document || !card.isValid() || !FeedListView::IsPostKind(row->kind))
        return {};
    // Measure depth is enough here because only the body's position is needed.
    const QRect body = Layout(card, *row, Depth::Measure).body;
    // The ranges are copied; their rects are rebuilt in document coordinates and then moved to the
    // body's top-left corner on the card.
    QVector<TagRange> ranges = row->tagRanges;
    for (TagRange& range : ranges) {
        range.rects.clear();
        CommonUtil::TextRangeRects(row->document, range.start, range.end, range.rects);
        for (QRect& rect : range.rects)
            rect.translate(body.topLeft());
    }
    return ranges;
}

bool FeedListItemDelegate::IsHidden(const FeedRow& row) const
{
    const FeedListView* view = View();
    // Hiding happens only when the view hides muted rows; watched and pushed rows are always
    // shown.
    if (!view || !view->HidesMutedRows() || row.watch || row.push)
        return false;
    const FeedGroupAlert* alert = AlertStore::GetInstance()->FindFeedGroupAlert(row.feedgroup);
    // A row is hidden only when its group has an alert record with feed alerts off; a group
    // without a record stays visible.
    return alert && !alert->alertfeed;
}

int FeedListItemDelegate::PostHeight(const FeedRow& row, int viewportWidth, int rowNumber, int rowCount) const
{
    const bool atEnd = Model() && Model()->IsAtEnd();
    const int top = rowNumber == 0 ? kCardOuter : kCardInner;
    // The card is built the way CardRect builds it, but on a row of kMeasureRowHeight, because the
    // real height is not known yet; only the widths affect the result. The rowNumber != 0 test
    // matches CardRect, where the first row never gets the end-of-list bottom.
    const int bottom = kMeasureRowHeight - 1 - (rowNumber != 0 && rowNumber == rowCount - 1 && atEnd ? kCardOuter : kCardInner);
    const QRect card(QPoint(kCardSide, top), QPoint(viewportWidth - 1 - kCardSide, bottom));
    const Parts parts = Layout(card, row, Depth::Measure);
    // Fixed pieces first (body, photo, the fixed extra and the like icon's height), then each
    // optional piece's span plus its gap.
    int height = Span(parts.body) + Span(parts.photo) + kPostExtra + like_.height();
    if (row.cut)
        height += Span(parts.more) + 11;
    if (row.hasMedia)
        height += Span(parts.images) + 11;
    if (row.filecount > 0)
        height += Span(parts.files) + 14;
    return height;
}

QSize FeedListItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // An invalid option rect gets a token 20×20 size.
    if (!option.rect.isValid())
        return QSize(20, 20);
    FeedRow* row = RowOf(index);
    FeedListView* view = View();
    if (!option.widget || !index.isValid() || !row || !view)
        return QSize(-1, -1);
    if (IsHidden(*row))
        return QSize(0, 0);
    const int width = option.rect.width();
    switch (row->kind) {
    case 4:
    case 5:
    case 6:
        return QSize(width, DpiUtil::Scale(kHeaderCardHeight));
    case 2:
        return QSize(width, DpiUtil::Scale(kFooterHeight));
    case 3:
        // Until the guide widget is installed, the row takes the default guide height; after that
        // it follows the widget's current height.
        if (auto* guide = qobject_cast<FeedListGuideItemWidget*>(view->indexWidget(index)))
            return QSize(width, guide->height());
        return QSize(width, DpiUtil::Scale(kGuideHeight));
    default:
        break;
    }
    const int viewportWidth = view->viewport()->width();
    // The cached height is recomputed when the viewport width changes or when the cached value is
    // negative.
    if (row->measuredWidth != viewportWidth || row->measuredHeight < 0) {
        row->measuredHeight = PostHeight(*row, viewportWidth, index.row(), index.model()->rowCount());
        row->measuredWidth = viewportWidth;
    }
    return QSize(width, row->measuredHeight);
}

void FeedListItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // painting_ stops nested paint calls; Guard clears it on every return path below.
    if (painting_)
        return;
    struct Guard
    {
        bool& flag;
        explicit Guard(bool& f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
    } guard(painting_);
    FeedListView* view = View();
    FeedRow* row = RowOf(index);
    if (!option.rect.isValid() || !option.widget || !index.isValid() || !view || !row)
        return;
    const QRect rect = DpiUtil::MapRect(view, option.rect).toRect();
    switch (row->kind) {
    case 4:
        PaintUserHeaderCard(painter, rect, option, index);
        return;
    case 5:
        PaintGroupHeaderCard(painter, rect, option, index);
        return;
    case 6:
        PaintTeamHeaderCard(painter, rect, option, index);
        return;
    case 2:
        PaintFooterRow(painter, rect, option, index);
        return;
    case 3:
        return;
    default:
        break;
    }
    const FeedListModel* model = Model();
    // The same card rule as CardRect, applied to the mapped paint rect.
    QRect card = rect.adjusted(kCardSide, kCardInner, -kCardSide, -kCardInner);
    if (index.row() == 0)
        card.setTop(rect.top() + kCardOuter);
    else if (index.row() == model->rowCount() - 1 && model->IsAtEnd())
        card.setBottom(rect.bottom() - kCardOuter);
    // A selected card is filled in the border colour and then refilled 1 px inside, which leaves a
    // 1 px frame.
    if (option.state & QStyle::State_Selected) {
        painter->fillRect(card, SelectedBorderColor());
        painter->fillRect(card.adjusted(1, 1, -1, -1), CardColor());
    } else {
        painter->fillRect(card, CardColor());
    }
    const Parts parts = Layout(card, *row, Depth::All);
    const bool hover = option.state & QStyle::State_MouseOver;
    PaintPhoto(painter, parts.photo, index);
    PaintName(painter, parts.name, index, parts.nameText, hover);
    PaintDepartment(painter, parts.department, index, parts.departmentText);
    PaintGroupName(painter, parts.group, index, hover);
    PaintTeamLabel(painter, parts.team, index, hover);
    PaintTime(painter, parts.time, index);
    PaintBody(painter, parts.body, index);
    if (row->cut)
        PaintMore(painter, parts.more, index);
    if (row->hasMedia)
        PaintImages(painter, parts.images, index);
    if (row->filecount > 0)
        PaintFiles(painter, parts.files, index);
    // Push-mark, delete and number rects are null when the row lacks them; they are passed on all
    // the same.
    PaintWatch(painter, parts.watch, index);
    PaintPushMark(painter, parts.push, index);
    PaintDelete(painter, parts.del, index);
    PaintLike(painter, parts.like, index, hover);
    PaintReply(painter, parts.reply, index, hover);
    PaintNumber(painter, parts.number, index, hover);
}

QPoint FeedListItemDelegate::HoverPos() const
{
    const FeedListView* view = View();
    return view ? view->HoverPos() : QPoint(-1, -1);
}

bool FeedListItemDelegate::UnderPointer(const QRect& rect) const
{
    // A null rect is never under the pointer. Without a view, the hover position is (-1,-1).
    return rect.isValid() && rect.contains(HoverPos());
}

void FeedListItemDelegate::Wash(QPainter* painter, const QRect& rect) const
{
    painter->fillRect(rect, HoverWash());
}

bool FeedListItemDelegate::MakePreviewText(const QString& content, int type, QString& out)
{
    return FeedPreview::Cut(content, type, out);
}
