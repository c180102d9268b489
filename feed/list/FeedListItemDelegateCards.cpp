// The rows that are no posts: the footer row and the user, feed-group and team header cards.

#include "feed/list/FeedListItemDelegate.h"

#include "api/TeamRecords.h"
#include "api/UserRecords.h"
#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilText.h"
#include "app/DpiUtil.h"
#include "feed/list/FeedHost.h"
#include "feed/list/FeedListModel.h"
#include "feed/list/FeedListView.h"
#include "feed/list/FeedStyle.h"
#include "image/PixPool.h"
#include "org/TeamPool.h"
#include "widgets/KitStyle.h"

#include <QtGui/QPainter>
#include <QtWidgets/QGraphicsBlurEffect>

using namespace FeedStyle;

namespace {

// Raw alignment flags handed both to QPainter::drawText and to the CommonUtil text helpers. A
// measuring call must get the same value as its drawing call, or the hit-test rectangle drifts
// from the painted text.
constexpr int kAlignLeftBottom = 0x41;
constexpr int kAlignRightBottom = 0x42;
constexpr int kAlignCentreTop = 0x24;
// Group card buttons from the right: settings, files, members, favourite.
enum GroupButton { kConfig, kFiles, kMembers, kFavorite };

}  // namespace

// Always fills the list background. The loading picture is added, centred in the row, unless the
// model reports it is at its end; with no model it is still shown. For example, a row spanning x
// 0..399 with a 32-px picture places it at 199 - 16 = 183.
void FeedListItemDelegate::PaintFooterRow(QPainter* painter, const QRect& rect, const QStyleOptionViewItem&,
                                          const QModelIndex&) const
{
    painter->fillRect(rect, ListBackground());
    const FeedListModel* model = Model();
    if (model && model->IsAtEnd())
        return;
    painter->drawPixmap((rect.left() + rect.right()) / 2 - loading_.width() / 2,
                        (rect.top() + rect.bottom()) / 2 - loading_.height() / 2, loading_);
}

// Draws the band colour, then the decoration stretched over the rightmost 160 px, then the
// author's name and email centred. An unknown author leaves both texts empty but still paints the
// band; an index without a row paints nothing at all.
void FeedListItemDelegate::PaintUserHeaderCard(QPainter* painter, const QRect& rect, const QStyleOptionViewItem&,
                                               const QModelIndex& index) const
{
    const FeedRow* row = RowOf(index);
    if (!row)
        return;
    painter->fillRect(rect, HeaderBandColor());
    painter->drawPixmap(QRect(QPoint(rect.right() - 160, rect.top()), rect.bottomRight()), decoration_);
    const user_info* user = Author(*row);
    const QString name = user ? user->name : QString();
    const QString email = user ? user->email : QString();
    painter->save();
    painter->setPen(HeaderTextColor());
    painter->setFont(f13b_);
    // The name box starts 20 px above the row's vertical middle and runs to the bottom-right
    // corner.
    const QRect nameBox(QPoint(rect.left(), (rect.top() + rect.bottom()) / 2 - 20), rect.bottomRight());
    painter->drawText(nameBox, kAlignCentreTop, name);
    // The name is measured with the same font, box and flags it was drawn with, so the email sits
    // 10 px under the name's real bottom and moves down with a taller font.
    const QRect nameRect = painter->boundingRect(nameBox, kAlignCentreTop, name);
    painter->setFont(f9b_);
    painter->drawText(QRect(QPoint(rect.left(), nameRect.bottom() + 10), rect.bottomRight()), kAlignCentreTop, email);
    painter->restore();
}

// Keeps one blurred copy keyed on the source pixmap's cacheKey, so repainting the same cover blurs
// only once. A different cover, or an empty cache, blurs again and bumps blurCount_.
const QPixmap& FeedListItemDelegate::BlurredCover(const QPixmap& cover) const
{
    if (cover.cacheKey() != coverKey_ || blurred_.isNull()) {
        // The picture item the effect is applied through takes the effect over.
        auto* effect = new QGraphicsBlurEffect;
        effect->setBlurRadius(kCoverBlurRadius);
        blurred_ = QPixmap::fromImage(CommonUtil::ApplyGraphicsEffect(cover.toImage(), effect));
        coverKey_ = cover.cacheKey();
        // scaledCover_ was scaled from the previous blur; clearing it makes PaintGroupHeaderCard
        // rescale from the new one.
        scaledCover_ = QPixmap();
        ++blurCount_;
    }
    return blurred_;
}

// Reads the group header from the model, not the row, and paints nothing without a model. It draws
// the blurred cover band with a shade, the sharp cover in a circle, the name, an optional team
// label, the member count and the four buttons.
void FeedListItemDelegate::PaintGroupHeaderCard(QPainter* painter, const QRect& rect, const QStyleOptionViewItem& option,
                                                const QModelIndex& index) const
{
    const FeedListModel* model = Model();
    if (!model)
        return;
    const FeedGroupHeader& group = model->GroupHeader();
    const QString key = PixPool::GetThumbUrl(group.thumbnail.host, group.thumbnail.path, 0, kCoverThumbSize);
    // An empty thumbnail key or a null pixmap from the pool falls back to DefaultCover, so there
    // is always something to blur and to draw in the circle.
    QPixmap cover = key.isEmpty() ? QPixmap() : PixPool::GetThumbPixmap(key, true);
    if (cover.isNull())
        cover = DefaultCover();

    const QPixmap& blurred = BlurredCover(cover);
    // Rescaled only when the row width changes or BlurredCover has cleared it; the height follows
    // the cover's aspect ratio.
    if (scaledCover_.isNull() || scaledCover_.width() != rect.width())
        scaledCover_ = blurred.scaledToWidth(rect.width(), Qt::SmoothTransformation);
    painter->save();
    // The visible band is taken from the vertical middle of the scaled cover. For example, a
    // 600-px-tall scaled cover in a 200-px row uses source rows 200..399.
    const int bandTop = scaledCover_.height() / 2 - rect.height() / 2;
    painter->drawPixmap(rect, scaledCover_, QRect(0, bandTop, scaledCover_.width(), rect.height()));
    painter->fillRect(rect, CoverShade());
    painter->restore();

    // The circle uses the unblurred cover, 105 scaled px square, 20 px in from the left and 45 px
    // down.
    const int coverSide = DpiUtil::Scale(105);
    CommonUtil::DrawCircularPixmap(
        painter, QRect(rect.left() + DpiUtil::Scale(20), rect.top() + DpiUtil::Scale(45), coverSide, coverSide), cover);

    const QRect name = GroupCardNameRect(rect, index);
    CommonUtil::DrawTextWithFont(painter, name, kLeftTop, group.groupname, f13b_, HeaderTextColor(), true);
    const QRect team = GroupCardTeamRect(rect, index);
    // GroupCardTeamRect is valid only when the group's team is known and has a name.
    if (team.isValid()) {
        // The white label is a filled pill: it goes under the name, which is drawn over it in the
        // brand colour as in the chat window's title (white on the white label would not show).
        CommonUtil::DrawStretchedPixmap(painter, CommonUtil::TextBadgeRect(team), labelWhite_, 10, 1, 10);
        CommonUtil::DrawTextWithFont(painter, team, kLeftTop, TeamPool::GetTeamName(group.team), f8_, KitStyle::Brand(),
                                     true);
    }
    // The member count is right-bottom aligned 20 px inside the row. "%1%2" puts the translated
    // word straight after the number, with no space added here.
    CommonUtil::DrawTextWithFont(painter, QRect(rect.topLeft(), QPoint(rect.right() - 20, rect.bottom() - 20)),
                                 kAlignRightBottom, QStringLiteral("%1%2").arg(group.usercount).arg(tr("members")), f9_,
                                 HeaderTextColor());

    // The option says only that the row is hovered; PaintCardButton also checks that the pointer
    // lies inside each button.
    const bool hover = option.state & QStyle::State_MouseOver;
    // A starred group uses favorite_[2] for both states, so it shows no hover change; an unstarred
    // one switches from 0 to 1.
    const QPixmap& favorite = group.star ? favorite_[2] : favorite_[0];
    const QPixmap& favoriteHover = group.star ? favorite_[2] : favorite_[1];
    PaintCardButton(painter, GroupFavoriteRect(rect, index), favorite, favoriteHover, hover);
    PaintCardButton(painter, GroupMembersRect(rect, index), members_[0], members_[1], hover);
    PaintCardButton(painter, GroupFilesRect(rect, index), files_[0], files_[1], hover);
    PaintCardButton(painter, GroupConfigRect(rect, index), config_[0], config_[1], hover);
}

// Same band and decoration as the user card. An unknown team still paints an empty name and the
// member count. The invite button appears only when TeamInviteRect allows it.
void FeedListItemDelegate::PaintTeamHeaderCard(QPainter* painter, const QRect& rect, const QStyleOptionViewItem& option,
                                               const QModelIndex& index) const
{
    const FeedRow* row = RowOf(index);
    if (!row)
        return;
    painter->fillRect(rect, HeaderBandColor());
    painter->save();
    painter->drawPixmap(QRect(QPoint(rect.right() - 160, rect.top()), rect.bottomRight()), decoration_);
    painter->restore();
    const team_info* team = TeamPool::GetTeam(row->team);
    const QRect name = TeamNameRect(rect, index);
    CommonUtil::DrawTextWithFont(painter, name, kAlignCentreTop, team ? team->name : QString(), f13b_,
                                 HeaderTextColor(), true);
    const QRect members = TeamCardMembersRect(rect, index);
    const QString count = QStringLiteral("%1%2").arg(TeamPool::GetTeamMemberCount(row->team)).arg(tr("members"));
    CommonUtil::DrawTextWithFont(painter, members, kLeftTop, count, f9_, HeaderTextColor());
    const QRect invite = TeamInviteRect(rect, index);
    if (invite.isValid())
        PaintCardButton(painter, invite, invite_[0], invite_[1], option.state & QStyle::State_MouseOver);
}

// An invalid rectangle draws nothing. The hover picture needs both the row hover and the pointer
// inside this very button.
void FeedListItemDelegate::PaintCardButton(QPainter* painter, const QRect& rect, const QPixmap& normal,
                                           const QPixmap& hover, bool rowHover) const
{
    if (!rect.isValid())
        return;
    painter->save();
    painter->drawPixmap(rect, rowHover && UnderPointer(rect) ? hover : normal);
    painter->restore();
}

// Buttons are laid out right to left: settings sits 9 px in from the card's right edge, and each
// later button moves 5 px plus its own width further left. For example, with 24-px pictures and
// card.right() 799: settings 766, files 737, members 708, favourite 679, each 10 px below the top.
// Rows other than kind 5 get no rectangle.
QRect FeedListItemDelegate::GroupButtonRect(const QRect& card, const QModelIndex& index, int position) const
{
    const FeedRow* row = RowOf(index);
    if (!row || row->kind != 5 || !card.isValid())
        return QRect();
    // The order must match GroupButton, because position indexes this array; sizes come from the
    // normal-state pictures.
    const QPixmap* pictures[] = {&config_[0], &files_[0], &members_[0], &favorite_[0]};
    int left = card.right() - pictures[0]->width() - 9;
    for (int i = 1; i <= position; ++i)
        left -= 5 + pictures[i]->width();
    const QPixmap& picture = *pictures[position];
    return QRect(left, card.top() + 10, picture.width(), picture.height());
}

QRect FeedListItemDelegate::GroupConfigRect(const QRect& card, const QModelIndex& index) const
{
    return GroupButtonRect(card, index, kConfig);
}

QRect FeedListItemDelegate::GroupFilesRect(const QRect& card, const QModelIndex& index) const
{
    return GroupButtonRect(card, index, kFiles);
}

QRect FeedListItemDelegate::GroupMembersRect(const QRect& card, const QModelIndex& index) const
{
    return GroupButtonRect(card, index, kMembers);
}

QRect FeedListItemDelegate::GroupFavoriteRect(const QRect& card, const QModelIndex& index) const
{
    return GroupButtonRect(card, index, kFavorite);
}

// The box spans from 20 px in on the left to 170 px short of the right, ending 20 px above the
// bottom. The rectangle is that of the elided name, aligned left-bottom, so clicks match what the
// painter shows.
QRect FeedListItemDelegate::GroupCardNameRect(const QRect& card, const QModelIndex& index) const
{
    const FeedRow* row = RowOf(index);
    const FeedListModel* model = Model();
    if (!row || row->kind != 5 || !model)
        return QRect();
    const QRect box(QPoint(card.left() + 20, card.top()), QPoint(card.right() - 170, card.bottom() - 20));
    const QString shown =
        CommonUtil::ElideTextWithFont(f13b_, model->GroupHeader().groupname, Qt::ElideRight, box.width());
    return CommonUtil::TextBoundingRectWithFont(f13b_, box, kAlignLeftBottom, shown);
}

// The label box starts 18 px right of the name, ends 110 px short of the card's right edge, and
// bottoms out 2 px above the name's bottom. Empty when there is no valid name rectangle, the team
// name is empty, or the team is unknown.
QRect FeedListItemDelegate::GroupCardTeamRect(const QRect& card, const QModelIndex& index) const
{
    const FeedListModel* model = Model();
    const QRect name = GroupCardNameRect(card, index);
    if (!model || !name.isValid())
        return QRect();
    const QString teamName = TeamPool::GetTeamName(model->GroupHeader().team);
    if (teamName.isEmpty() || !TeamPool::GetTeam(model->GroupHeader().team))
        return QRect();
    const QRect box(QPoint(name.right() + 18, card.top()), QPoint(card.right() - 110, name.bottom() - 2));
    const QString shown = CommonUtil::ElideTextWithFont(f8_, teamName, Qt::ElideRight, box.width());
    return CommonUtil::TextBoundingRectWithFont(f8_, box, kAlignLeftBottom, shown);
}

// With no row this returns a rectangle of width -1, which is invalid. Otherwise the elided name
// sits centred from the row's vertical middle down, with 30 px kept free on each side.
QRect FeedListItemDelegate::TeamNameRect(const QRect& card, const QModelIndex& index) const
{
    const FeedRow* row = RowOf(index);
    if (!row)
        return QRect(0, 0, -1, -1);
    const QString name = TeamPool::GetTeamName(row->team);
    const QRect area(QPoint(card.left() + 30, (card.top() + card.bottom()) / 2), QPoint(card.right() - 30, card.bottom()));
    const QString shown = CommonUtil::ElideTextWithFont(f13b_, name, Qt::ElideRight, area.width());
    return CommonUtil::TextBoundingRectWithFont(f13b_, area, kAlignCentreTop, shown);
}

// Placed 10 px under the team name and centred; the text is built the same way PaintTeamHeaderCard
// draws it.
QRect FeedListItemDelegate::TeamCardMembersRect(const QRect& card, const QModelIndex& index) const
{
    const FeedRow* row = RowOf(index);
    if (!row || row->kind != 6)
        return QRect();
    const QRect name = TeamNameRect(card, index);
    const QString text = QStringLiteral("%1%2").arg(TeamPool::GetTeamMemberCount(row->team)).arg(tr("members"));
    return CommonUtil::TextBoundingRectWithFont(f9_, QRect(QPoint(card.left(), name.bottom() + 10), card.bottomRight()),
                                                kAlignCentreTop, text);
}

// Only when the view's host allows inviting members to this row's team; the button is placed 10 px
// in from the top-right corner.
QRect FeedListItemDelegate::TeamInviteRect(const QRect& card, const QModelIndex& index) const
{
    const FeedRow* row = RowOf(index);
    const FeedListView* view = View();
    if (!row || row->kind != 6 || !view || !view->Host() || !view->Host()->CanInviteMembers(row->team))
        return QRect();
    return QRect(card.right() - invite_[0].width() - 10, card.top() + 10, invite_[0].width(), invite_[0].height());
}
