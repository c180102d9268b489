/*
 * Paints the feed-group list rows and measures their heights. The constructor loads every fixed
 * pixmap once, taking the star and triangle icons from parts of sprite sheets; the default cover
 * loads on first use. paint finds the row's FeedGroupListItem through ItemOf and passes it to
 * PaintHeader, to the placeholder text or to PaintGroup. Every part rectangle is computed from the
 * row rectangle alone, so the list can reuse the same rectangles as hit areas. The selected team
 * and group stored here decide which names are drawn in the selection colour.
 */
#include "feed/groups/FeedGroupListItemDelegate.h"

#include "app/CommonUtilEmoji.h"
#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilText.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "app/FontHelper.h"
#include "feed/groups/FeedGroupListItem.h"
#include "feed/groups/FeedGroupListWidget.h"
#include "feed/groups/FeedGroupStyle.h"
#include "image/PixPool.h"
#include "org/TeamPool.h"

#include <QtGui/QCursor>
#include <QtGui/QPainter>

using namespace FeedGroupStyle;

namespace {

// Loads only the given region of the sprite sheet, scaled by the shared loader.
QPixmap Part(const QString& path, const QRect& part)
{
    return CommonUtil::LoadScaledPixmap(path, part.x(), part.y(), part.width(), part.height());
}

bool Inverted(const QRect& row)
{
    // A default QRect() has left 0 and right -1, so it counts as inverted and every rectangle
    // getter returns a null rectangle for it.
    return row.right() < row.left() || row.bottom() < row.top();
}

// A rectangle of height h centred on the row's middle line, from `left`, `width` wide.
QRect Centred(const QRect& row, int left, int width, int height)
{
    // For a row from top 10 to bottom 49 with height 16: the middle line is 29, top is 29 - 7 =
    // 22, and the rectangle covers rows 22 to 37.
    const int top = (row.top() + row.bottom()) / 2 - (height - 1) / 2;
    // Inclusive corners make the rectangle exactly width by height.
    return QRect(QPoint(left, top), QPoint(left + width - 1, top + height - 1));
}

}  // namespace

FeedGroupListItemDelegate::FeedGroupListItemDelegate(QListWidget* list) : QStyledItemDelegate(list)
{
    const QString stars = QStringLiteral(":/Holvik/image/btn_fav_list_on_off.png");
    starOnPixmap_ = Part(stars, StarOnPart());
    starOffPixmap_ = Part(stars, StarOffPart());
    const QString triangles = QStringLiteral(":/Holvik/image/icon_open_close.png");
    expandedPixmap_ = Part(triangles, ExpandedPart());
    collapsedPixmap_ = Part(triangles, CollapsedPart());
    teamLabelPixmap_ = CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/team_label_gray.png"));
    teamArrowPixmap_ = CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/btn_arrow_right.png"));
    // Read as the program's PNG: a picture named to QPixmap is first offered to every image-format
    // plugin, which loads them all in the middle of the sign-in.
    const QPixmap dot = CommonUtil::LoadResourcePixmap(QStringLiteral(":/Holvik/image/bg_noti.png"));
    // If the dot failed to load, newDotPixmap_ stays null and paint draws no dot.
    if (!dot.isNull())
        newDotPixmap_ = dot.scaled(DpiUtil::Scale(kDotSize), DpiUtil::Scale(kDotSize), Qt::KeepAspectRatioByExpanding,
                                   Qt::SmoothTransformation);
}

const QPixmap& FeedGroupListItemDelegate::DefaultCover() const
{
    // The largest picture of the list, scaled smoothly: made when a row first needs it, not while
    // the session's feed tab is being built.
    if (defaultCoverPixmap_.isNull())
        defaultCoverPixmap_ = CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/cover_01.png"));
    return defaultCoverPixmap_;
}

void FeedGroupListItemDelegate::SetSelection(quint64 team, quint64 feedGroup)
{
    selectedTeam_ = team;
    selectedGroup_ = feedGroup;
}

void FeedGroupListItemDelegate::GetSelection(quint64* team, quint64* feedGroup) const
{
    // Either pointer may be null, and only the non-null ones are filled; SelectedTeam and
    // SelectedFeedGroup each pass one null.
    if (team)
        *team = selectedTeam_;
    if (feedGroup)
        *feedGroup = selectedGroup_;
}

bool FeedGroupListItemDelegate::IsGroupRowKind(int kind)
{
    // The same set of kinds as FeedGroupListItem::IsGroup, usable when only the kind is known.
    return kind == FeedGroupListItem::kGroupRow || kind == FeedGroupListItem::kFavoriteRow ||
           kind == FeedGroupListItem::kFixedRow;
}

QRect FeedGroupListItemDelegate::GetExpandIconRect(const QRect& row) const
{
    if (Inverted(row))
        return QRect();
    // The triangle sits kEdge from the row's left edge, centred vertically at the pixmap's own
    // size.
    return Centred(row, row.left() + kEdge, expandedPixmap_.width(), expandedPixmap_.height());
}

QRect FeedGroupListItemDelegate::GetStarRect(const QRect& row) const
{
    if (Inverted(row))
        return QRect();
    // The star's left edge is kStarFromRight from the row's right edge; its size comes from the
    // off pixmap.
    return Centred(row, row.right() - kStarFromRight, starOffPixmap_.width(), starOffPixmap_.height());
}

QRect FeedGroupListItemDelegate::GetTeamArrowRect(const QRect& row) const
{
    if (Inverted(row))
        return QRect();
    // The arrow's right edge ends at row.right() - kEdge - 1, with the arrow centred vertically.
    return Centred(row, row.right() - teamArrowPixmap_.width() - kEdge, teamArrowPixmap_.width(),
                   teamArrowPixmap_.height());
}

QRect FeedGroupListItemDelegate::GetEditOrderRect(const QRect& row) const
{
    if (Inverted(row))
        return QRect();
    // The text is measured in bold at kEditOrderPointSize, the same way PaintHeader draws it.
    const QRect text = CommonUtil::TextBoundingRect(kEditOrderPointSize, true, row, Qt::AlignCenter, tr("Edit order"));
    const int right = row.right() - kEditOrderFromRight;
    // The right edge lands exactly on row.right() - kEditOrderFromRight: with that edge at 280 and
    // a text width of 60, the rectangle spans 221 to 280.
    return Centred(row, right - text.width() + 1, text.width(), text.height());
}

QRect FeedGroupListItemDelegate::GetCoverRect(const QRect& row) const
{
    if (Inverted(row))
        return QRect();
    const int size = DpiUtil::Scale(kCoverSize);
    // The cover is not centred: its top is kEdge above the row's middle line, and its side is the
    // DPI-scaled kCoverSize.
    return QRect(row.left() + kEdge, (row.top() + row.bottom()) / 2 - kEdge, size, size);
}

QSize FeedGroupListItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const FeedGroupListWidget* list = nullptr;
    const FeedGroupListItem* item = ItemOf(option, index, &list);
    // (-1, -1) is returned when the row is not a FeedGroupListItem inside a FeedGroupListWidget.
    if (!item)
        return QSize(-1, -1);
    int height = 0;
    switch (item->Kind()) {
    case FeedGroupListItem::kEmptyTeamRow:
    case FeedGroupListItem::kGroupRow:
    case FeedGroupListItem::kFavoriteRow:
        height = DpiUtil::Scale(kRowHeight);
        break;
    case FeedGroupListItem::kTeamHeader:
    case FeedGroupListItem::kFavoritesHeader:
    case FeedGroupListItem::kFixedHeader:
    // Fixed-group rows take the header height, while own and favourite group rows take the row
    // height.
    case FeedGroupListItem::kFixedRow:
        height = DpiUtil::Scale(kHeaderHeight);
        break;
    // Unknown kinds get height 0 and so take no space.
    default:
        break;
    }
    // Rows span the viewport width less one pixel; the list's resizeEvent lays the items out again
    // so this width is read anew.
    return QSize(list->viewport()->width() - 1, height);
}

const FeedGroupListItem* FeedGroupListItemDelegate::ItemOf(const QStyleOptionViewItem& option, const QModelIndex& index,
                                                           const FeedGroupListWidget** list) const
{
    if (!option.widget || !index.isValid() || !index.model())
        return nullptr;
    *list = qobject_cast<const FeedGroupListWidget*>(option.widget);
    if (!*list)
        return nullptr;
    // dynamic_cast gives null for an item of another class. *list is already set by then, and
    // callers use it only when an item comes back.
    return dynamic_cast<const FeedGroupListItem*>((*list)->item(index.row()));
}

void FeedGroupListItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const
{
    const FeedGroupListWidget* list = nullptr;
    const FeedGroupListItem* item = ItemOf(option, index, &list);
    if (!item)
        return;
    const QRect row = DpiUtil::MapRect(const_cast<QWidget*>(option.widget), option.rect).toRect();
    const bool hovered = option.state & QStyle::State_MouseOver;
    // save and restore enclose the whole row, so pens set by the painters do not carry over to the
    // next row.
    painter->save();
    painter->fillRect(row, hovered ? RowHover() : RowBackground());
    // The last visible row closes the list with a line.
    if (!list->indexAt(QPoint(row.left(), row.bottom() + row.height() / 2)).isValid()) {
        painter->setPen(Line());
        painter->drawLine(row.bottomLeft(), row.bottomRight());
    }
    const int kind = item->Kind();
    // The dot needs unread posts, a group-row kind and a loaded pixmap; it is drawn just left of
    // the cover, aligned with the cover's top.
    if (item->Group().newfeed > 0 && IsGroupRowKind(kind) && !newDotPixmap_.isNull()) {
        const QRect cover = GetCoverRect(row);
        painter->drawPixmap(cover.left() - newDotPixmap_.width(), cover.top(), newDotPixmap_);
    }
    if (item->IsHeader()) {
        PaintHeader(painter, row, hovered, index.row(), item);
    } else if (kind == FeedGroupListItem::kEmptyTeamRow) {
        QRect text = row;
        text.setLeft(row.left() + kPlaceholderLeft);
        CommonUtil::DrawText(painter, text, Qt::AlignLeft | Qt::AlignVCenter, tr("No feed group."), kPlaceholderPointSize,
                             false, PlaceholderText());
    } else if (IsGroupRowKind(kind)) {
        PaintGroup(painter, row, hovered, list, item);
    }
    painter->restore();
}

void FeedGroupListItemDelegate::PaintHeader(QPainter* painter, const QRect& row, bool hovered, int rowNumber,
                                            const FeedGroupListItem* item) const
{
    // Every header except the list's first row gets a line on top, separating it from the section
    // above.
    if (rowNumber != 0) {
        painter->setPen(Line());
        painter->drawLine(row.topLeft(), row.topRight());
    }
    painter->drawPixmap(GetExpandIconRect(row), item->IsExpanded() ? expandedPixmap_ : collapsedPixmap_);
    QRect text = row;
    // Header text starts after the triangle with kEdge on both sides of it.
    text.setLeft(row.left() + expandedPixmap_.width() + 2 * kEdge);
    const int kind = item->Kind();
    // Team headers end kEdge before the right edge; the other headers keep one triangle width more
    // free.
    text.setRight(kind == FeedGroupListItem::kTeamHeader ? row.right() - kEdge
                                                        : row.right() - kEdge - expandedPixmap_.width());
    const int flags = Qt::AlignLeft | Qt::AlignVCenter;
    if (kind == FeedGroupListItem::kTeamHeader) {
        // A hovered team header gives up room for the arrow that is drawn in that case.
        if (hovered)
            text.setRight(text.right() - (teamArrowPixmap_.width() + kArrowGap));
        // A selected team of 0 never marks a header as selected.
        const bool selected = item->Group().team == selectedTeam_ && selectedTeam_ != 0;
        CommonUtil::DrawText(painter, text, flags, item->Group().groupname, kHeaderPointSize, true,
                             selected ? SelectedText() : NameText(), true);
        if (hovered)
            painter->drawPixmap(GetTeamArrowRect(row), teamArrowPixmap_);
        return;
    }
    if (kind == FeedGroupListItem::kFavoritesHeader) {
        CommonUtil::DrawText(painter, text, flags, tr("Favorites"), kHeaderPointSize, true, NameText(), true);
        if (hovered)
            CommonUtil::DrawText(painter, GetEditOrderRect(row), Qt::AlignCenter, tr("Edit order"),
                                 kEditOrderPointSize, true, EditOrderText());
        return;
    }
    // Only the fixed header is left at this point; its title depends on the edition's feed-group
    // freeze setting.
    const QString title =
        EditionConfig::GetInstance()->feedGroupFreeze_ ? tr("[Functional-Unit]") : tr("Fixed groups");
    CommonUtil::DrawText(painter, text, flags, title, kHeaderPointSize, true, NameText(), true);
}

void FeedGroupListItemDelegate::PaintGroup(QPainter* painter, const QRect& row, bool hovered,
                                           const FeedGroupListWidget* list, const FeedGroupListItem* item) const
{
    const feedgroups_info& group = item->Group();
    const QRect cover = GetCoverRect(row);
    const QString key = PixPool::GetThumbUrl(group.thumbnail.host, group.thumbnail.path, 0, kCoverThumbSize);
    // An empty key or a thumbnail missing from the pool falls back to the default cover.
    const QPixmap thumb = key.isEmpty() ? QPixmap() : PixPool::GetThumbPixmap(key, true);
    CommonUtil::DrawCircularPixmap(painter, cover, thumb.isNull() ? DefaultCover() : thumb);

    QRect name = row;
    name.setLeft(cover.right() + kEdge);
    name.setRight(row.right() - kEdge);
    const QPixmap& star = group.star ? starOnPixmap_ : starOffPixmap_;
    const int kind = item->Kind();
    // An own group row shows its star only on hover, and the name gives up the star's width.
    if (kind == FeedGroupListItem::kGroupRow) {
        if (hovered) {
            name.setRight(name.right() - star.width());
            painter->drawPixmap(GetStarRect(row), star);
        }
    } else {
        QRect label = name;
        // Favourite and fixed rows keep the right third of the name area for the team label; for a
        // name area from 60 to 359, the label starts at 359 - 100 = 259.
        label.setLeft(name.right() - name.width() / 3);
        // Painting has no mouse event, so hover over the row is read from the cursor position.
        const QPoint pointer = list->viewport()->mapFromGlobal(QCursor::pos());
        // A favourite row under the pointer shows its star in place of the team label.
        if (kind == FeedGroupListItem::kFavoriteRow && row.contains(pointer)) {
            label = GetStarRect(row);
            painter->drawPixmap(label, star);
        } else {
            label = PaintTeamLabel(painter, label, group.team);
        }
        // The name ends kEdge before whichever label or star was drawn.
        name.setRight(label.left() - kEdge);
    }
    const QFont font = FontHelper(painter).SetPointSize(kNamePointSize, true).Font();
    const QColor colour = group.feedgroup == selectedGroup_ && selectedGroup_ != 0 ? SelectedText() : NameText();
    const QString keyword = list->GetFilterText();
    if (keyword.isEmpty() && !CommonUtil::ContainsEmoji(group.groupname)) {
        // Plain names skip the text document of the highlighted form.
        QRect shown = name;
        // The plain path also keeps a scaled kArrowGap free at the right end.
        shown.setRight(name.right() - DpiUtil::Scale(kArrowGap));
        CommonUtil::DrawTextWithFont(painter, shown, Qt::AlignLeft | Qt::AlignVCenter, group.groupname, font, colour, true);
        return;
    }
    // This path is used when a filter keyword is set or the name contains emoji.
    CommonUtil::DrawHighlightedText(painter, name, group.groupname, keyword, font, colour, MatchBackground(),
                                    kEmojiSize, false);
}

QString FeedGroupListItemDelegate::ElidedTeamName(quint64 team, int width) const
{
    // The key is the team name plus the width, so a renamed team or a new width gets a new entry.
    const QPair<QString, int> key(TeamPool::GetTeamName(team), width);
    auto found = teamLabels_.constFind(key);
    if (found != teamLabels_.constEnd())
        return found.value();
    // The cache is emptied all at once when it grows past 4096 entries.
    if (teamLabels_.size() > 4096)
        teamLabels_.clear();
    const QString name = CommonUtil::ElideText(kTeamLabelPointSize, false, key.first, Qt::ElideRight, width);
    teamLabels_.insert(key, name);
    return name;
}

QRect FeedGroupListItemDelegate::PaintTeamLabel(QPainter* painter, const QRect& area, quint64 team) const
{
    const QString name = ElidedTeamName(team, area.width());
    const int flags = Qt::AlignRight | Qt::AlignVCenter;
    // With no name, the returned rectangle has zero width at area.right(), so the caller's name
    // runs up to kEdge before the area's end.
    if (name.isEmpty())
        return QRect(area.right(), area.top(), 0, area.height());
    const QRect bounding = CommonUtil::TextBoundingRect(kTeamLabelPointSize, false, area, flags, name);
    // The badge is stretched around the text's bounding rectangle, with kTeamLabelCap pixels kept
    // at each end.
    CommonUtil::DrawStretchedPixmap(painter, CommonUtil::TextBadgeRect(bounding), teamLabelPixmap_, kTeamLabelCap, 1,
                                    kTeamLabelCap);
    const QRect drawn =
        CommonUtil::DrawText(painter, area, flags, name, kTeamLabelPointSize, false, TeamLabelText(), true, true);
    // When DrawText returns a null rectangle, the measured bounding rectangle stands in.
    return drawn.isNull() ? bounding : drawn;
}
