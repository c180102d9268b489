/*
 * Paints one cell at a time. Each cell gets the row background (unread or read, then the selection
 * overlay), then the drawing for its column. The person cell draws the round photo, the name with
 * a hover highlight, and the team badge. The date cell draws the date with any status under it.
 * The public rectangle helpers all go through CellRect, so painting and the list's mouse tests use
 * the same geometry.
 */
#include "note/NoteListItemDelegate.h"

#include "api/TeamRecords.h"
#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilText.h"
#include "app/DpiUtil.h"
#include "app/FontHelper.h"
#include "image/PixPool.h"
#include "note/NoteListModel.h"
#include "note/NoteListWidget.h"
#include "note/NoteStyle.h"
#include "org/TeamPool.h"

#include <QtGui/QCursor>
#include <QtGui/QPainter>

using namespace NoteStyle;

namespace {
// Left-aligned, vertically centred text flags shared by the row texts.
const int kLeftMiddle = Qt::AlignLeft | Qt::AlignVCenter;
}

// The pixmaps are loaded once here. The team font is set only when the parent is a widget;
// otherwise it stays a default QFont.
NoteListItemDelegate::NoteListItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
    , defaultPhoto_(QStringLiteral(":/Holvik/image/img_profile.png"))
    , teamLabel_(CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/team_label_gray.png")))
    , fileIcon_(CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/icon_file.png")))
    , groupPhoto_(CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/img_profile_gruop.png")))
{
    if (auto* widget = qobject_cast<QWidget*>(parent))
        teamFont_ = FontHelper(widget).SetPointSize(kNoteTeamPoints, true).Font();
}

NoteListItemDelegate::~NoteListItemDelegate() = default;

// Statuses 1 to 4 have a text; any other value gives an empty string, and then nothing is drawn.
QString NoteListItemDelegate::StatusText(int status)
{
    switch (status) {
    case 1: return tr("Reservation");
    case 2: return tr("Complete");
    case 3: return tr("Cancel");
    case 4: return tr("Failure");
    default: return QString();
    }
}

QSize NoteListItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Other views get the invalid size (-1, -1). Note list rows keep the base width and a fixed
    // DPI-scaled height.
    if (!option.widget || !index.isValid() || !qobject_cast<const NoteListWidget*>(option.widget))
        return QSize(-1, -1);
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), DpiUtil::Scale(kNoteRowHeight));
}

QRect NoteListItemDelegate::CellRect(const QObject* widget, const QModelIndex& index, int column) const
{
    // Returns a null rectangle unless the index belongs to the asked column and to an existing row
    // of a note list.
    const auto* list = qobject_cast<const NoteListWidget*>(widget);
    if (!list || !index.isValid() || index.column() != column || !list->model() ||
        index.row() >= list->model()->rowCount())
        return QRect();
    const QRect cell = list->visualRect(index);
    // An empty visual rectangle becomes QRect(), so callers can test isNull.
    return cell.isEmpty() ? QRect() : cell;
}

QRect NoteListItemDelegate::PhotoRect(const QObject* widget, const QModelIndex& index) const
{
    const QRect r = CellRect(widget, index, NoteListModel::PersonColumn);
    if (r.isNull())
        return QRect();
    // The photo is a square of the scaled side, placed at the cell's indent and the scaled top
    // offset.
    return QRect(r.left() + kNoteCellIndent, r.top() + DpiUtil::Scale(kNotePhotoTop), DpiUtil::Scale(kNotePhotoSide),
                 DpiUtil::Scale(kNotePhotoSide));
}

QRect NoteListItemDelegate::NameRect(const QObject* widget, const QModelIndex& index, bool& elided) const
{
    elided = false;
    const QRect r = CellRect(widget, index, NoteListModel::PersonColumn);
    if (r.isNull())
        return QRect();
    QRect area = r;
    // The name area is the upper half of the cell, from the photo's top to the right of the photo.
    // For a cell 60 high at top 0, its bottom is 29.
    area.setBottom(r.top() + r.height() / 2 - 1);
    area.setLeft(r.left() + kNoteCellIndent + DpiUtil::Scale(kNoteNameIndent));
    area.setTop(r.top() + DpiUtil::Scale(kNotePhotoTop));
    const QString text = index.data(NoteListModel::PersonTextRole).toString();
    const QString shown = CommonUtil::ElideText(kNoteTextPoints, true, text, Qt::ElideRight, area.width());
    // `elided` tells callers whether the shown text was cut, for example so a full-name tooltip
    // can be shown.
    elided = shown != text;
    // Returns the bounds of the shown text, not the whole area, so hover and click tests hit only
    // the name.
    return CommonUtil::TextBoundingRect(kNoteTextPoints, true, area, kLeftMiddle, shown);
}

QRect NoteListItemDelegate::DateRect(const QObject* widget, const QModelIndex& index) const
{
    QRect r = CellRect(widget, index, NoteListModel::DateColumn);
    if (r.isNull())
        return QRect();
    r.setLeft(r.left() + kNoteCellIndent);
    // The date's bounding box also places the status, which is drawn directly below it.
    return CommonUtil::TextBoundingRect(kNoteTextPoints, true, r, kLeftMiddle,
                                        index.data(NoteListModel::DateTextRole).toString());
}

bool NoteListItemDelegate::IsProfileClickable(const QObject* widget, const QModelIndex& index) const
{
    const auto* list = qobject_cast<const NoteListWidget*>(widget);
    // Rests on the model's role, which is true for Inbox rows and for Sent rows with exactly one
    // recipient.
    return list && index.isValid() && index.data(NoteListModel::ProfileClickableRole).toBool();
}

void NoteListItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* list = qobject_cast<const NoteListWidget*>(option.widget);
    // A row without a note id is left unpainted, including its background.
    if (!list || !index.isValid() || !index.data(NoteListModel::NoteRole).isValid())
        return;
    const bool unread = index.data(NoteListModel::UnreadRole).toBool();
    // Painter state is restored at the end, because the fills and text calls may change it.
    painter->save();
    painter->fillRect(option.rect, unread ? UnreadRowColor() : ReadRowColor());
    if (option.state & QStyle::State_Selected)
        painter->fillRect(option.rect, SelectedRowColor());

    switch (index.column()) {
    case NoteListModel::PersonColumn:
        PaintPerson(painter, option, index, unread);
        break;
    case NoteListModel::TitleColumn: {
        const QRect r = option.rect.adjusted(kNoteCellIndent, 0, 0, 0);
        CommonUtil::DrawText(painter, r, kLeftMiddle, index.data(NoteListModel::TitleRole).toString(), kNoteTextPoints,
                             unread, RowTextColor(), true);
        break;
    }
    case NoteListModel::FilesColumn:
        // The file icon is drawn only for notes with files, inset by the scaled margins on every
        // side.
        if (index.data(NoteListModel::FileCountRole).toInt() > 0) {
            const int x = DpiUtil::Scale(kNoteFileIconInsetX);
            const int y = DpiUtil::Scale(kNoteFileIconInsetY);
            painter->drawPixmap(option.rect.adjusted(x, y, -x, -y), fileIcon_);
        }
        break;
    case NoteListModel::DateColumn: {
        const QRect d = DateRect(list, index);
        CommonUtil::DrawText(painter, d, kLeftMiddle, index.data(NoteListModel::DateTextRole).toString(), kNoteTextPoints,
                             false, DateTextColor());
        const int status = index.data(NoteListModel::StatusRole).toInt();
        const QString text = StatusText(status);
        if (!text.isEmpty()) {
            // The status box is the date box moved just below it, with its right edge pulled in.
            // For a date box with y 10 to 25, the status box runs from 26 to 41.
            QRect s(d.left(), d.bottom() + 1, d.width(), d.height());
            s.setRight(d.right() - kNoteStatusRightInset);
            // Reservation and failure have their own colours; complete and cancel share the done
            // colour.
            const QColor colour = status == 1 ? ReservationColor() : status == 4 ? FailureColor() : DoneStatusColor();
            CommonUtil::DrawText(painter, s, Qt::AlignRight | Qt::AlignVCenter, text, kNoteTextPoints, false, colour);
        }
        break;
    }
    default:
        break;
    }
    painter->restore();
}

void NoteListItemDelegate::PaintPerson(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                                       bool unread) const
{
    const auto* list = qobject_cast<const NoteListWidget*>(option.widget);
    const quint64 team = index.data(NoteListModel::TeamRole).toULongLong();
    const int box = index.data(NoteListModel::BoxTypeRole).toInt();
    const quint64 photoUser = index.data(NoteListModel::PhotoUserRole).toULongLong();
    QPixmap photo;
    // The model gives 0 as photo user for a Sent row with several recipients, which selects the
    // group photo. Other boxes, or a thumbnail not yet in the pool's cache (a null pixmap), fall
    // back to the default photo.
    if (box == 0 || box == 1) {
        if (photoUser != 0)
            photo = PixPool::GetThumbPixmap(
                PixPool::GetProfileThumbUrl(team, photoUser, DpiUtil::Scale(kNoteProfileThumbSide)), true);
        else if (box == 1)
            photo = groupPhoto_;
    }
    if (photo.isNull())
        photo = defaultPhoto_;
    CommonUtil::DrawCircularPixmap(painter, PhotoRect(list, index), photo);

    bool elided = false;
    const QRect name = NameRect(list, index, elided);
    // The cursor is mapped into viewport coordinates on each paint, so the highlight follows the
    // latest repaint.
    const QPoint cursor = list->viewport()->mapFromGlobal(QCursor::pos());
    if (name.contains(cursor) && IsProfileClickable(list, index))
        painter->fillRect(name, NameHoverColor());
    CommonUtil::DrawText(painter, name, kLeftMiddle, index.data(NoteListModel::PersonTextRole).toString(), kNoteTextPoints,
                         unread, RowTextColor(), true);

    const team_info* info = TeamPool::GetTeam(team);
    // The team badge is drawn only when the store knows the team.
    if (!info)
        return;
    QRect area = option.rect;
    area.setLeft(option.rect.left() + kNoteCellIndent + DpiUtil::Scale(kNoteTeamIndent));
    // The badge starts 5 pixels below the row's middle, under the name, and ends 5 pixels from the
    // right edge.
    area.setTop((option.rect.top() + option.rect.bottom()) / 2 + 5);
    area.setRight(option.rect.right() - 5);
    // The team name is cut to fit the space, and the badge pixmap is stretched around the text's
    // bounding box.
    const QString label = CommonUtil::ElideTextWithFont(teamFont_, info->name, Qt::ElideRight, area.width());
    const QRect textRect =
        CommonUtil::TextBoundingRectWithFont(teamFont_, area, Qt::AlignLeft | Qt::AlignTop, label);
    CommonUtil::DrawStretchedPixmap(painter, CommonUtil::TextBadgeRect(textRect), teamLabel_, 10, 1, 10);
    CommonUtil::DrawTextWithFont(painter, textRect, Qt::AlignLeft | Qt::AlignTop, label, teamFont_,
                                 TeamLabelTextColor());
}
