/*
 * Paints each item of a ScrollButtonListWidget as a rounded, outlined button with its text
 * centred, and sizes items to fit that text. paint and sizeHint both fetch the text through
 * ItemText from the list widget in the style option and shorten it with ShortenText. Both give up
 * on an empty text. The font is fixed at construction from the parent widget at 10 points, so the
 * measured size and the drawing agree.
 */
#include "widgets/ScrollButtonListItemDelegate.h"

#include "app/CommonUtilEmoji.h"
#include "app/CommonUtilPaint.h"
#include "app/CommonUtilText.h"
#include "app/FontHelper.h"
#include "widgets/KitStyle.h"
#include "widgets/ScrollButtonListWidget.h"

#include <QtCore/QModelIndex>
#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <QtWidgets/QListWidgetItem>

namespace {
const int kMaxCharacters = 30;
const int kEmojiSize = 12;
}  // namespace

ScrollButtonListItemDelegate::ScrollButtonListItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
    , font_(FontHelper(qobject_cast<QWidget*>(parent)).SetPointSize(10, true).Font())
{
}

QString ScrollButtonListItemDelegate::ShortenText(const QString& text)
{
    // Empty lines are skipped. "alpha\n\nbeta" gives ["alpha", "beta"] and returns "alpha...". A
    // text of only newlines has no lines and comes back unchanged.
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QString shortened = lines.isEmpty() ? text : lines.first();
    // A 35-character first line becomes its first 30 characters plus "...". A shorter first line
    // gets "..." only if more lines follow.
    if (shortened.length() > kMaxCharacters)
        shortened = shortened.left(kMaxCharacters) + QLatin1String("...");
    else if (lines.size() > 1)
        shortened += QLatin1String("...");
    return shortened;
}

QString ScrollButtonListItemDelegate::ItemText(const QStyleOptionViewItem& option,
                                               const QModelIndex& index) const
{
    // The style option's widget must be the list itself. Otherwise the text is empty, sizeHint
    // returns (-1, -1) and paint draws nothing.
    const auto* list = qobject_cast<const ScrollButtonListWidget*>(option.widget);
    if (!list || !index.isValid())
        return QString();
    const QListWidgetItem* item = list->item(index.row());
    return item ? item->text() : QString();
}

QSize ScrollButtonListItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                             const QModelIndex& index) const
{
    const QString text = ItemText(option, index);
    if (text.isEmpty())
        return QSize(-1, -1);
    const QRect bounds = CommonUtil::TextBoundingRectWithFont(
        font_, option.widget->rect(), Qt::AlignLeft | Qt::AlignTop, ShortenText(text));
    // Adds 20 to the width and 10 to the height for the padding around the text.
    return QSize(bounds.width() + 20, bounds.height() + 10);
}

void ScrollButtonListItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const
{
    const QString text = ItemText(option, index);
    if (text.isEmpty())
        return;
    const QRect& r = option.rect;
    CommonUtil::DrawRoundedRect(painter, KitStyle::Brand(), 1, 2, r, KitStyle::White());
    // The shortened text is elided again to the row's width less 10, since a row can be narrower
    // than its size hint.
    const QString shown = CommonUtil::ElideTextWithFont(font_, ShortenText(text), Qt::ElideRight,
                                                        r.width() - 10);
    QSize size;
    // The size counts emoji at 12x12, matching the draw call below, so the centred rectangle fits
    // what is drawn.
    CommonUtil::EmojiTextSize(font_, shown, kEmojiSize, kEmojiSize, size);
    QRect textRect(QPoint(0, 0), size);
    // Centres the text box on the row's centre point.
    textRect.moveCenter(QPoint((r.left() + r.right()) / 2, (r.top() + r.bottom()) / 2));
    CommonUtil::DrawEmojiText(painter, textRect, font_, KitStyle::Brand(), shown, kEmojiSize, kEmojiSize, size,
                              true);
}
