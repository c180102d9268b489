// Bot buttons, bubble footers and the rectangles the list view tests the mouse against.

#include "chat/MsgListItemDelegate.h"

#include "app/CommonUtilPaint.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "chat/MsgListView.h"
#include "chat/MsgRowStyle.h"

#include <QtGui/QPainter>
#include <QtGui/QTextBlockFormat>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>

namespace {

// Reports whether a personal cloud is available: true only when an EditionConfig instance exists
// and its personalCloud_ flag is set. SplitFooter uses it to decide whether a file footer gets a
// second half.
bool HasCloudStorage()
{
    const EditionConfig* edition = EditionConfig::GetInstance();
    return edition && edition->personalCloud_;
}

// Every footer label goes through here, so all of them share one alignment, size and colour
// (centred, size 9, MsgRowStyle::TitleColor).
void DrawFooterText(QPainter* painter, const QRect& rect, const QString& text)
{
    CommonUtil::DrawText(painter, rect, Qt::AlignCenter, text, 9, false, MsgRowStyle::TitleColor());
}

}  // namespace

// ---- Placement ----

QRect MsgListItemDelegate::BubbleRect(const RowRef& row) const
{
    const QSize size = row.geometry.bubble;
    // The bubble size was measured earlier into row.geometry. A missing or empty size gives a null
    // rect, which every caller tests with isValid.
    if (!size.isValid() || size.isEmpty())
        return QRect();
    if (row.own) {
        // Own messages hang from the row's top with their right edge 10 px inside the row's right
        // edge.
        QRect bubble(QPoint(0, row.rect.top()), size);
        bubble.moveRight(row.rect.right() - 10);
        return bubble;
    }
    // Other messages sit 4 px right of the photo and 5 px under the name box. With the row at left
    // 0 and a 43 px photo, the photo's right is 54, so the bubble's left is 58. Without a photo
    // both rects are null (right and bottom -1), which puts the bubble at (3, 4).
    return QRect(QPoint(PhotoRect(row).right() + 4, NameRect(row).bottom() + 5), size);
}

QRect MsgListItemDelegate::PhotoRect(const RowRef& row) const
{
    // Only other people's messages of types 1, 2 and 5 get a photo. It is a DPI-scaled square
    // placed 12 px in from the row's left edge.
    if (row.own || !(row.msg->type == 1 || row.msg->type == 2 || row.msg->type == 5))
        return QRect();
    const int side = DpiUtil::Scale(43);
    return QRect(row.rect.left() + 12, row.rect.top(), side, side);
}

QRect MsgListItemDelegate::NameRect(const RowRef& row) const
{
    const QRect photo = PhotoRect(row);
    // The name box is tied to the photo, so a row without a photo has no name either.
    if (!photo.isValid())
        return QRect();
    return QRect(QPoint(photo.right() + 8, photo.top()), row.geometry.nameBox);
}

QRect MsgListItemDelegate::TextRect(const RowRef& row, const QRect& bubble) const
{
    // A caller that already holds the bubble passes it in, which saves computing it again. An
    // invalid one is worked out from the row.
    const QRect outer = bubble.isValid() ? bubble : BubbleRect(row);
    if (!outer.isValid())
        return QRect();
    QRect text = outer.marginsRemoved(row.margins);
    // Type 5 rows keep room at the left for the notice image plus a 10 px gap.
    if (row.msg->type == 5)
        text.setLeft(text.left() + noticeImage_.width() + 10);
    return text;
}

QRect MsgListItemDelegate::ButtonsRect(const RowRef& row, const QRect& bubble) const
{
    const int height = row.geometry.buttons.height();
    if (!bubble.isValid() || height <= 0)
        return QRect();
    // The buttons take the bottom strip of the bubble. The corners are inclusive, so with the
    // bubble's bottom at 199 and a height of 40, the strip runs from 159 to 199.
    return QRect(QPoint(bubble.left(), bubble.bottom() - height), QPoint(bubble.right(), bubble.bottom()));
}

QRect MsgListItemDelegate::FooterRect(const RowRef& row, const QRect& bubble) const
{
    if (!bubble.isValid())
        return QRect();
    // -1 without buttons: the footer then ends at the bubble's bottom.
    const int buttons = row.geometry.buttons.height();
    QRect footer(bubble.left(), bubble.bottom() - buttons - MsgRowStyle::kFooterHeight, bubble.width(),
                 MsgRowStyle::kFooterHeight);
    // The 5 px inset is on the same side as the one on the bot-button separator lines in
    // DrawBotButtons: the right for own messages, the left for others.
    if (row.own)
        footer.setRight(footer.right() - 5);
    else
        footer.setLeft(footer.left() + 5);
    return footer;
}

QRect MsgListItemDelegate::StatusMarkRect(const RowRef& row) const
{
    const int type = row.msg->type;
    // Only types -6, -7 and -8 show a mark. -6 uses the sending image, the other two the error
    // image.
    if (type != -6 && type != -7 && type != -8)
        return QRect();
    const QRect bubble = BubbleRect(row);
    const QPixmap& mark = type == -6 ? sendingImage_ : errorImage_;
    if (!bubble.isValid() || mark.isNull())
        return QRect();
    QRect rect(QPoint(0, 0), mark.size());
    // The mark sits outside the bubble, its bottom-right corner 5 px left of the bubble and 2 px
    // above its bottom.
    rect.moveBottomRight(QPoint(bubble.left() - 5, bubble.bottom() - 2));
    return rect;
}

void MsgListItemDelegate::SplitFooter(const QRect& footer, QRect& left, QRect& right)
{
    // Without a cloud the whole footer goes to the left text, and the null right rect tells
    // DrawBubbleFooter to draw no second text.
    if (HasCloudStorage()) {
        SplitHalves(footer, left, right);
        return;
    }
    left = footer;
    right = QRect();
}

void MsgListItemDelegate::SplitHalves(const QRect& rect, QRect& left, QRect& right)
{
    // The width is halved with truncation, and the right half starts on the left half's last
    // column, so the two share the column the divider is drawn on. For left 100 and width 201:
    // left spans 100..199 and right spans 199..298.
    left = QRect(rect.left(), rect.top(), rect.width() / 2, rect.height());
    right = QRect(left.right(), rect.top(), left.width(), rect.height());
}

// ---- Public geometry: rows at the view's own rectangles ----

QRect MsgListItemDelegate::GetBubbleRect(const QModelIndex& index) const
{
    RowRef row;
    // Each public Get* wrapper resolves the index into a RowRef first. If that fails it returns a
    // null rect, which the view treats as nothing there.
    return ResolveRow(index, row) ? BubbleRect(row) : QRect();
}

QRect MsgListItemDelegate::GetTextRect(const QModelIndex& index, const QRect& bubble) const
{
    RowRef row;
    return ResolveRow(index, row) ? TextRect(row, bubble) : QRect();
}

QRect MsgListItemDelegate::GetPhotoRect(const QModelIndex& index) const
{
    RowRef row;
    return ResolveRow(index, row) ? PhotoRect(row) : QRect();
}

QRect MsgListItemDelegate::GetNameRect(const QModelIndex& index) const
{
    RowRef row;
    return ResolveRow(index, row) ? NameRect(row) : QRect();
}

QSize MsgListItemDelegate::BotButtonsSize(const QModelIndex& index) const
{
    RowRef row;
    // On failure this returns (-1, -1), the same values as a default QSize, so callers can test
    // isValid.
    return ResolveRow(index, row) ? row.geometry.buttons : QSize(-1, -1);
}

QRect MsgListItemDelegate::GetButtonsRect(const QModelIndex& index, const QRect& bubble) const
{
    RowRef row;
    return ResolveRow(index, row) ? ButtonsRect(row, bubble) : QRect();
}

QRect MsgListItemDelegate::GetFooterRect(const QModelIndex& index, const QRect& bubble) const
{
    RowRef row;
    return ResolveRow(index, row) ? FooterRect(row, bubble) : QRect();
}

QRect MsgListItemDelegate::GetLinkFooterRect(const QModelIndex& index, const QRect& bubble) const
{
    // Directly above the bot buttons like the other footers, so that the two never overlap.
    return GetFooterRect(index, bubble);
}

QRect MsgListItemDelegate::GetStatusMarkRect(const QModelIndex& index) const
{
    RowRef row;
    return ResolveRow(index, row) ? StatusMarkRect(row) : QRect();
}

QRect MsgListItemDelegate::GetUploadCancelRect(const QModelIndex& index) const
{
    RowRef row;
    // The cancel control exists only on upload rows of types -4 and -5, placed by CancelRect
    // inside the bubble.
    if (!ResolveRow(index, row) || (row.msg->type != -4 && row.msg->type != -5))
        return QRect();
    const QRect bubble = BubbleRect(row);
    return bubble.isValid() ? CancelRect(bubble) : QRect();
}

// ---- Bot buttons ----

template <typename Visit>
void MsgListItemDelegate::ForEachButtonRow(const RowRef& row, const QRect& area, Visit visit) const
{
    const QVector<extra_button_info>& buttons = row.msg->extras.msg_buttons;
    const QVector<int>& heights = row.geometry.buttonRows;
    int y = area.top();
    // Buttons are paired with their measured row heights and stop at the shorter list, so counts
    // that differ never read out of range. Returning false from visit ends the walk. With the
    // area's top at 100 and heights 30 and 40, the rows start at 100 and 130.
    for (int i = 0; i < heights.size() && i < buttons.size(); ++i) {
        if (!visit(buttons[i], y, heights[i]))
            return;
        y += heights[i];
    }
}

extra_button_info MsgListItemDelegate::BotButtonAt(const QModelIndex& index, const QPoint& point, const QRect& area) const
{
    RowRef row;
    extra_button_info found;
    if (!ResolveRow(index, row) || !area.isValid())
        return found;
    ForEachButtonRow(row, area, [&](const extra_button_info& button, int y, int height) {
        // Both ends are inclusive, so y = 130 in the example above hits the first row, and the
        // walk stops there.
        const bool inside = point.x() >= area.left() && point.x() <= area.right() && point.y() >= y &&
                            point.y() <= y + height;
        if (inside)
            found = button;
        return !inside;
    });
    return found;
}

void MsgListItemDelegate::DrawBotButtons(QPainter* painter, const RowRef& row, const QRect& area) const
{
    if (!area.isValid())
        return;
    ForEachButtonRow(row, area, [&](const extra_button_info& button, int y, int height) {
        // Each button row opens with a separator line across its top.
        DrawFooterLine(painter, row, QPoint(area.left() + (row.own ? 0 : 5), y),
                       QPoint(area.right() - (row.own ? 5 : 0), y));
        // Each content rect runs from the row's top to the area's bottom. Only its horizontal
        // extent and left edge are used below; height comes from the row.
        const QRect content = QRect(QPoint(area.left(), y), area.bottomRight()).marginsRemoved(row.margins);
        int labelLeft = content.left();
        const bool url = button.type == QLatin1String("url");
        if (url) {
            DrawIcon(painter, linkImage_, content.topLeft());
            labelLeft += linkImage_.width() + 5;
        }
        // The +1 turns inclusive edges into a pixel count, so the label wraps to the exact free
        // width.
        const std::unique_ptr<QTextDocument> label = ButtonDocument(button, content.right() - labelLeft + 1);
        // Text buttons get the button colour and centred alignment across the whole document.
        // Other button types keep the document's own formats.
        if (button.type == QLatin1String("text")) {
            QTextCursor all(label.get());
            all.select(QTextCursor::Document);
            QTextCharFormat color;
            color.setForeground(TextButtonColor());
            all.mergeCharFormat(color);
            QTextBlockFormat centred;
            centred.setAlignment(Qt::AlignHCenter);
            all.mergeBlockFormat(centred);
        }
        const int labelHeight = int(label->size().height());
        painter->save();
        // The label is centred vertically in its row: a 40 px row with an 18 px label is drawn 11
        // px down. Save and restore keep the translation from shifting the rows that follow.
        painter->translate(labelLeft, y + (height - labelHeight) / 2);
        label->drawContents(painter);
        painter->restore();
        return true;
    });
}

// ---- Footers ----

void MsgListItemDelegate::DrawFooterLine(QPainter* painter, const RowRef& row, const QPoint& from, const QPoint& to) const
{
    painter->save();
    painter->setPen(QPen(row.own ? MsgRowStyle::OwnFooterLineColor() : MsgRowStyle::OtherFooterLineColor(), 1));
    painter->drawLine(from, to);
    painter->restore();
}

void MsgListItemDelegate::DrawBubbleFooter(QPainter* painter, const RowRef& row, const QRect& bubble) const
{
    const QStringList texts = BubbleFooterTexts(*row.msg);
    const QRect footer = FooterRect(row, bubble);
    // Nothing at all is drawn, not even the line, when there is no text or no footer rect.
    if (texts.isEmpty() || !footer.isValid())
        return;
    DrawFooterLine(painter, row, footer.topLeft(), footer.topRight());
    // A cut text, a deleted or an expired file: one text across the footer.
    const bool saveActions = row.msg->type == 2 && row.msg->file.owner != kAllOnesId &&
                             row.msg->file.id != QLatin1String("AA");
    if (!saveActions) {
        DrawFooterText(painter, footer, texts.first());
        return;
    }
    QRect left;
    QRect right;
    SplitFooter(footer, left, right);
    DrawFooterText(painter, left, texts.first());
    // The second text is drawn only when the cloud split gave a right half and a second text
    // exists.
    if (!right.isValid() || texts.size() < 2)
        return;
    DrawFooterLine(painter, row, QPoint(left.right(), footer.top()), QPoint(left.right(), footer.bottom()));
    DrawFooterText(painter, right, texts.at(1));
}

void MsgListItemDelegate::DrawLinkFooter(QPainter* painter, const RowRef& row, const QRect& bubble) const
{
    const QRect footer = FooterRect(row, bubble);
    if (!footer.isValid())
        return;
    DrawFooterLine(painter, row, footer.topLeft(), footer.topRight());
    QRect left;
    QRect right;
    // Unlike file footers, link footers are always split, whatever the edition.
    SplitHalves(footer, left, right);
    DrawFooterLine(painter, row, QPoint(left.right(), footer.top()), QPoint(left.right(), footer.bottom()));
    DrawFooterText(painter, left, tr("Property"));
    DrawFooterText(painter, right, tr("Copy URL"));
}
