/*
 * Paints the feed-group alert rows entirely from the model's roles: header rows with lines, fold
 * arrow and team name, and group rows with the elided group name, three labels and three drop-down
 * faces. The geometry is built from the row's right edge: ComboRect places each drop-down and
 * LabelRect puts its label just before it. FeedGroupsAlertListWidget uses ComboRect to hit-test
 * presses and place its real editor, and PaintCombo to draw that editor, so the painted face and
 * the open drop-down line up. The labels are translated once, in the constructor.
 */
#include "config/FeedGroupsAlertListItemDelegate.h"

#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilText.h"
#include "app/DpiUtil.h"
#include "app/FontHelper.h"
#include "config/ConfigStyle.h"
#include "config/FeedGroupsAlertModel.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>

FeedGroupsAlertListItemDelegate::FeedGroupsAlertListItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent),
      comboArrowPixmap_(CommonUtil::LoadScaledPixmap(QLatin1String(ConfigStyle::kComboArrow))),
      expandedPixmap_(CommonUtil::LoadScaledPixmap(QLatin1String(ConfigStyle::kFoldArrows), 0, 0, 11, 10)),
      collapsedPixmap_(CommonUtil::LoadScaledPixmap(QLatin1String(ConfigStyle::kFoldArrows), 12, 0, 11, 10)),
      labelFont_(FontHelper().SetPointSize(9, true).Font()),
      comboFont_(FontHelper().SetPointSize(ConfigStyle::kAlertComboPointSize, true).SetBold(true).Font())
{
    // The rows keep the language they were built in.
    labels_[0] = QCoreApplication::translate("FeedGroupsAlertItemWidget", "New post");
    labels_[1] = QCoreApplication::translate("FeedGroupsAlertItemWidget", "Comment");
    labels_[2] = QCoreApplication::translate("FeedGroupsAlertItemWidget", "Watch feed");
}

QString FeedGroupsAlertListItemDelegate::ChoiceText(bool on)
{
    return on ? QCoreApplication::translate("FeedGroupsAlertItemWidget", "On")
              : QCoreApplication::translate("FeedGroupsAlertItemWidget", "Off");
}

QRect FeedGroupsAlertListItemDelegate::ComboRect(const QRect& row, int choice) const
{
    // From the right: a 10-pixel gap after each drop-down, its label before it.
    const int width = DpiUtil::Scale(ConfigStyle::kAlertComboWidth);
    const int height = DpiUtil::Scale(ConfigStyle::kAlertComboHeight);
    const QFontMetrics metrics(labelFont_);
    int right = row.right() + 1;
    // Walks from the last drop-down leftwards. With Scale as 1, a row right of 499 and label
    // widths 50, 60 and 70: i=2 gives a combo at x 440, then right = 440 - 80 = 360; i=1 gives x
    // 300, right = 230; i=0 gives x 170 to 219.
    for (int i = 2; i >= choice; --i) {
        right -= DpiUtil::Scale(10);
        const QRect combo(right - width, row.top() + (row.height() - height) / 2, width, height);
        if (i == choice)
            return combo;
        right = combo.left() - (metrics.horizontalAdvance(labels_[i]) + 10);
    }
    // A choice above 2 skips the loop and gets a null rectangle.
    return QRect();
}

QRect FeedGroupsAlertListItemDelegate::LabelRect(const QRect& row, int choice) const
{
    const QRect combo = ComboRect(row, choice);
    // The label's box ends at its drop-down's left edge and is its text advance plus 10 wide;
    // paint trims 5 from each side, so the text is centred in what is left.
    const int width = QFontMetrics(labelFont_).horizontalAdvance(labels_[choice]) + 10;
    return QRect(combo.left() - width, row.top(), width, row.height());
}

void FeedGroupsAlertListItemDelegate::PaintCombo(QPainter* painter, const QRect& r, const QString& text, bool enabled,
                                                 bool hovered) const
{
    painter->fillRect(r, !enabled ? ConfigStyle::DisabledComboColor()
                                  : hovered ? ConfigStyle::ComboHoverColor() : ConfigStyle::PageColor());
    painter->setPen(ConfigStyle::ComboOutlineColor());
    // The outline is drawn one pixel inside the right and bottom edges, so the pen's stroke stays
    // inside r.
    painter->drawRect(QRect(r.topLeft(), QPoint(r.right() - 1, r.bottom() - 1)));
    painter->setFont(comboFont_);
    painter->setPen(enabled ? ConfigStyle::ComboTextColor() : ConfigStyle::DisabledComboTextColor());
    painter->drawText(QRect(QPoint(r.left() + 7, r.top() + 5), QPoint(r.right() - 20, r.bottom() - 5)),
                      Qt::AlignLeft | Qt::AlignVCenter, text);
    // The arrow sits 5 pixels inside the right edge and is centred vertically; the text box ends
    // 20 pixels before the right edge to leave room for it.
    painter->drawPixmap(r.right() - 5 - comboArrowPixmap_.width() + 1,
                        (r.top() + r.bottom()) / 2 - (comboArrowPixmap_.height() - 1) / 2, comboArrowPixmap_);
}

void FeedGroupsAlertListItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const
{
    const QRect r = option.rect;
    // The name box starts 10 pixels in and, until a branch narrows it, runs 10 past the row's
    // right edge.
    QRect text(QPoint(r.left() + 10, r.top()), QPoint(r.right() + 10, r.bottom()));
    painter->save();
    if (index.data(FeedGroupsAlertModel::HeaderRole).toBool()) {
        painter->fillRect(r, ConfigStyle::PageColor());
        painter->setPen(ConfigStyle::ListLineColor());
        // The first header gets no top line; every header gets a bottom line.
        if (!index.data(FeedGroupsAlertModel::FirstHeaderRole).toBool())
            painter->drawLine(r.topLeft(), r.topRight());
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        const QPixmap& arrow =
            index.data(FeedGroupsAlertModel::ExpandedRole).toBool() ? expandedPixmap_ : collapsedPixmap_;
        // Both arrows are cut 11 by 10 from the same image, so expandedPixmap_'s size places
        // either one.
        painter->drawPixmap(r.left() + 10, (r.top() + r.bottom()) / 2 - (expandedPixmap_.height() - 1) / 2, arrow);
        // The team name starts 11 pixels after the arrow.
        text.setLeft(r.left() + 10 + (expandedPixmap_.width() - 1) + 11);
    } else {
        painter->fillRect(r, ConfigStyle::GroupRowColor());
        // A group's name ends 5 pixels before the first label, so it is elided there.
        text.setRight(LabelRect(r, 0).left() - 5);
        const bool editable = index.data(FeedGroupsAlertModel::AlertEditableRole).toBool();
        // Hover is decided from the cursor's position at paint time; without a widget, (-1, -1)
        // lies outside every drop-down.
        const QPoint mouse = option.widget ? option.widget->mapFromGlobal(QCursor::pos()) : QPoint(-1, -1);
        for (int choice = 0; choice < 3; ++choice) {
            painter->setFont(labelFont_);
            painter->setPen(ConfigStyle::ComboTextColor());
            painter->drawText(LabelRect(r, choice).adjusted(5, 0, -5, 0), Qt::AlignCenter, labels_[choice]);
            const QRect combo = ComboRect(r, choice);
            // The watch-feed drop-down is enabled on every group row; the other two follow
            // AlertEditableRole, the same rule OpenChoice applies.
            const bool enabled = choice == 2 || editable;
            PaintCombo(painter, combo,
                       ChoiceText(index.data(FeedGroupsAlertModel::ChoiceRole(choice)).toBool()), enabled,
                       enabled && (option.state & QStyle::State_MouseOver) && combo.contains(mouse));
        }
    }
    // The last row gets a bottom line that closes the list.
    if (index.data(FeedGroupsAlertModel::LastRowRole).toBool()) {
        painter->setPen(ConfigStyle::ListLineColor());
        painter->drawLine(r.bottomLeft(), r.bottomRight());
    }
    const QFont nameFont = FontHelper().SetPointSize(9, true).SetBold(true).Font();
    painter->setFont(nameFont);
    painter->setPen(ConfigStyle::GroupNameColor());
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                      CommonUtil::ElideTextWithFont(nameFont, index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                                    text.right() - text.left() + 1));
    painter->restore();
}

QSize FeedGroupsAlertListItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!index.isValid())
        return QSize(-1, -1);
    // Without a valid rect the row is 20 wide.
    const int width = option.rect.isValid() ? option.rect.width() : 20;
    const bool header = index.data(FeedGroupsAlertModel::HeaderRole).toBool();
    // Header rows are kAlertRowHeight unscaled; group rows are Scale(kAlertRowHeight).
    return QSize(width, header ? ConfigStyle::kAlertRowHeight : DpiUtil::Scale(ConfigStyle::kAlertRowHeight));
}
