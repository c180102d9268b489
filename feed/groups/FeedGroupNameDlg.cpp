// The creation dialog's form, its team list, the invited people and the cover area. The request
// and its answers are in FeedGroupNameDlgSubmit.cpp.

#include "feed/groups/FeedGroupNameDlg.h"

#include "api/Holvikapi.h"
#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilStyle.h"
#include "app/CommonUtilText.h"
#include "app/DpiUtil.h"
#include "app/FontHelper.h"
#include "feed/groups/FeedGroupStyle.h"
#include "feed/list/FeedHost.h"
#include "org/JoinList.h"
#include "org/JoinListItem.h"
#include "org/JoinOtherDlg.h"
#include "api/TeamRecords.h"
#include "api/UserRecords.h"
#include "org/TeamPool.h"
#include "widgets/MsgBox.h"
#include "widgets/QSkinButton.h"
#include "widgets/QSkinComboBox.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

using namespace FeedGroupStyle;

// Static, so one value is shared by every dialog of this class and carries over from one dialog to
// the next; it holds the combo index of the last team change that was accepted, and
// OnTeamComboChanged compares new indexes with it.
int FeedGroupNameDlg::lastTeamIndex_ = 0;

namespace {

// Builds a plain, zero-width-shadow separator that the layouts below use between the columns and
// above the button bar.
QFrame* Line(QWidget* parent, const char* name, QFrame::Shape shape)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(shape);
    line->setFrameShadow(QFrame::Plain);
    line->setLineWidth(0);
    // Caps the thin side at 1 pixel so the separator stays a line, even with its stretch factor of
    // 1 next to the 280 of the columns.
    if (shape == QFrame::VLine)
        line->setMaximumWidth(1);
    else
        line->setMaximumHeight(1);
    line->setStyleSheet(KitStyle::LineSheet());
    return line;
}

// Loads one 30×30 frame of the change-photo strip, taken from x = index*31; for example, index 2
// starts at x 62. The constructor uses indexes 0, 1 and 2 for the normal, hover and pressed
// frames.
QPixmap ChangeFrame(int index)
{
    return CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/btn_change_photo.png"), index * 31, 0, 30, 30);
}

}  // namespace

FeedGroupNameDlg::FeedGroupNameDlg(QWidget* parent) : QDialog(parent), api_(new Holvikapi)
{
    SetupForm();
    defaultCover_ = CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/cover_01.png"));
    // cover_ starts as the default picture; SetCoverPath later replaces it or sets it to null.
    cover_ = defaultCover_;
    closePixmap_ = CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/btn_close.png"));
    changePixmap_ = ChangeFrame(0);
    changeHoverPixmap_ = ChangeFrame(1);
    changePressedPixmap_ = ChangeFrame(2);

    connect(inputEdit_, &QLineEdit::textChanged, this, &FeedGroupNameDlg::OnInputEditTextChanged);
    connect(joinButton_, &QPushButton::clicked, this, &FeedGroupNameDlg::OnJoinButtonClicked);
    connect(makeButton_, &QPushButton::clicked, this, &FeedGroupNameDlg::OnMakeButtonClicked);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(joinList_, &JoinList::sig_XRectClicked, this, &FeedGroupNameDlg::OnJoinItemRemoveClicked);
    // qOverload picks the int version of the overloaded currentIndexChanged signal.
    connect(teamComboBox_, qOverload<int>(&QComboBox::currentIndexChanged), this, &FeedGroupNameDlg::OnTeamComboChanged);
    // The filter sends every event of the cover area to FilterImageWidgetEvent. Mouse tracking
    // makes MouseMove arrive without a button held, so the change button can repaint its hover
    // frame.
    imageWidget_->installEventFilter(this);
    imageWidget_->setMouseTracking(true);
    // The member header is painted by PaintJoinLabel instead of by the label's own text.
    joinLabel_->installEventFilter(this);
    // Focus is given after a short delay rather than at once. The edit is the context object, so
    // the call is dropped if the edit no longer exists.
    QTimer::singleShot(100, inputEdit_, [edit = inputEdit_] { edit->setFocus(Qt::OtherFocusReason); });
    QObject* app = QCoreApplication::instance();
    // Connects by string only when the application object declares this signal, so the dialog also
    // works with an application that has no such signal.
    if (app && app->metaObject()->indexOfSignal("sig_languageChanged()") >= 0)
        connect(app, SIGNAL(sig_languageChanged()), this, SLOT(OnLanguageChanged()));
    // Runs after SetupForm, so every widget built there is in the tree it scales.
    DpiUtil::ScaleWidgetTree(this);
}

FeedGroupNameDlg::~FeedGroupNameDlg() = default;

// Builds the top area as two equal columns around a vertical line. The left column holds the cover
// area, the team combo and the name edit with its counter, centred by spacers. The right column
// holds the member header with Invite, a guide text and the join list. Below a horizontal line,
// Complete and Cancel are centred between two spacers.
void FeedGroupNameDlg::SetupForm()
{
    setObjectName(QStringLiteral("FeedGroupNameDlg"));
    resize(650, 470);
    // Drops the context-help button from the title bar and keeps the close button.
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowCloseButtonHint);
    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    topWidget = new QWidget(this);
    topWidget->setObjectName(QStringLiteral("topWidget"));
    horizontalLayout_2 = new QHBoxLayout(topWidget);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(0);
    horizontalLayout_2->setContentsMargins(0, 0, 0, 0);

    inputWidget_ = new QWidget(topWidget);
    inputWidget_->setObjectName(QStringLiteral("inputWidget_"));
    inputWidget_->setMinimumSize(280, 340);
    verticalLayout_2 = new QVBoxLayout(inputWidget_);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(10);
    verticalLayout_2->setContentsMargins(20, 20, 20, 20);
    verticalLayout_2->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    imageWidget_ = new QWidget(inputWidget_);
    imageWidget_->setObjectName(QStringLiteral("imageWidget_"));
    imageWidget_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    imageWidget_->setMinimumSize(240, 90);
    verticalLayout_2->addWidget(imageWidget_);
    teamComboBox_ = new QSkinComboBox(inputWidget_);
    teamComboBox_->setObjectName(QStringLiteral("teamComboBox_"));
    teamComboBox_->setMinimumSize(240, 30);
    teamComboBox_->setMaximumHeight(30);
    QFont comboFont = teamComboBox_->font();
    // pointSize() is -1 when a font was set in pixels, so 9 is used as the base size in that case.
    comboFont.setPointSize(FontHelper::ScaledSize(comboFont.pointSize() > 0 ? comboFont.pointSize() : 9, true));
    comboFont.setBold(true);
    teamComboBox_->setFont(comboFont);
    verticalLayout_2->addWidget(teamComboBox_);
    nameWidget_ = new QWidget(inputWidget_);
    nameWidget_->setObjectName(QStringLiteral("nameWidget_"));
    horizontalLayout_4 = new QHBoxLayout(nameWidget_);
    horizontalLayout_4->setObjectName(QStringLiteral("horizontalLayout_4"));
    horizontalLayout_4->setSpacing(0);
    horizontalLayout_4->setContentsMargins(0, 0, 0, 0);
    inputEdit_ = new QLineEdit(nameWidget_);
    inputEdit_->setObjectName(QStringLiteral("inputEdit_"));
    inputEdit_->setFrame(false);
    inputEdit_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The counter label shows "length/kMaxNameLength"; text.size() in OnInputEditTextChanged
    // counts the same units that this limit does.
    inputEdit_->setMaxLength(kMaxNameLength);
    QFont editFont = inputEdit_->font();
    editFont.setPointSize(FontHelper::ScaledSize(editFont.pointSize() > 0 ? editFont.pointSize() : 9, true));
    inputEdit_->setFont(editFont);
    CommonUtil::SetLineEditStyle(inputEdit_, QStringLiteral("242,242,242"), 1, 3, 1, 3);
    horizontalLayout_4->addWidget(inputEdit_);
    inputLabel_ = new QLabel(nameWidget_);
    inputLabel_->setObjectName(QStringLiteral("inputLabel_"));
    inputLabel_->setFixedWidth(35);
    inputLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont counterFont = inputLabel_->font();
    counterFont.setPointSize(FontHelper::ScaledSize(9, true));
    inputLabel_->setFont(counterFont);
    CommonUtil::SetWidgetColors(inputLabel_, KitStyle::SubText(), KitStyle::White());
    // Sets the counter's starting text, because textChanged does not fire until the first edit.
    inputLabel_->setText(QStringLiteral("0/%1").arg(kMaxNameLength));
    horizontalLayout_4->addWidget(inputLabel_);
    verticalLayout_2->addWidget(nameWidget_);
    verticalLayout_2->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // Both columns get stretch 280 and the line gets 1, so the columns share the width equally.
    horizontalLayout_2->addWidget(inputWidget_, 280);

    line = Line(topWidget, "line", QFrame::VLine);
    horizontalLayout_2->addWidget(line, 1);

    memberWidget_ = new QWidget(topWidget);
    memberWidget_->setObjectName(QStringLiteral("memberWidget_"));
    memberWidget_->setMinimumHeight(200);
    verticalLayout_3 = new QVBoxLayout(memberWidget_);
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout_3->setSpacing(0);
    verticalLayout_3->setContentsMargins(0, 0, 0, 0);
    joinWidget_ = new QWidget(memberWidget_);
    joinWidget_->setObjectName(QStringLiteral("joinWidget_"));
    joinWidget_->setMinimumHeight(50);
    horizontalLayout = new QHBoxLayout(joinWidget_);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(6);
    horizontalLayout->setContentsMargins(20, 0, 20, 0);
    joinLabel_ = new QLabel(joinWidget_);
    joinLabel_->setObjectName(QStringLiteral("joinLabel_"));
    horizontalLayout->addWidget(joinLabel_);
    joinButton_ = new QSkinButton(joinWidget_);
    joinButton_->setObjectName(QStringLiteral("joinButton_"));
    joinButton_->setFixedSize(90, 30);
    KitStyle::ApplySkin(joinButton_, KitStyle::RoundWhiteSmall());
    horizontalLayout->addWidget(joinButton_);
    verticalLayout_3->addWidget(joinWidget_);
    line_3 = Line(memberWidget_, "line_3", QFrame::HLine);
    verticalLayout_3->addWidget(line_3);
    guideLabel_ = new QLabel(memberWidget_);
    guideLabel_->setObjectName(QStringLiteral("guideLabel_"));
    guideLabel_->setMargin(5);
    guideLabel_->setStyleSheet(QStringLiteral("color: %1; background-color: transparent;")
                                   .arg(KitStyle::Sheet(KitStyle::SubText())));
    verticalLayout_3->addWidget(guideLabel_);
    joinList_ = new JoinList(memberWidget_);
    joinList_->setObjectName(QStringLiteral("joinList_"));
    joinList_->setFrameShadow(QFrame::Raised);
    joinList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    joinList_->setMouseTracking(true);
    joinList_->setDragEnabled(false);
    verticalLayout_3->addWidget(joinList_);
    horizontalLayout_2->addWidget(memberWidget_, 280);
    // Vertical stretch factors: 400 for the top area, 1 for the separator, 30 for the button bar.
    verticalLayout->addWidget(topWidget, 400);

    line_2 = Line(this, "line_2", QFrame::HLine);
    verticalLayout->addWidget(line_2, 1);

    bottomWidget = new QWidget(this);
    bottomWidget->setObjectName(QStringLiteral("bottomWidget"));
    bottomWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    horizontalLayout_3 = new QHBoxLayout(bottomWidget);
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    horizontalLayout_3->setSpacing(6);
    horizontalLayout_3->setContentsMargins(11, 11, 11, 11);
    horizontalLayout_3->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    makeButton_ = new QSkinButton(bottomWidget);
    makeButton_->setObjectName(QStringLiteral("makeButton_"));
    makeButton_->setMinimumSize(150, 40);
    KitStyle::ApplySkin(makeButton_, KitStyle::RoundBlue());
    makeButton_->SetFontBold(true);
    CommonUtil::SetWidgetColors(makeButton_, KitStyle::White(), KitStyle::Brand());
    horizontalLayout_3->addWidget(makeButton_);
    cancelButton_ = new QSkinButton(bottomWidget);
    cancelButton_->setObjectName(QStringLiteral("cancelButton_"));
    cancelButton_->setMinimumSize(150, 40);
    KitStyle::ApplySkin(cancelButton_, KitStyle::RoundWhite());
    horizontalLayout_3->addWidget(cancelButton_);
    horizontalLayout_3->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout->addWidget(bottomWidget, 30);
    // Called last because it sets texts on widgets created above.
    Retranslate();
}

void FeedGroupNameDlg::Retranslate()
{
    setWindowTitle(tr("Create a group"));
    joinButton_->setText(tr("Invite"));
    guideLabel_->setText(tr("Only group members can see the feed."));
    makeButton_->setText(tr("Complete"));
    cancelButton_->setText(tr("Cancel"));
    inputEdit_->setPlaceholderText(tr("Input GroupFeed Name."));
}

// Retranslate does not touch the combo. Row 0 is the "Select Team." placeholder only after
// FillTeamCombo has run, so the row is renamed only when the combo has rows. Before the first
// show, the placeholder is added later with the current language.
void FeedGroupNameDlg::OnLanguageChanged()
{
    Retranslate();
    if (teamComboBox_->count() > 0)
        teamComboBox_->setItemText(0, tr("Select Team."));
}

// Only stored. It is read by FillTeamCombo on the first show, so it must be set before the dialog
// is shown.
void FeedGroupNameDlg::SetDefaultTeam(quint64 team)
{
    defaultTeam_ = team;
}

// A zero team or an empty list is ignored and leaves any earlier defaults as they were. The users
// are added on the first show, together with the team.
void FeedGroupNameDlg::SetDefaultJoinList(quint64 team, const QVector<quint64>& users)
{
    if (team == 0 || users.isEmpty())
        return;
    defaultTeam_ = team;
    defaultUsers_ = users;
}

void FeedGroupNameDlg::showEvent(QShowEvent* event)
{
    // The combo is filled once, on the first show rather than in the constructor, so defaults set
    // between construction and showing take effect.
    if (firstShow_) {
        firstShow_ = false;
        FillTeamCombo();
    }
    QDialog::showEvent(event);
}

void FeedGroupNameDlg::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.fillRect(rect(), KitStyle::White());
}

// ---- Team and people ----

void FeedGroupNameDlg::FillTeamCombo()
{
    QList<team_info> teams;
    TeamPool::GetTeamList(teams);
    // Row 0 carries the data 0, so CurrentTeam returns 0 for it. Adding the first row to the empty
    // combo makes it current, and OnTeamComboChanged(0) runs with an empty list.
    teamComboBox_->addItem(QIcon(), tr("Select Team."), 0);
    int preset = 0;
    for (const team_info& team : qAsConst(teams)) {
        teamComboBox_->addItem(QIcon(), team.name, qulonglong(team.index));
        // Remembers the row of the default team. Example: teams A(5) and B(7) with default 7 give
        // rows [placeholder, A, B] and preset 2. An unknown default leaves the placeholder
        // selected.
        if (team.index == defaultTeam_ && defaultTeam_ != 0)
            preset = teamComboBox_->count() - 1;
    }
    // With exactly one team, its row is selected whatever the default. Selecting a nonzero row
    // triggers OnTeamComboChanged, which adds the user's own row to the still-empty list before
    // the default users are added.
    teamComboBox_->setCurrentIndex(teams.size() == 1 ? 1 : preset);
    AddJoinUsers(defaultTeam_, defaultUsers_);
}

// Returns 0 for the placeholder, and also when there is no current row, because toULongLong then
// fails.
quint64 FeedGroupNameDlg::CurrentTeam() const
{
    bool ok = false;
    const quint64 team = teamComboBox_->currentData().toULongLong(&ok);
    return ok ? team : 0;
}

void FeedGroupNameDlg::OnTeamComboChanged(int index)
{
    // -1 arrives when the combo has no current row.
    if (index < 0)
        return;
    // Switching teams with people already listed asks first. Answering no restores lastTeamIndex_,
    // and that restore calls back in with index == lastTeamIndex_, so the question is not asked
    // twice and the list is kept. Answering yes empties the list.
    if (joinList_->count() > 0 && index != lastTeamIndex_) {
        const QMessageBox::StandardButton answer = MsgBox::QuestionWithTexts(
            this, tr("Notice"),
            tr("If you change the list of invited members of the team will be reset. Would you like to change?"),
            tr("yes"), tr("no"));
        if (answer != QMessageBox::Yes) {
            teamComboBox_->setCurrentIndex(lastTeamIndex_);
            return;
        }
        joinList_->clear();
    }
    const quint64 team = CurrentTeam();
    // After a switch, or on first selection, the list is empty and the user's own row goes in
    // first. The placeholder team (0) leaves the list empty.
    if (team != 0 && joinList_->count() == 0)
        AddMyJoinItem(team);
    UpdateMemberCount();
    // Recorded only after the change is accepted; a refused change has already returned above.
    lastTeamIndex_ = index;
}

void FeedGroupNameDlg::AddMyJoinItem(quint64 team)
{
    auto* item = new JoinListItem;
    // Without a host the row gets an empty name and id 0.
    item->info_.name = host_ ? host_->GetMyName() : QString();
    item->info_.id = host_ ? host_->GetMyUserIndex() : 0;
    item->info_.teamId = team;
    item->info_.kind = 1;
    item->setText(item->info_.name);
    joinList_->addItem(item);
}

void FeedGroupNameDlg::AddJoinUsers(quint64 team, const QVector<quint64>& ids)
{
    for (const quint64 id : ids) {
        // Ids already in the list are skipped, so the user's own row and repeated picks are not
        // doubled.
        if (joinList_->FindItem(id))
            continue;
        // Ids that TeamPool does not know in this team are skipped silently.
        const user_info* user = TeamPool::GetUser(team, id, 0);
        if (!user)
            continue;
        auto* item = new JoinListItem;
        item->info_.name = user->name;
        item->info_.subText = user->department.name;
        item->info_.id = id;
        item->info_.teamId = team;
        item->info_.kind = 1;
        item->setText(user->name);
        joinList_->addItem(item);
    }
    // Repaints and lays out the list at once, so the new rows appear before the next event pass;
    // the header count is then refreshed.
    joinList_->viewport()->update();
    joinList_->doItemsLayout();
    UpdateMemberCount();
}

void FeedGroupNameDlg::UpdateMemberCount()
{
    // Cached for PaintJoinLabel; update() schedules the header repaint that shows it.
    memberCount_ = joinList_->count();
    joinLabel_->update();
}

// Ids in row order, including the user's own row; rows for which EntryAt gives null are left out.
QVector<quint64> FeedGroupNameDlg::GetJoinList() const
{
    QVector<quint64> ids;
    for (int row = 0; row < joinList_->count(); ++row) {
        if (const JoinListItem* item = joinList_->EntryAt(row))
            ids.append(item->info_.id);
    }
    return ids;
}

void FeedGroupNameDlg::OnJoinItemRemoveClicked(JoinListItem* item)
{
    joinList_->RemoveItem(item);
    // Once every row is removed, a later team switch no longer asks for confirmation.
    UpdateMemberCount();
}

void FeedGroupNameDlg::OnJoinButtonClicked()
{
    const quint64 team = CurrentTeam();
    // People can only be invited once a real team is selected; the placeholder gives 0.
    if (team == 0) {
        MsgBox::Information(this, tr("Notice"), tr("There is no selected Team. Please try again."));
        return;
    }
    // Only one chooser at a time; a second click brings the open one to the front.
    if (chooser_) {
        chooser_->raise();
        return;
    }
    // Window-modal and reported by its signal: no nested loop inside this click.
    chooserTeam_ = team;
    chooser_ = new JoinOtherDlg(team, this);
    chooser_->setAttribute(Qt::WA_DeleteOnClose);
    chooser_->setWindowTitle(tr("Group Member Invite"));
    connect(chooser_.data(), &QDialog::finished, this, &FeedGroupNameDlg::OnChooserFinished);
    chooser_->open();
}

void FeedGroupNameDlg::OnChooserFinished(int result)
{
    JoinOtherDlg* chooser = chooser_;
    // Only result code 1024 adds people. Any other code, such as 0 from reject, does nothing.
    if (!chooser || result != 1024)
        return;
    const QVector<quint64> chosen = chooser->GetJoinList();
    // An empty choice shows a notice and leaves the list unchanged.
    if (chosen.isEmpty()) {
        MsgBox::Information(this, tr("Notice"), tr("There is no selected user. Please try again."));
        return;
    }
    AddJoinUsers(chooserTeam_, chosen);
}

void FeedGroupNameDlg::OnInputEditTextChanged(const QString& text)
{
    inputLabel_->setText(QStringLiteral("%1/%2").arg(text.size()).arg(kMaxNameLength));
}

// ---- Painting and the cover area ----

bool FeedGroupNameDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true replaces the label's own painting with PaintJoinLabel.
    if (watched == joinLabel_ && event->type() == QEvent::Paint) {
        PaintJoinLabel();
        return true;
    }
    // Every event of the cover area is handled there, and that function's return value decides
    // whether the event is consumed.
    if (watched == imageWidget_)
        return FilterImageWidgetEvent(event);
    return QDialog::eventFilter(watched, event);
}

void FeedGroupNameDlg::PaintJoinLabel()
{
    QPainter painter(joinLabel_);
    const QFont bold = FontHelper(&painter).SetPointSize(10, true).SetBold(true).Font();
    const QFont count = FontHelper(&painter).SetPointSize(9, true).Font();
    const QRect area = joinLabel_->rect();
    const int flags = Qt::AlignLeft | Qt::AlignVCenter;
    const QString title = tr("Member");
    CommonUtil::DrawTextWithFont(&painter, area, flags, title, bold, KitStyle::Black());
    QRect rest = area;
    // The count starts at the right edge of the bold title's bounding box. Example: with 3 members
    // it draws " 3" directly followed by the translated word, in grey and a smaller font.
    rest.setLeft(CommonUtil::TextBoundingRectWithFont(bold, area, flags, title).right());
    CommonUtil::DrawTextWithFont(&painter, rest, flags, QStringLiteral(" %1%2").arg(memberCount_).arg(tr("peoples")),
                                 count, KitStyle::Grey165());
}

QRect FeedGroupNameDlg::GetCoverRect() const
{
    const QRect area = imageWidget_->rect();
    const int size = DpiUtil::Scale(80);
    // An 80-pixel (scaled) square at the top, centred horizontally. Example: width 240 at scale 1
    // gives (0+239)/2 - 40 = 79, so the square covers x 79 to 158.
    return QRect((area.left() + area.right()) / 2 - size / 2, 0, size, size);
}

QRect FeedGroupNameDlg::GetCloseRect() const
{
    const QRect cover = GetCoverRect();
    // The close button has the close pixmap's size and sits in the cover square's top-right
    // corner.
    return QRect(cover.right() - closePixmap_.width(), cover.top(), closePixmap_.width(), closePixmap_.height());
}

QRect FeedGroupNameDlg::GetChangeRect() const
{
    const QRect cover = GetCoverRect();
    const int size = DpiUtil::Scale(30);
    // A 30-pixel (scaled) square in the cover square's bottom-right corner.
    return QRect(cover.right() - size, cover.bottom() - size, size, size);
}

void FeedGroupNameDlg::SetCoverPath(const QString& path)
{
    coverPath_ = path;
    // An empty path clears cover_, and painting then falls back to defaultCover_.
    cover_ = path.isEmpty() ? QPixmap() : QPixmap::fromImage(ReadCover(path));
    imageWidget_->update();
}

bool FeedGroupNameDlg::FilterImageWidgetEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const QPoint position = static_cast<QMouseEvent*>(event)->pos();
        // pressPos_ changes only for a press on one of the two buttons; a press elsewhere leaves
        // the older value in place.
        if (GetCloseRect().contains(position) || GetChangeRect().contains(position))
            pressPos_ = position;
        // Repaints both buttons so the pressed frame shows at once.
        imageWidget_->update(GetCloseRect());
        imageWidget_->update(GetChangeRect());
        return false;
    }
    case QEvent::MouseButtonRelease: {
        const QPoint position = static_cast<QMouseEvent*>(event)->pos();
        // A release counts only at the exact pixel of the press; any movement between press and
        // release cancels the action.
        if (position != pressPos_)
            return false;
        // While busy_ is set, neither button changes the cover.
        if (GetCloseRect().contains(position) && !busy_) {
            SetCoverPath(QString());
        } else if (GetChangeRect().contains(position) && !busy_) {
            QString path;
            // Without a host, or when the file choice is cancelled, the cover stays as it was and
            // this skips the repaint below.
            if (!host_ || !host_->SelectImageFile(this, &path))
                return false;
            SetCoverPath(path);
        }
        imageWidget_->update(GetCloseRect());
        imageWidget_->update(GetChangeRect());
        return false;
    }
    // Mouse tracking delivers these moves, and the repaints refresh the hover frame of the change
    // button.
    case QEvent::MouseMove:
        imageWidget_->update(GetCloseRect());
        imageWidget_->update(GetChangeRect());
        return false;
    case QEvent::Paint: {
        QPainter painter(imageWidget_);
        CommonUtil::DrawCircularPixmap(&painter, GetCoverRect(), cover_.isNull() ? defaultCover_ : cover_);
        painter.drawPixmap(GetCloseRect(), closePixmap_);
        const QRect change = GetChangeRect();
        // The frame comes from the live cursor position and button state, not from an event.
        // Outside the change button the normal frame is drawn; inside with the left button down,
        // the pressed frame; inside otherwise, the hover frame.
        const QPoint pointer = imageWidget_->mapFromGlobal(QCursor::pos());
        const QPixmap& button = !change.contains(pointer)                                   ? changePixmap_
                                : (QApplication::mouseButtons() & Qt::LeftButton) ? changePressedPixmap_
                                                                                     : changeHoverPixmap_;
        painter.drawPixmap(change, button);
        // Consumes the paint event so the widget's own painting does not run after this.
        return true;
    }
    default:
        return false;
    }
}

JoinOtherDlg* FeedGroupNameDlg::Chooser() const
{
    // The chooser opened by OnJoinButtonClicked, or null when none has been opened.
    return chooser_;
}
