/*
 * Draws each JoinList row as a framed card and works out where its picture, name, department and
 * close mark go. GetContentRect is the base of every other rectangle: it trims the row's visual
 * rectangle by the outer gaps, and GetCloseRect and GetPictureRect centre fixed-size squares
 * inside it, so painting and any click handling share one geometry. sizeHint picks row heights
 * that leave the content 30 scaled pixels high in every position. The three pixmaps are loaded
 * once in the constructor and reused for every row.
 */
#include "org/JoinListItemDelegate.h"

#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilText.h"
#include "app/DpiUtil.h"
#include "app/FontHelper.h"
#include "org/JoinList.h"
#include "org/JoinListItem.h"
#include "org/ProfilePictureSource.h"
#include "widgets/KitStyle.h"

#include <QtGui/QPainter>

namespace {

// The rectangle of `size` whose top centres it vertically in `bounds`.
int CentredTop(const QRect& bounds, int height)
{
    // Example: bounds top 10, bottom 49 and height 20 give (10 + 49) / 2 - 19 / 2 = 29 - 9 = 20,
    // leaving ten rows above (10-19) and ten below (40-49).
    return (bounds.top() + bounds.bottom()) / 2 - (height - 1) / 2;
}

}  // namespace

JoinListItemDelegate::JoinListItemDelegate(JoinList* parent)
    : QStyledItemDelegate(parent),
      linePixmap_(KitStyle::LoadFrame(KitStyle::kLineButton, KitStyle::kLineHover)),
      closePixmap_(CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/btn_close.png"))),
      defaultProfilePixmap_(CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/img_profile.png")))
{
}

JoinList* JoinListItemDelegate::ListOf(const QModelIndex& index) const
{
    // A QListWidget's model has the widget as its parent, so this finds the JoinList; any other
    // parent, or an index without a model, yields null.
    return index.isValid() && index.model() ? qobject_cast<JoinList*>(index.model()->parent()) : nullptr;
}

JoinListItem* JoinListItemDelegate::EntryOf(const QModelIndex& index) const
{
    JoinList* list = ListOf(index);
    // Null whenever the list or its entry at this row is missing; the rectangle getters turn that
    // into a null rectangle.
    return list ? list->EntryAt(index.row()) : nullptr;
}

QRect JoinListItemDelegate::GetContentRect(const QModelIndex& index) const
{
    JoinList* list = ListOf(index);
    JoinListItem* entry = EntryOf(index);
    if (!entry)
        return QRect();
    const QRect rect = list->visualItemRect(entry);
    if (rect.isEmpty())
        return QRect();
    const int row = index.row();
    const bool first = row == 0;
    // A single row counts as first and not last, so it gets the 10-pixel top gap and only the
    // 5-pixel bottom gap, matching the 45-pixel height sizeHint gives row 0.
    const bool last = row == list->count() - 1 && !first;
    // With sizeHint's heights the content is 45-10-5, 35-0-5 or 40-0-10, that is 30 scaled pixels
    // in each position; both sides lose 10.
    return rect.adjusted(DpiUtil::Scale(10), first ? DpiUtil::Scale(10) : 0, -DpiUtil::Scale(10),
                         -(last ? DpiUtil::Scale(10) : DpiUtil::Scale(5)));
}

QRect JoinListItemDelegate::GetCloseRect(const QModelIndex& index) const
{
    JoinListItem* entry = EntryOf(index);
    const QRect content = GetContentRect(index);
    if (!entry || entry->info_.fixed || content.isNull())
        return QRect();
    QRect close(QPoint(0, CentredTop(content, closePixmap_.height())), closePixmap_.size());
    // Example: a content right edge of 300 puts the mark's right edge at 292 (unscaled), whatever
    // the pixmap's width.
    close.moveRight(content.right() - DpiUtil::Scale(8));
    return close;
}

QRect JoinListItemDelegate::GetPictureRect(const QModelIndex& index) const
{
    const QRect content = GetContentRect(index);
    if (content.isNull())
        return QRect();
    const int side = DpiUtil::Scale(20);
    return QRect(content.left() + DpiUtil::Scale(10), CentredTop(content, side), side, side);
}

QSize JoinListItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    JoinList* list = ListOf(index);
    // A non-null entry implies ListOf found the list, so list is used below without a check of its
    // own.
    if (!option.widget || !EntryOf(index))
        return QSize(-1, -1);
    int height = DpiUtil::Scale(35);
    if (index.row() == 0)
        height = DpiUtil::Scale(45);
    else if (index.row() == list->count() - 1)
        height = DpiUtil::Scale(40);
    // Width follows the viewport, so every row spans the visible list; JoinOtherDlg re-lays the
    // model out on resize so this is asked again.
    return QSize(list->viewport()->rect().width(), height);
}

void JoinListItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const
{
    if (!option.widget || !index.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    JoinListItem* entry = EntryOf(index);
    if (!entry || option.rect.isEmpty())
        return;
    const JoinItemInfo& info = entry->info_;
    painter->fillRect(option.rect, KitStyle::White());
    const QRect content = GetContentRect(index);
    CommonUtil::DrawStretchedPixmap(painter, content, linePixmap_, 3, 1, 3);

    // Other rows keep a 10-pixel strip at the content's left as their picture, so the name starts
    // at left + 14 (QRect's right is left + width - 1).
    QRect picture(content.topLeft(), QSize(DpiUtil::Scale(10), content.height()));
    // For kind 1 the name starts instead at left + 34, after the 20-pixel picture, its 10-pixel
    // inset and a 5-pixel gap.
    if (info.kind == 1) {
        picture = GetPictureRect(index);
        ProfilePictureSource* pictures = ProfilePictureSource::Get();
        QPixmap photo = pictures ? pictures->GetProfileThumb(info.teamId, info.id, ProfilePictureSource::kThumbSize)
                                 : QPixmap();
        if (photo.isNull())
            photo = defaultProfilePixmap_;
        CommonUtil::DrawCircularPixmap(painter, picture, photo);
    }

    // 25 pixels at the right are kept free of text for the close mark.
    const int textRight = content.right() - DpiUtil::Scale(25);
    QRect name(QPoint(picture.right() + DpiUtil::Scale(5), content.top()), QPoint(textRight, content.bottom()));
    const int nameFlags = Qt::AlignLeft | Qt::AlignVCenter;
    // save and restore keep the name's font and pen from reaching the department text and the
    // caller's painter.
    painter->save();
    painter->setFont(FontHelper(painter).SetPointSize(9, true).SetBold(true).Font());
    painter->setPen(KitStyle::Black());
    const QString shownName = CommonUtil::ElideTextWithFont(painter->font(), info.name, Qt::ElideRight, name.width());
    painter->drawText(name, nameFlags, shownName);
    // The drawn text's bounding box replaces the full name box, so the department starts 5 pixels
    // after the visible, possibly elided, name and shares its vertical span.
    name = painter->boundingRect(name, nameFlags, shownName);
    painter->restore();

    if (info.kind == 1 && !info.subText.isEmpty()) {
        const QRect department(QPoint(name.right() + DpiUtil::Scale(5), name.top()), QPoint(textRight, name.bottom()));
        painter->save();
        painter->setFont(FontHelper(painter).SetPointSize(8, true).Font());
        painter->setPen(KitStyle::SubText());
        painter->drawText(department, Qt::AlignLeft | Qt::AlignBottom,
                          CommonUtil::ElideTextWithFont(painter->font(), info.subText, Qt::ElideRight,
                                                        department.width()));
        painter->restore();
    }

    const QRect close = GetCloseRect(index);
    if (!close.isNull())
        painter->drawPixmap(close.topLeft(), closePixmap_);
}
