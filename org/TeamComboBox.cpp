/*
 * Draws the combo box's closed face itself and leaves list entries to TeamComboBoxItemDelegate.
 * Both paint the text through the shared static PaintEntryText, using the entry's feedgroups_info
 * stored under Qt::UserRole. The closed face gets a hover-dependent background, a one-pixel frame
 * and the drop arrow at the right, and the text takes the rest.
 */
#include "org/TeamComboBox.h"

#include "api/FeedGroupRecords.h"
#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilStyle.h"
#include "org/TeamComboBoxItemDelegate.h"
#include "org/TeamPool.h"
#include "widgets/KitStyle.h"

#include <QtGui/QPainter>
#include <QtWidgets/QStyleOptionComboBox>

namespace {

const int kFlags = Qt::AlignLeft | Qt::AlignVCenter;

}  // namespace

TeamComboBox::TeamComboBox(QWidget* parent)
    : QComboBox(parent),
      arrowPixmap_(CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/icon_dropbox.png")))
{
    // The delegate reads showTeamName_ back through its parent, so this box must stay its parent.
    setItemDelegate(new TeamComboBoxItemDelegate(this));
    CommonUtil::SetScrollBarStyle(this);
}

void TeamComboBox::PaintEntryText(QPainter* painter, const QRect& rect, const feedgroups_info& info,
                                  const QString& text, bool showTeamName, bool inList)
{
    // Team 0 or group 0 shows the given display text, bold only for a team entry, and darker in
    // the list than in the closed box.
    if (info.team == 0 || info.feedgroup == 0) {
        const QColor color = inList ? KitStyle::Black() : KitStyle::NameText();
        CommonUtil::DrawText(painter, rect, kFlags, text, 9, info.team != 0, color, true);
        return;
    }
    if (!showTeamName) {
        const QString group = inList ? QStringLiteral("- %1").arg(info.groupname) : info.groupname;
        CommonUtil::DrawText(painter, rect, kFlags, group, 9, false, KitStyle::Black(), true);
        return;
    }
    const QRect team = CommonUtil::DrawText(painter, rect, kFlags, TeamPool::GetTeamName(info.team), 9, true,
                                            KitStyle::Black(), true, true);
    // Too little room after the team's name for the group.
    if (rect.right() - team.right() + 1 <= 10)
        return;
    // The group text starts at the right edge of the team name and shares its top and bottom.
    const QRect group(QPoint(team.right(), team.top()), QPoint(rect.right(), team.bottom()));
    CommonUtil::DrawText(painter, group, kFlags, QStringLiteral(" - %1").arg(info.groupname), 9, false, KitStyle::Black(),
                         true);
}

void TeamComboBox::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    const QVariant data = currentData(Qt::UserRole);
    if (!data.isValid())
        return;
    const feedgroups_info info = data.value<feedgroups_info>();
    QStyleOptionComboBox option;
    initStyleOption(&option);
    QPainter painter(this);
    const QRect bounds = rect();
    const bool hovered = isEnabled() && (option.state & QStyle::State_MouseOver);
    painter.fillRect(bounds, hovered ? COLOR_LIST_ITEM_SELECTED_BG : COLOR_LIST_ITEM_BG);
    painter.setPen(KitStyle::ComboFrame());
    painter.drawRect(QRect(bounds.topLeft(), bounds.bottomRight() - QPoint(1, 1)));

    // Seven pixels of padding on the left and ten on the right. The arrow sits flush right and
    // centred: for content rows 0..29 and a 10-pixel arrow, its top is 14 - 4 = 10.
    QRect content = bounds.adjusted(7, 0, -10, 0);
    const int arrowTop = (content.top() + content.bottom()) / 2 - (arrowPixmap_.height() - 1) / 2;
    painter.drawPixmap(content.right() - arrowPixmap_.width() + 1, arrowTop, arrowPixmap_);
    content.setRight(content.right() - arrowPixmap_.width());
    PaintEntryText(&painter, content, info, currentText(), showTeamName_, false);
}
