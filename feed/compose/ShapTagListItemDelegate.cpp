/*
 * Paints the post-tag picker's rows. Each row shows "#" and the post number in bold, the author's
 * name looked up in TeamPool, the group name in small print, and the post's text elided to one
 * line. Each piece is placed from the rectangle that the previous one drew. With no team set, a
 * hint row is drawn instead, and the row height comes from TagPickerRows with kPostTagRowHeight.
 */
#include "feed/compose/ShapTagListItemDelegate.h"

#include "api/UserRecords.h"
#include "app/CommonUtilEmoji.h"
#include "app/CommonUtilPaint.h"
#include "app/CommonUtilText.h"
#include "app/DpiUtil.h"
#include "app/FontHelper.h"
#include "feed/compose/ShapTagListItem.h"
#include "feed/compose/ShapTagListWidget.h"
#include "feed/compose/TagPickerRows.h"
#include "feed/compose/ComposerStyle.h"
#include "org/TeamPool.h"

#include <QtGui/QPainter>

using namespace ComposerStyle;

ShapTagListItemDelegate::ShapTagListItemDelegate(ShapTagListWidget* list) : QStyledItemDelegate(list), list_(list) {}

// The height is unscaled: 3 rows give 165.
int ShapTagListItemDelegate::GetListSize(int rows)
{
    return rows * kPostTagRowHeight;
}

QSize ShapTagListItemDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    return TagPickerRows::SizeHint(list_, index, kPostTagRowHeight);
}

void ShapTagListItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!list_ || !index.isValid())
        return;
    // A row that is not a ShapTagListItem paints nothing.
    const auto* item = dynamic_cast<const ShapTagListItem*>(list_->item(index.row()));
    if (!item)
        return;
    const QRect row = option.rect;
    painter->save();
    TagPickerRows::PaintBase(painter, list_, index, row, PostTagLine());
    // Without a team, mode 0 shows the hint text, and other modes leave the row blank.
    if (list_->teamId_ == 0) {
        // In a feed group the hint row stays empty.
        TagPickerRows::PaintHint(painter, row, mode_ == 0 ? tr("If you select a team\nYou can use the tagging feature.") : QString());
        painter->restore();
        return;
    }
    const tag_feed_info& info = item->Info();
    const QFont bold = FontHelper(painter).SetPointSize(kPickerTextPointSize, true).SetBold(true).Font();
    const QRect titleArea = row.adjusted(12, 12, 0, 0);
    QRect title = CommonUtil::DrawTextWithFont(painter, titleArea, Qt::AlignLeft | Qt::AlignTop,
                                               QStringLiteral("#%1").arg(info.feed), bold, PickerName(), false, true);
    // If drawing returned a null rectangle, a zero-width box of the font's height stands in, so
    // the author is still placed correctly.
    if (title.isNull())
        title = QRect(titleArea.topLeft(), QSize(0, QFontMetrics(bold).height()));
    // An author not found falls back to the unknown user. If that is also missing, the name is
    // empty.
    const user_info* author = TeamPool::GetUser(list_->teamId_, info.user, 0);
    if (!author)
        author = TeamPool::GetUnknownUser();
    const QRect authorArea(QPoint(title.right() + 6, row.top() + 12), row.bottomRight());
    QRect authorBox = CommonUtil::DrawTextWithFont(painter, authorArea, Qt::AlignLeft | Qt::AlignTop,
                                                   author ? author->name : QString(), bold, PickerName(), false, true);
    if (authorBox.isNull())
        authorBox = QRect(authorArea.topLeft(), QSize(0, title.height()));
    const QFont small = FontHelper(painter).SetPointSize(kPickerSmallPointSize, true).SetBold(true).Font();
    // The group name is placed 6 pixels after the author and ends 6 pixels before the row's edge.
    // It stays within the author's vertical band and is bottom-aligned.
    const QRect groupArea(QPoint(authorBox.right() + 6, authorBox.top()), QPoint(row.right() - 6, authorBox.bottom()));
    CommonUtil::DrawTextWithFont(painter, groupArea, Qt::AlignLeft | Qt::AlignBottom, info.groupname, small, PickerSub(),
                                 true);

    // Line breaks become spaces and carriage returns are dropped, so the post's text fits on one
    // line.
    QString text = info.content;
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.remove(QLatin1Char('\r'));
    const QRect textArea(QPoint(title.left(), title.bottom() + 7), QPoint(row.right() - 12, row.bottom()));
    // Eliding happens before the emoji drawing, so the drawn text never runs past the text area.
    const QString elided = CommonUtil::ElideTextWithFont(bold, text, Qt::ElideRight, textArea.width(), painter->device());
    QSize drawn;
    CommonUtil::DrawEmojiText(painter, textArea, bold, PickerName(), elided, kPickerEmojiSize, kPickerEmojiSize, drawn,
                              true);
    painter->restore();
}
