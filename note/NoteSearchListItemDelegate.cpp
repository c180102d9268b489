#include "note/NoteSearchListItemDelegate.h"

#include "app/CommonUtilEmoji.h"
#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/DpiUtil.h"
#include "app/FontHelper.h"
#include "image/PixPool.h"
#include "note/NoteListModel.h"
#include "note/NoteStyle.h"

#include <QtGui/QPainter>
#include <QtWidgets/QAbstractItemView>

using namespace NoteStyle;
using DpiUtil::Scale;

NoteSearchListItemDelegate::NoteSearchListItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
    , defaultPhoto_(CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/img_profile.png")))
    , groupPhoto_(CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/img_profile_gruop.png")))
{
}

QSize NoteSearchListItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* list = qobject_cast<const QAbstractItemView*>(option.widget);
    if (!list || !index.isValid())
        return QSize(-1, -1);
    return QSize(list->viewport()->width(), Scale(kSearchRowHeight));
}

void NoteSearchListItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!index.isValid() || !index.data(NoteListModel::NoteRole).isValid())
        return;
    painter->save();
    const QRect r = option.rect;
    painter->fillRect(r, (option.state & QStyle::State_Selected) ? SelectedRowColor() : QColor(Qt::white));
    if (option.state & QStyle::State_Selected)
        painter->fillRect(QRect(r.left(), r.top(), kSearchAccentWidth, r.height()), SearchAccentColor());
    painter->setPen(SearchSeparatorColor());
    painter->drawLine(r.bottomLeft(), r.bottomRight());

    const quint64 team = index.data(NoteListModel::TeamRole).toULongLong();
    const quint64 user = index.data(NoteListModel::PhotoUserRole).toULongLong();
    QPixmap photo;
    if (user != 0)
        photo = PixPool::GetThumbPixmap(PixPool::GetProfileThumbUrl(team, user, kNoteProfileThumbSide), true);
    else if (index.data(NoteListModel::BoxTypeRole).toInt() == 1)
        photo = groupPhoto_;
    if (photo.isNull())
        photo = defaultPhoto_;
    const int side = Scale(kNotePhotoSide);
    CommonUtil::DrawCircularPixmap(painter, QRect(r.left() + Scale(kNotePopupIndent), r.top() + Scale(kSearchPhotoTop), side, side),
                                   photo);
    const int left = r.left() + Scale(kNotePopupIndent) + side + Scale(kNoteCellIndent);
    const int right = r.right() - Scale(kNoteCellIndent);
    const int line = Scale(kNotePopupLineHeight);
    const QRect dateRect(left, r.top() + Scale(kSearchPhotoTop), right - left, line);
    const QRect drawnDate = CommonUtil::DrawText(painter, dateRect, Qt::AlignRight | Qt::AlignVCenter,
                                                 index.data(NoteListModel::DateTextRole).toString(), 9, false,
                                                 DateTextColor(), false, true);
    QRect names = dateRect;
    names.setRight(drawnDate.left() - Scale(kNoteCellIndent));
    CommonUtil::DrawText(painter, names, Qt::AlignLeft | Qt::AlignVCenter,
                         index.data(NoteListModel::PersonTextRole).toString(), kNoteTextPoints, true, RowTextColor(), true);
    const QRect title(left, dateRect.bottom() + Scale(kNotePopupLineGap) * 2, right - left, line);
    const QFont font = FontHelper(painter).SetPointSize(kNoteTextPoints, true).Font();
    CommonUtil::DrawHighlightedText(painter, title, index.data(NoteListModel::TitleRole).toString(), keyword_, font,
                                    RowTextColor(), SearchHighlightColor(), 16, false);
    painter->restore();
}
