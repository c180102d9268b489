/*
 * Paints each row of the mention picker from the candidate's stored record and the team's user
 * data. The list's teamId_ chooses between the hint row and a person row, and mode_ chooses the
 * hint text and whether a membership status follows the department. JobText and StatusText build
 * the texts that follow the name and the department.
 */
#include "feed/compose/AtTagListItemDelegate.h"

#include "app/CommonUtilPaint.h"
#include "app/CommonUtilText.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "app/FontHelper.h"
#include "app/UserConfig.h"
#include "feed/compose/AtTagListItem.h"
#include "feed/compose/AtTagListWidget.h"
#include "feed/compose/TagPickerRows.h"
#include "feed/compose/ComposerStyle.h"
#include "image/PixPool.h"
#include "org/TeamPool.h"

#include <QtGui/QPainter>

using namespace ComposerStyle;

QString AtTagListItemDelegate::JobText(const user_info& user)
{
    UserConfig* config = UserConfig::GetInstance();
    // With no config, both parts are shown.
    const QString job = (!config || config->ShowDutyDepartmentTree()) ? user.job_title : QString();
    QString position = (!config || config->ShowRankDepartmentTree()) ? user.position : QString();
    const EditionConfig* edition = EditionConfig::GetInstance();
    // For example, job "Lead" and position "Lead" give "Lead" when the edition merges them, and
    // "Lead/Lead" when it does not. If one part is empty, only the other is shown.
    if (edition && edition->mergeEqualJobTitle_ && !job.isEmpty() && job == position)
        position.clear();
    if (!job.isEmpty() && !position.isEmpty())
        return QStringLiteral("%1/%2").arg(job, position);
    return job.isEmpty() ? position : job;
}

QString AtTagListItemDelegate::StatusText(bool joined)
{
    const EditionConfig* edition = EditionConfig::GetInstance();
    const bool colleague = edition && edition->editionType_ == 3;
    const QString word = colleague ? (joined ? tr("colleague") : tr("not colleague")) : (joined ? tr("member") : tr("not member"));
    return QStringLiteral(" - %1").arg(word);
}

AtTagListItemDelegate::AtTagListItemDelegate(AtTagListWidget* list)
    : QStyledItemDelegate(list), defaultPicture_(QStringLiteral(":/Holvik/image/img_profile.png")), list_(list)
{
}

int AtTagListItemDelegate::GetListSize(int rows)
{
    return rows * kMentionRowHeight;
}

QSize AtTagListItemDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    return TagPickerRows::SizeHint(list_, index, kMentionRowHeight);
}

void AtTagListItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!list_ || !index.isValid())
        return;
    // Rows that are not AtTagListItem are left unpainted.
    const auto* item = dynamic_cast<const AtTagListItem*>(list_->item(index.row()));
    if (!item)
        return;
    const QRect row = option.rect;
    painter->save();
    TagPickerRows::PaintBase(painter, list_, index, row, MentionLine());
    // With no team, every row is the hint. A mode other than 0 or 1 paints an empty hint.
    if (list_->teamId_ == 0) {
        QString hint;
        if (mode_ == 0)
            hint = tr("If you select a team\nYou can use the tagging feature.");
        else if (mode_ == 1)
            hint = tr("If you select a group Feeds\nYou can use the tagging feature.");
        TagPickerRows::PaintHint(painter, row, hint);
        painter->restore();
        return;
    }
    const tag_user_info& info = item->Info();
    const user_info* known = TeamPool::GetUser(list_->teamId_, info.user, 0);
    // Unknown users still get a department line from the fallback user, but no job text.
    const user_info* person = known ? known : TeamPool::GetUnknownUser();

    // The picture's top sits 14 px above the row's middle.
    const QRect picture(row.left() + 8, (row.top() + row.bottom()) / 2 - 14, kMentionPicture, kMentionPicture);
    QPixmap pixmap = PixPool::GetThumbPixmap(PixPool::GetProfileThumbUrl(list_->teamId_, info.user, kProfileThumbSize), true);
    if (pixmap.isNull())
        pixmap = defaultPicture_;
    CommonUtil::DrawCircularPixmap(painter, picture, pixmap);

    const QFont nameFont = FontHelper(painter).SetPointSize(kPickerTextPointSize, true).SetBold(true).Font();
    const QRect nameArea(QPoint(picture.right() + 8, row.top() + 10), QPoint(row.right(), row.bottom() + 10));
    QRect nameBox = CommonUtil::DrawTextWithFont(painter, nameArea, Qt::AlignLeft | Qt::AlignTop, info.name, nameFont,
                                                 PickerName(), false, true);
    // An empty name leaves a null box. A one-line box at the name's position keeps the job text
    // and the second line placed.
    if (nameBox.isNull())
        nameBox = QRect(nameArea.topLeft(), QSize(0, QFontMetrics(nameFont).height()));
    const QString job = known ? JobText(*known) : QString();
    if (!job.isEmpty()) {
        const QFont jobFont = FontHelper(painter).SetPointSize(kPickerTextPointSize, true).Font();
        const QRect jobArea(QPoint(nameBox.right() + 5, nameBox.top()), QPoint(row.right() - 5, nameBox.bottom()));
        CommonUtil::DrawTextWithFont(painter, jobArea, Qt::AlignLeft | Qt::AlignTop, job, jobFont, PickerJob(), true);
    }

    const QRect second(QPoint(picture.right() + 8, nameBox.bottom() + 4), QPoint(row.right() - 8, row.bottom()));
    QString status;
    QFont secondFont = nameFont;
    if (mode_ == 1) {
        status = StatusText(info.joined);
        secondFont = FontHelper(painter).SetPointSize(kPickerSmallPointSize, true).Font();
    }
    // The department is elided to the width left after the status, so the status always fits. For
    // example, a 200 px line and a 60 px status leave 140 px.
    const int statusWidth = QFontMetrics(secondFont).horizontalAdvance(status);
    const QString department = CommonUtil::ElideTextWithFont(secondFont, person ? person->department.name : QString(),
                                                             Qt::ElideRight, qMax(0, second.width() - statusWidth),
                                                             painter->device());
    CommonUtil::DrawTextWithFont(painter, second, Qt::AlignLeft | Qt::AlignTop, department + status, secondFont,
                                 PickerSub());
    painter->restore();
}
