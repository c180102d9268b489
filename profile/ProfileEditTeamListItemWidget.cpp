/*
 * Builds and drives one row of the team list. SetupUi lays out the name label, the status combo,
 * the memo button and the more button; the constructor then styles them per edition, giving either
 * a tall row with status controls or a low clickable row without them. SetProfile stores the
 * user_info the row reports from and sets the label and more-button captions. SetUserStatusList
 * later fills and enables the combo, and GetUserStatusIndex reads it back. The memo is edited in a
 * modal dialog and kept in the stored profile, and whether it is empty picks the memo icon.
 */
#include "profile/ProfileEditTeamListItemWidget.h"

#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilStyle.h"
#include "app/CommonUtilText.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "profile/ProfileStyle.h"
#include "widgets/QSkinButton.h"
#include "widgets/QSkinComboBox.h"
#include "widgets/SimpleTextEditDlg.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QStyle>

namespace {

using namespace ProfileStyle;

// Checked at each use: the status controls, the hover painting and clicks on the whole row all key
// off this one flag.
bool UserStatusEnabled()
{
    return EditionConfig::GetInstance()->userStatusEnabled_;
}

// The two captions of the more button belong to the top bar's catalogue context.
QString OwnProfileCaption()
{
    // The source text is a catalogue key and must match the HeadWidget context's entries exactly
    // as written.
    return QCoreApplication::translate("HeadWidget", "CustomSettting");
}

QString DefaultProfileCaption()
{
    return QCoreApplication::translate("HeadWidget", "DefaultSettting");
}

}  // namespace

ProfileEditTeamListItemWidget::ProfileEditTeamListItemWidget(QWidget* parent)
    : QWidget(parent)
{
    SetupUi();
    // Styled after SetupUi because the label must exist first; the installed filter lets
    // eventFilter paint the label's text itself.
    CommonUtil::SetWidgetFont(teamNameLabel_, kValuePoints, true, true);
    teamNameLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    teamNameLabel_->installEventFilter(this);

    const bool statuses = UserStatusEnabled();
    // The fixed height must equal the list item's size hint, which ProfileEditTeamList::AddTeam
    // derives from the same flag and constants.
    const int rowHeight = DpiUtil::Scale(statuses ? kTeamRowHeight : kTeamRowHeightPlain);
    setFixedHeight(rowHeight);
    if (statuses) {
        userstatusCombo_->setCursor(Qt::PointingHandCursor);
        // The combo starts disabled, so GetUserStatusIndex reports -1 until SetUserStatusList
        // fills it.
        userstatusCombo_->setEnabled(false);
        if (EditionConfig::GetInstance()->editionType_ == 1) {
            // Memo pixmaps are loaded only for edition type 1; in other editions they stay null,
            // and UpdateMemoSkin then leaves the button's skin alone.
            memoOnPixmap_ = CommonUtil::LoadScaledPixmap(QLatin1String(kMemoOn));
            memoOffPixmap_ = CommonUtil::LoadScaledPixmap(QLatin1String(kMemoOff));
            memoButton_->SetSkinPixmap(memoOffPixmap_, true);
            memoButton_->SetImageSize(memoOffPixmap_.width(), memoOffPixmap_.height());
            memoButton_->SetFontPointSize(kValuePoints);
            memoButton_->SetTextColor(ValueText());
            memoButton_->SetTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            memoButton_->SetTextPos(QPoint(DpiUtil::Scale(kMemoTextLeft), 0));
            memoButton_->SetImagePos(QPoint(1, 7));
            const QRect text = CommonUtil::TextBoundingRectWithFont(memoButton_->font(), QRect(0, 0, 1000, 100),
                                                                    Qt::AlignLeft, tr("Status memo"));
            // The width is the scaled text offset plus the measured caption width, so the icon and
            // the whole caption fit; the 1000x100 rect is only a wide bound for measuring.
            memoButton_->setFixedWidth(DpiUtil::Scale(kMemoTextLeft) + text.width());
            memoButton_->setCursor(Qt::PointingHandCursor);
            memoButton_->setEnabled(false);
            connect(memoButton_, &QAbstractButton::clicked, this, &ProfileEditTeamListItemWidget::OnMemoButtonClicked);
        } else {
            memoButton_->hide();
        }
    } else {
        // Without statuses the whole row is the click target: mousePressEvent emits the more
        // signal and paintEvent fills a hover colour, which needs WA_Hover to get repaints on
        // enter and leave.
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);  // repainted as the mouse comes and goes
        userstatusCombo_->setEnabled(false);
        userstatusCombo_->hide();
        memoButton_->hide();
    }

    const QPixmap arrow = CommonUtil::LoadScaledPixmap(QLatin1String(kMoreArrow));
    moreButton_->SetSkinPixmap(arrow, true);
    moreButton_->SetImageSize(arrow.width(), arrow.height());
    moreButton_->setText(OwnProfileCaption());
    moreButton_->SetFontPointSize(kValuePoints);
    moreButton_->SetTextColor(ValueText());
    moreButton_->SetTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const QRect text = CommonUtil::TextBoundingRect(kValuePoints, false, QRect(0, 0, 1000, 100), Qt::AlignLeft,
                                                    OwnProfileCaption());
    // Sized to its caption plus padding and 10 scaled pixels shorter than the row. The arrow
    // position below is computed from these final sizes (right edge, vertically centred), so
    // sizing must come first.
    moreButton_->setFixedSize(DpiUtil::Scale(kMoreTextPad) + text.width(), rowHeight - DpiUtil::Scale(10));
    moreButton_->SetImagePos(QPoint(moreButton_->width() - arrow.width() - DpiUtil::Scale(kMoreArrowRight),
                                    (moreButton_->height() - arrow.height()) / 2));
    moreButton_->setCursor(Qt::PointingHandCursor);
    connect(moreButton_, &QAbstractButton::clicked, this, &ProfileEditTeamListItemWidget::OnMoreButtonClicked);
}

ProfileEditTeamListItemWidget::~ProfileEditTeamListItemWidget() = default;

void ProfileEditTeamListItemWidget::SetupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ProfileEditTeamListItemWidget"));
    // Layout defaults only; the constructor's setFixedHeight overrides this height afterwards.
    resize(387, kTeamRowHeight);
    setWindowTitle(QStringLiteral("ProfileEditTeamListItemWidget"));
    horizontalLayout = new QHBoxLayout(this);
    horizontalLayout->setSpacing(10);
    horizontalLayout->setContentsMargins(0, 5, style()->pixelMetric(QStyle::PM_LayoutRightMargin), 5);
    teamNameLabel_ = new QLabel(this);
    teamNameLabel_->setObjectName(QStringLiteral("teamNameLabel_"));
    teamNameLabel_->setTextFormat(Qt::PlainText);
    teamNameLabel_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    userstatusCombo_ = new QSkinComboBox(this);
    userstatusCombo_->setObjectName(QStringLiteral("userstatusCombo_"));
    userstatusCombo_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    memoButton_ = new QSkinButton(this);
    memoButton_->setObjectName(QStringLiteral("memoButton_"));
    memoButton_->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    memoButton_->setText(tr("Status memo"));
    moreButton_ = new QSkinButton(this);
    moreButton_->setObjectName(QStringLiteral("moreButton_"));
    moreButton_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    moreButton_->setFixedWidth(80);
    for (QWidget* widget : std::initializer_list<QWidget*>{teamNameLabel_, userstatusCombo_, memoButton_, moreButton_})
        horizontalLayout->addWidget(widget);
}

void ProfileEditTeamListItemWidget::SetProfile(const user_info& profile)
{
    profile_ = profile;
    // A primary entry shows the bare team name; other entries show "Team(Department)", falling
    // back to the team name when the department name is empty, e.g. "Sales(Sales)".
    if (profile_.is_primary) {
        teamNameLabel_->setText(profile_.team_name);
    } else {
        const QString department = profile_.department.name.isEmpty() ? profile_.team_name : profile_.department.name;
        teamNameLabel_->setText(QStringLiteral("%1(%2)").arg(profile_.team_name, department));
    }
    // is_profile picks the own-profile caption and colour; otherwise the default-profile ones are
    // used.
    if (profile_.is_profile) {
        moreButton_->SetTextColor(OwnProfileText());
        moreButton_->setText(OwnProfileCaption());
    } else {
        moreButton_->SetTextColor(DefaultProfileText());
        moreButton_->setText(DefaultProfileCaption());
    }
    UpdateMemoSkin();
}

void ProfileEditTeamListItemWidget::UpdateMemoSkin()
{
    const QPixmap& skin = profile_.memo.isEmpty() ? memoOffPixmap_ : memoOnPixmap_;
    if (!skin.isNull())
        memoButton_->SetSkinPixmap(skin, true);
}

// Each call rebuilds the list: "No status" with data 0 at row 0, then one row per status with its
// index as data; the status whose name equals the profile's user_status becomes current, otherwise
// row 0 stays. E.g. statuses {5:"Away", 7:"Busy"} with user_status "Busy" give rows 0 to 2 with
// row 2 current, so GetUserStatusIndex returns 7. When statuses are off the call does nothing and
// the combo stays disabled.
void ProfileEditTeamListItemWidget::SetUserStatusList(const QVector<team_userstatus_info>& statuses)
{
    if (!UserStatusEnabled())
        return;
    userstatusCombo_->clear();
    userstatusCombo_->insertItem(0, QIcon(), tr("No status"), QVariant(0));
    userstatusCombo_->setCurrentIndex(0);
    for (const team_userstatus_info& status : statuses) {
        const int row = userstatusCombo_->count();
        userstatusCombo_->insertItem(row, QIcon(), status.name, QVariant(qint64(status.index)));
        if (status.name == profile_.user_status)
            userstatusCombo_->setCurrentIndex(row);
    }
    userstatusCombo_->setEnabled(true);
    memoButton_->setEnabled(true);
}

qint64 ProfileEditTeamListItemWidget::GetUserStatusIndex() const
{
    if (!userstatusCombo_->isEnabled())
        return -1;
    // Reads the index stored as the current row's data, which is 0 for the leading "No status"
    // row.
    return userstatusCombo_->currentData(Qt::UserRole).toLongLong();
}

void ProfileEditTeamListItemWidget::OnMoreButtonClicked()
{
    emit sig_teamMoreButtonClicked(profile_.team, profile_.organization_index);
}

void ProfileEditTeamListItemWidget::OnMemoButtonClicked()
{
    // The dialog runs modally; the memo is replaced only on Ok, and the icon is refreshed either
    // way.
    SimpleTextEditDlg dialog(this);
    dialog.SetText(profile_.memo);
    dialog.setWindowTitle(tr("Status memo"));
    dialog.caption_ = tr("Please write a brief note of your absence.");
    dialog.SetEmoticonButtonVisible(true);
    if (dialog.exec() == QMessageBox::Ok)
        profile_.memo = dialog.GetText();
    UpdateMemoSkin();
}

bool ProfileEditTeamListItemWidget::eventFilter(QObject* watched, QEvent* event)
{
    // Draws the label's text through CommonUtil::DrawText with the value font and colour, and
    // returns true so the label's own painting is skipped.
    if (watched == teamNameLabel_ && event->type() == QEvent::Paint) {
        QPainter painter(teamNameLabel_);
        CommonUtil::DrawText(&painter, teamNameLabel_->rect(), Qt::AlignLeft | Qt::AlignVCenter, teamNameLabel_->text(),
                             kValuePoints, true, ValueText(), true);
        return true;
    }
    return false;
}

void ProfileEditTeamListItemWidget::mousePressEvent(QMouseEvent*)
{
    if (!UserStatusEnabled())
        emit sig_teamMoreButtonClicked(profile_.team, profile_.organization_index);
}

void ProfileEditTeamListItemWidget::paintEvent(QPaintEvent* event)
{
    // Hover is tested against the cursor position at paint time, so the fill shows only while the
    // pointer is over the row.
    if (!UserStatusEnabled() && rect().contains(mapFromGlobal(QCursor::pos()))) {
        QPainter painter(this);
        painter.fillRect(rect(), RowHover());
    }
    QWidget::paintEvent(event);
}
