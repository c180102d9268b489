/*
 * The signed-in user's profile editor: a fixed-size page with a scroll area of three sections
 * (photo, name and status message; default profile rows; team list) above a Save button. The first
 * show requests the user's entries. The reply is sorted by team name and organisation and written
 * to the TeamPool store, then drives the birthday lists, the team list (one status request per
 * team), the field texts and the photo load. The edition configuration decides which rows are
 * shown, what they are captioned, and whether team statuses go to one shared combo or to each team
 * row. A team row's more button slides in a ProfileTeamEditWidget over the page; its QPointer
 * clears when the page is destroyed, so at most one page is open.
 */
#include "profile/ProfileEditWidget.h"

#include "api/ApiCallTo.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilStyle.h"
#include "app/CommonUtilText.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "app/TrackedWindow.h"
#include "org/OrgSession.h"
#include "org/TeamPool.h"
#include "profile/ProfileEditTeamList.h"
#include "profile/ProfilePageKit.h"
#include "profile/ProfilePhotoLoader.h"
#include "profile/ProfileStyle.h"
#include "profile/ProfileTeamEditWidget.h"
#include "widgets/ContentsEdit.h"
#include "widgets/QSkinButton.h"
#include "widgets/QSkinComboBox.h"

#include <QtCore/QEasingCurve>
#include <QtCore/QPropertyAnimation>
#include <QtGui/QPainter>
#include <QtWidgets/QAction>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace {

using namespace ProfileStyle;
using ProfilePageKit::MakeLabel;
using ProfilePageKit::SetupOneLineEdit;

const int kPhotoLoadSize = 1024;
// Bounds of the year list, both included: 131 years after the empty first item.
const int kFirstYear = 1920;
const int kLastYear = 2050;

QComboBox* MakeBirthdayList(QWidget* parent, const char* name, int width)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setFixedSize(width, kEditorRowHeight);
    return combo;
}

// Orders entries by team name, then by organisation index; with stable_sort, entries equal on both
// keep the service's order. E.g. ("A",2), ("B",1), ("A",1) sorts to ("A",1), ("A",2), ("B",1), and
// the first entry becomes the main one.
bool ProfileOrder(const user_info& a, const user_info& b)
{
    if (a.team_name != b.team_name)
        return a.team_name < b.team_name;
    return a.organization_index < b.organization_index;
}

}  // namespace

ProfileEditWidget::ProfileEditWidget(QWidget* parent) : QWidget(parent)
{
    // Cleared before anything reads it; it is refilled from the main entry's extra when the
    // profiles arrive.
    userExtra_.Reset();
    BuildForm();
    // The form's placeholder texts are cleared so nothing shows until the profile arrives.
    nameLabel_->setText(QString());
    label3_email_->setText(QString());
    setWindowTitle(tr("Profile edit"));
    setMouseTracking(true);

    defaultPhoto_ = CommonUtil::LoadScaledPixmap(QLatin1String(kDefaultPhoto));
    closePixmap_ = CommonUtil::LoadScaledPixmap(QLatin1String(kCloseButton));
    for (int frame = 0; frame < 3; ++frame)
        changePhotoPixmaps_[frame] = KitStyle::LoadFrame(kChangePhoto, frame);

    // The filter paints the contents background and the Save button, and passes every photo-widget
    // event to HandlePhotoEvent.
    for (QWidget* watched : std::initializer_list<QWidget*>{scrollAreaContents_, saveButton_, imageWidget_})
        watched->installEventFilter(this);
    imageWidget_->setMouseTracking(true);
    connect(saveButton_, &QAbstractButton::clicked, this, &ProfileEditWidget::OnSaveButtonClicked);

    SetupOneLineEdit(statusEdit_, this, tr("Input state message."));
    // The shared status combo stays disabled until RefreshStatusCombo fills it.
    statusCombo_->setEnabled(false);
    emojiButton_->SetSkinPixmap(CommonUtil::LoadScaledPixmap(QLatin1String(kEmojiButton)), false);
    connect(emojiButton_, &QAbstractButton::clicked, this, &ProfileEditWidget::OnEmojiPick);
    connect(teamList_, &ProfileEditTeamList::sig_teamMoreButtonClicked, this,
            &ProfileEditWidget::OnViewTeamButtonClicked);
    SetupLook();

    auto* escape = new QAction(this);
    escape->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(escape, &QAction::triggered, this, &QWidget::close);
    addAction(escape);

    // ApplyEdition runs after SetupLook so its caption and font changes win. widget2_ is then
    // fixed to the height of the rows still shown, before the whole tree is DPI-scaled.
    ApplyEdition();
    widget2_->setFixedHeight(infoWidget_->minimumSizeHint().height());
    DpiUtil::ScaleWidgetTree(this);
}

ProfileEditWidget::~ProfileEditWidget()
{
    // Stops a wait cursor that is still running.
    if (waitCursor_.IsStarted())
        waitCursor_.Stop();
    // The page goes before the members its destroyed() would reach.
    delete ReleaseTrackedWindow(teamEditWidget_, this);
}

// ---- the form

void ProfileEditWidget::BuildForm()
{
    setObjectName(QStringLiteral("ProfileEditWidget"));
    // Fixed page size, which ApplyEdition shortens for edition type 3.
    setFixedSize(kPageWidth, kPageHeight);
    auto* bands = new QVBoxLayout(this);
    bands->setSpacing(0);
    bands->setContentsMargins(0, 0, 0, 0);

    editScrollArea_ = new QScrollArea(this);
    editScrollArea_->setObjectName(QStringLiteral("editScrollArea_"));
    editScrollArea_->setFrameShape(QFrame::NoFrame);
    editScrollArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editScrollArea_->setWidgetResizable(true);
    // Created without a parent; setWidget on the scroll area takes it over at the end of
    // BuildForm.
    scrollAreaContents_ = new QWidget;
    scrollAreaContents_->setObjectName(QStringLiteral("scrollAreaContents_"));
    auto* sections = new QVBoxLayout(scrollAreaContents_);
    sections->setSpacing(20);
    sections->setContentsMargins(0, 20, 0, 20);

    widget1_ = new QWidget(scrollAreaContents_);
    widget1_->setObjectName(QStringLiteral("widget1_"));
    widget1_->setFixedHeight(80);
    auto* top = new QHBoxLayout(widget1_);
    top->setSpacing(20);
    top->setContentsMargins(10, 0, 10, 0);
    imageWidget_ = new QWidget(widget1_);
    imageWidget_->setObjectName(QStringLiteral("imageWidget_"));
    imageWidget_->setFixedSize(100, 80);
    top->addWidget(imageWidget_);
    nameWidget_ = new QWidget(widget1_);
    nameWidget_->setObjectName(QStringLiteral("nameWidget_"));
    auto* name = new QVBoxLayout(nameWidget_);
    name->setSpacing(6);
    name->setContentsMargins(0, 0, 0, 0);
    nameLabel_ = MakeLabel(nameWidget_, "nameLabel_", tr("Name"));
    nameLabel_->setFixedHeight(kEditorRowHeight);
    nameLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    name->addWidget(nameLabel_);
    auto* statusRow = new QHBoxLayout;
    statusRow->setSpacing(6);
    statusLabel_ = MakeLabel(nameWidget_, "statusLabel_", tr("Status message"));
    statusLabel_->setFixedSize(kEditorCaptionWidth, kEditorRowHeight);
    statusEdit_ = new ContentsEdit(nameWidget_);
    statusEdit_->setObjectName(QStringLiteral("statusEdit_"));
    statusEdit_->setFixedHeight(kEditorRowHeight);
    emojiButton_ = new QSkinButton(nameWidget_);
    emojiButton_->setObjectName(QStringLiteral("emojiButton_"));
    emojiButton_->setFixedSize(16, 16);
    statusRow->addWidget(statusLabel_);
    statusRow->addWidget(statusEdit_);
    statusRow->addWidget(emojiButton_);
    name->addLayout(statusRow);
    top->addWidget(nameWidget_);
    sections->addWidget(widget1_);

    widget2_ = new QWidget(scrollAreaContents_);
    widget2_->setObjectName(QStringLiteral("widget2_"));
    auto* middle = new QHBoxLayout(widget2_);
    middle->setSpacing(20);
    middle->setContentsMargins(10, 0, 10, 0);
    defaultLabel_ = MakeLabel(widget2_, "defaultLabel_", tr("Default profile"));
    defaultLabel_->setFixedWidth(100);
    defaultLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    middle->addWidget(defaultLabel_);
    infoWidget_ = new QWidget(widget2_);
    infoWidget_->setObjectName(QStringLiteral("infoWidget_"));
    auto* rows = new QVBoxLayout(infoWidget_);
    rows->setSpacing(7);
    rows->setContentsMargins(0, 0, 0, 0);
    middle->addWidget(infoWidget_);

    // Each AddInfoRow call appends to infoWidget_'s layout, so the order of these calls is the
    // on-screen order of the rows.
    infoWidget_6 = AddInfoRow("infoWidget_6", &label6_, "label6_", tr("Status"));
    statusCombo_ = new QSkinComboBox(infoWidget_6);
    statusCombo_->setObjectName(QStringLiteral("statusCombo_"));
    statusCombo_->setFixedSize(120, kEditorRowHeight);
    infoWidget_6->layout()->addWidget(statusCombo_);
    // The stretch keeps the fixed-width combo on the left.
    static_cast<QHBoxLayout*>(infoWidget_6->layout())->addStretch();

    infoWidget_9 = AddInfoRow("infoWidget_9", &label9_, "label9_", tr("Attendance"));
    label9_text_ = MakeLabel(infoWidget_9, "label9_text_");
    infoWidget_9->layout()->addWidget(label9_text_);

    infoWidget_1 = AddInfoRow("infoWidget_1", &label1_, "label1_", tr("Work phone"));
    label1_phone_edit_ = new QLineEdit(infoWidget_1);
    label1_phone_edit_->setObjectName(QStringLiteral("label1_phone_edit_"));
    label1_phone_edit_->setFrame(false);
    infoWidget_1->layout()->addWidget(label1_phone_edit_);

    infoWidget_2 = AddInfoRow("infoWidget_2", &label2_, "label2_", tr("Mobile phone"));
    label2_mobile_edit_ = new QLineEdit(infoWidget_2);
    label2_mobile_edit_->setObjectName(QStringLiteral("label2_mobile_edit_"));
    label2_mobile_edit_->setFrame(false);
    infoWidget_2->layout()->addWidget(label2_mobile_edit_);

    infoWidget_3 = AddInfoRow("infoWidget_3", &label3_, "label3_", tr("Email"));
    label3_email_ = MakeLabel(infoWidget_3, "label3_email_");
    infoWidget_3->layout()->addWidget(label3_email_);

    infoWidget_4 = AddInfoRow("infoWidget_4", &label4_, "label4_", tr("Birthday"));
    combo_year_ = MakeBirthdayList(infoWidget_4, "combo_year_", 90);
    combo_month_ = MakeBirthdayList(infoWidget_4, "combo_month_", 70);
    combo_day_ = MakeBirthdayList(infoWidget_4, "combo_day_", 70);
    for (QComboBox* combo : {combo_year_, combo_month_, combo_day_})
        infoWidget_4->layout()->addWidget(combo);
    static_cast<QHBoxLayout*>(infoWidget_4->layout())->addStretch();

    infoWidget_7 = AddInfoRow("infoWidget_7", &label7_, "label7_", tr("Memo"));
    memoEdit_ = new ContentsEdit(infoWidget_7);
    memoEdit_->setObjectName(QStringLiteral("memoEdit_"));
    memoEdit_->setFixedHeight(kEditorRowHeight);
    infoWidget_7->layout()->addWidget(memoEdit_);

    infoWidget_8 = AddInfoRow("infoWidget_8", &label8_, "label8_", tr("Business consignee"));
    infoWidget_8->setMaximumHeight(QWIDGETSIZE_MAX);
    // The row may grow: its caption wraps rather than being cut.
    label8_->setWordWrap(true);
    label8_text_ = MakeLabel(infoWidget_8, "label8_text_");
    infoWidget_8->layout()->addWidget(label8_text_);
    // The expanding spacer takes the leftover height below the rows, so the rows stay packed at
    // the top.
    rows->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    sections->addWidget(widget2_);

    widget3_teamprofile_ = new QWidget(scrollAreaContents_);
    widget3_teamprofile_->setObjectName(QStringLiteral("widget3_teamprofile_"));
    auto* bottom = new QHBoxLayout(widget3_teamprofile_);
    bottom->setSpacing(20);
    bottom->setContentsMargins(10, 0, 10, 0);
    teamLabel_ = MakeLabel(widget3_teamprofile_, "teamLabel_", tr("Team profile"));
    teamLabel_->setFixedWidth(100);
    teamLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    bottom->addWidget(teamLabel_);
    teamList_ = new ProfileEditTeamList(widget3_teamprofile_);
    teamList_->setObjectName(QStringLiteral("teamList_"));
    teamList_->setFrameShape(QFrame::NoFrame);
    // A floor until RefreshTeamList pins the minimum and maximum to the rows' content height.
    teamList_->setMinimumHeight(60);
    bottom->addWidget(teamList_);
    sections->addWidget(widget3_teamprofile_);
    // The sections keep to the top; the room left over stays below them.
    sections->addStretch();

    editScrollArea_->setWidget(scrollAreaContents_);
    bands->addWidget(editScrollArea_);

    saveButton_ = new QSkinButton(this);
    saveButton_->setObjectName(QStringLiteral("saveButton_"));
    saveButton_->setText(tr("Save"));
    saveButton_->setMinimumHeight(40);
    bands->addWidget(saveButton_);
}

// Builds one labelled row in infoWidget_: a widget one editor row high, with a horizontal layout
// holding a fixed-width caption. The caller adds the value widget to row->layout(). The caption
// pointer is written through `caption`, and infoWidget_ must already have its QVBoxLayout.
QWidget* ProfileEditWidget::AddInfoRow(const char* rowName, QLabel** caption, const char* captionName,
                                       const QString& text)
{
    auto* row = new QWidget(infoWidget_);
    row->setObjectName(QLatin1String(rowName));
    row->setMinimumHeight(kEditorRowHeight);
    row->setMaximumHeight(kEditorRowHeight);
    auto* layout = new QHBoxLayout(row);
    layout->setSpacing(6);
    layout->setContentsMargins(0, 0, 0, 0);
    *caption = MakeLabel(row, captionName, text);
    (*caption)->setFixedWidth(kEditorCaptionWidth);
    layout->addWidget(*caption);
    static_cast<QVBoxLayout*>(infoWidget_->layout())->addWidget(row);
    return row;
}

void ProfileEditWidget::SetupLook()
{
    for (QLineEdit* edit : {label1_phone_edit_, label2_mobile_edit_}) {
        // The phone fields start disabled; UpdateFields enables them when userExtra_ allows phone
        // edits.
        CommonUtil::SetLineEditStyle(edit, KitStyle::RgbTriple(PanelFill()), 10, 5, 10, 5);
        CommonUtil::SetWidgetFont(edit, kValuePoints, false, true);
        CommonUtil::SetWidgetColors(edit, ValueText(), WindowFill());
        edit->setEnabled(false);
    }
    CommonUtil::SetWidgetFont(nameLabel_, kNamePoints, true, true);
    CommonUtil::SetWidgetColors(nameLabel_, ValueText(), WindowFill());
    for (QLabel* heading : {defaultLabel_, teamLabel_}) {
        CommonUtil::SetWidgetFont(heading, kValuePoints, true, true);
        CommonUtil::SetWidgetColors(heading, AccentText(), WindowFill());
        heading->setContentsMargins(0, DpiUtil::Scale(7), 0, 0);
    }
    // label7_ is left out here; ApplyEdition styles it for edition type 1, the only edition whose
    // memo row stays visible.
    for (QLabel* caption : {statusLabel_, label1_, label2_, label3_, label4_, label6_, label8_, label9_}) {
        CommonUtil::SetWidgetFont(caption, kValuePoints, false, true);
        CommonUtil::SetWidgetColors(caption, CaptionText(), WindowFill());
    }
    for (QLabel* value : {label3_email_, label8_text_, label9_text_}) {
        CommonUtil::SetWidgetFont(value, kValuePoints, false, false);
        CommonUtil::SetWidgetColors(value, ValueText(), WindowFill());
    }
    saveButton_->SetFontPointSize(kButtonPoints);
    saveButton_->SetFontBold(true);
    CommonUtil::SetWidgetColors(saveButton_, SaveText(), SaveFill());
}

// Hides and renames rows by edition. Attendance and business consignee stay only for type 4 and
// the memo row only for type 1. profileDateMode_ 2 drops the birthday row and 1 drops the year
// list. A shared user status hides the team section, and disabled statuses hide the status row.
void ProfileEditWidget::ApplyEdition()
{
    const EditionConfig* edition = EditionConfig::GetInstance();
    const int type = edition->editionType_;
    if (edition->sharedUserStatus_)
        widget3_teamprofile_->hide();
    if (!edition->userStatusEnabled_)
        infoWidget_6->hide();
    if (edition->profileDateMode_ == 2)
        infoWidget_4->hide();
    if (edition->profileDateMode_ == 1)
        combo_year_->hide();
    if (type != 4) {
        infoWidget_9->hide();
        infoWidget_8->hide();
    }
    if (type == 1) {
        statusLabel_->setText(tr("Main business"));
        label4_->setText(tr("Birthday/Holiday"));
        CommonUtil::SetWidgetFont(label7_, kValuePoints, false, true);
        CommonUtil::SetWidgetColors(label7_, CaptionText(), WindowFill());
        SetupOneLineEdit(memoEdit_, this, tr("Write your memo."));
        memoEdit_->setEnabled(false);
    } else {
        infoWidget_7->hide();
    }
    if (type == 3) {
        statusEdit_->setPlaceholderText(tr("Input Business history."));
        statusLabel_->setText(tr("Business history"));
        label1_->setText(tr("CompanyPhone"));
        // Edition 3's page is shorter; both the fixed height and the current height change.
        setFixedHeight(kEditorShortHeight);
        resize(width(), kEditorShortHeight);
    }
    if (type == 4) {
        statusLabel_->setText(tr("Job and status"));
        label6_->setText(tr("Attendance"));
        label1_->setText(tr("Internalphone"));
        // Edition 4 hides the status row even when statuses are on, and RefreshStatusCombo also
        // disables the combo for it.
        infoWidget_6->hide();
    }
    // Not editable: what stays is the photo, the name and the rows that only show a value.
    if (!edition->IsProfileEditable()) {
        for (QWidget* control : std::initializer_list<QWidget*>{statusLabel_, statusEdit_, emojiButton_, infoWidget_6,
                                                                infoWidget_1, infoWidget_2, infoWidget_4, infoWidget_7,
                                                                widget3_teamprofile_})
            control->hide();
    }
}

// ---- loading

void ProfileEditWidget::showEvent(QShowEvent* event)
{
    // Profiles load once, on the first show, rather than in the constructor.
    if (firstShow_) {
        firstShow_ = false;
        RequestProfiles();
    }
    QWidget::showEvent(event);
}

void ProfileEditWidget::RequestProfiles()
{
    get_user_Arg arg;
    // ApiCallTo delivers the reply to _get_user_finished_callback on this object.
    arg.concurrent_position = 1;
    ApiCallTo(&api_, &Holvikapi::get_user, arg, this, &ProfileEditWidget::_get_user_finished_callback);
}

void ProfileEditWidget::_get_user_finished_callback(const get_user_Ret& ret)
{
    // A failed call or an empty list leaves the page as it was.
    if (ret.http_result != 0 || ret.users.isEmpty())
        return;
    QVector<user_info> sorted = ret.users;
    std::stable_sort(sorted.begin(), sorted.end(), ProfileOrder);
    // After sorting, the first entry is the main profile; its extra fills userExtra_.
    const user_info& main = sorted.first();
    userExtra_.Parse(main.extra);
    for (const user_info& entry : qAsConst(sorted)) {
        // Entries without their own profile are stored with the main entry's photo, message and
        // phones, so readers of the store see the inherited values. Only the copies change; the
        // sorted list passed on keeps the raw values.
        user_info stored = entry;
        if (!stored.is_profile) {
            stored.profile_image = main.profile_image;
            stored.message = main.message;
            stored.mobile = main.mobile;
            stored.phone = main.phone;
        }
        TeamPool::InsertUser(stored);
    }
    // Order matters: SetProfiles fills profiles_, whose first entry UpdateFields and LoadPhoto
    // then read.
    SetProfiles(sorted);
    UpdateFields();
    LoadPhoto();
    OrgSession::GetInstance()->AnnounceProfiles(sorted);
}

void ProfileEditWidget::SetProfiles(const QVector<user_info>& profiles)
{
    if (profiles.isEmpty())
        return;
    profiles_ = profiles;
    // Every entry takes the main entry's name, so all entries carry one name.
    for (int i = 1; i < profiles_.size(); ++i)
        profiles_[i].name = profiles_.first().name;
    FillBirthdayLists();
    RefreshTeamList();
    CommonUtil::SetScrollBarStyle(editScrollArea_->verticalScrollBar());
}

void ProfileEditWidget::FillBirthdayLists()
{
    // The year is parsed only in date mode 0. If parsing fails, all three parts become -1 and the
    // lists keep their empty first item selected.
    const bool withYear = EditionConfig::GetInstance()->profileDateMode_ == 0;
    int year = -1;
    int month = -1;
    int day = -1;
    if (!profiles_.first().ParseBirthday(withYear, year, month, day)) {
        year = -1;
        month = -1;
        day = -1;
    }
    // Each list starts with an empty item at index 0, which shifts the rest by one: month m sits
    // at index m and day d at index d, so those indexes are set directly, e.g. month 3 selects
    // index 3.
    for (QComboBox* combo : {combo_year_, combo_month_, combo_day_}) {
        combo->clear();
        combo->addItem(QString());
        combo->setCurrentIndex(0);
    }
    // A year outside 1920 to 2050 matches no item and leaves the empty item selected.
    for (int y = kFirstYear; y <= kLastYear; ++y) {
        combo_year_->addItem(QStringLiteral("%1%2").arg(y).arg(tr("year")));
        if (y == year)
            combo_year_->setCurrentIndex(combo_year_->count() - 1);
    }
    for (int m = 1; m <= 12; ++m)
        combo_month_->addItem(QStringLiteral("%1%2").arg(m).arg(tr("month")));
    for (int d = 1; d <= 31; ++d)
        combo_day_->addItem(QStringLiteral("%1%2").arg(d).arg(tr("day")));
    if (month >= 1 && month <= 12)
        combo_month_->setCurrentIndex(month);
    if (day >= 1 && day <= 31)
        combo_day_->setCurrentIndex(day);
    // Kept as the loaded state of the three lists, as indexes into lists that start with the empty
    // item.
    loadedYear_ = combo_year_->currentIndex();
    loadedMonth_ = combo_month_->currentIndex();
    loadedDay_ = combo_day_->currentIndex();
}

void ProfileEditWidget::RefreshTeamList()
{
    // Clearing first means a repeated reply does not duplicate rows; entries with team 0 get no
    // row.
    teamList_->clear();
    for (const user_info& entry : qAsConst(profiles_)) {
        if (entry.team == 0)
            continue;
        teamList_->AddTeam(entry);
        // One status request per entry, so a team with several organisation entries is requested
        // more than once; each reply fills all rows of its team.
        get_team_userstatus_Arg arg;
        arg.team = entry.team;
        ApiCallTo(&api_, &Holvikapi::get_team_userstatus, arg, this,
                  &ProfileEditWidget::_get_team_userstatus_finished_callback);
    }
    // When there are rows, the list and its caption are pinned to the summed row heights, so the
    // page scrolls rather than the list; doItemsLayout lays the items out at the new size.
    if (teamList_->count() > 0) {
        const int height = teamList_->GetContentHeight();
        teamList_->setMinimumHeight(height);
        teamList_->setMaximumHeight(height);
        teamList_->doItemsLayout();
        teamLabel_->setMinimumHeight(height);
        teamLabel_->setMaximumHeight(height);
    }
}

void ProfileEditWidget::UpdateFields()
{
    if (profiles_.isEmpty())
        return;
    const user_info& main = profiles_.first();
    label1_phone_edit_->setEnabled(userExtra_.can_edit_phone);
    label2_mobile_edit_->setEnabled(userExtra_.can_edit_phone);
    QString name = main.name;
    if (!userExtra_.eng_name.isEmpty())
        name += QStringLiteral(" - %1").arg(userExtra_.eng_name);
    // The name gets " - English name" appended when there is one, is elided to the label's current
    // width, and is set only when it changed.
    const QString shownName =
        CommonUtil::ElideTextWithFont(nameLabel_->font(), name, Qt::ElideRight, nameLabel_->width());
    if (nameLabel_->text() != shownName)
        nameLabel_->setText(shownName);
    if (!main.message.isEmpty()) {
        // The limit holds for typing; a longer message kept by the service is shown whole.
        statusEdit_->maxLength_ = qMax(kMessageLimit, int(main.message.toUcs4().size()));
        statusEdit_->SetPlainContents(main.message, QVector<quint64>(), true);
        // Cursor to the end and focus, so typing continues the message.
        statusEdit_->moveCursor(QTextCursor::End);
        statusEdit_->setFocus();
    }
    label1_phone_edit_->setText(main.phone);
    label2_mobile_edit_->setText(main.mobile);
    const QString email =
        CommonUtil::ElideTextWithFont(label3_email_->font(), main.email, Qt::ElideRight, label3_email_->width());
    if (label3_email_->text() != email)
        label3_email_->setText(email);

    // Everything below applies only to edition type 4.
    if (EditionConfig::GetInstance()->editionType_ != 4)
        return;
    // Attendance shows the user status of the entry in team 1; without such an entry the row is
    // hidden.
    const auto teamOne = std::find_if(profiles_.cbegin(), profiles_.cend(),
                                      [](const user_info& entry) { return entry.team == 1; });
    if (teamOne != profiles_.cend())
        label9_text_->setText(teamOne->user_status);
    else
        infoWidget_9->hide();
    QList<team_info> teams;
    TeamPool::GetTeamList(teams);
    // The consignee is requested only when the lowest team index in the store is 1, and the row is
    // hidden otherwise. With an empty team list neither happens and the row keeps its state.
    if (!teams.isEmpty()) {
        const quint64 lowest = std::min_element(teams.cbegin(), teams.cend(), [](const team_info& a, const team_info& b) {
                                   return a.index < b.index;
                               })->index;
        if (lowest == 1) {
            get_internal_user_alternative_Arg arg;
            arg.kind = 1;
            arg.user = main.index;
            ApiCallTo(&api_, &Holvikapi::get_internal_user_alternative, arg, this,
                      &ProfileEditWidget::_get_internal_user_alternative_finished_callback);
        } else {
            infoWidget_8->hide();
        }
    }
    // Resizes infoWidget_ to the rows left visible.
    infoWidget_->adjustSize();
}

void ProfileEditWidget::_get_internal_user_alternative_finished_callback(const get_internal_user_alternative_Ret& ret)
{
    // Looks up the returned user in the team given by the request's kind, organisation 0, and
    // fills the name only when the store has that user.
    if (ret.http_result == 0 && TeamPool::GetUser(ret.arg.kind, ret.user_index, 0))
        label8_text_->setText(TeamPool::GetUserName(ret.arg.kind, ret.user_index));
}

void ProfileEditWidget::_get_team_userstatus_finished_callback(const get_team_userstatus_Ret& ret)
{
    if (ret.http_result != 0)
        return;
    // A reply for a team the store lacks is dropped.
    const team_info* stored = TeamPool::GetTeam(ret.arg.team);
    if (!stored)
        return;
    // std::equal over both ranges also compares their lengths; the store is rewritten only when
    // the count, or the index or name of some status, differs.
    const bool same = std::equal(stored->userstatus.cbegin(), stored->userstatus.cend(), ret.userstatus.cbegin(),
                                 ret.userstatus.cend(), [](const team_userstatus_info& a, const team_userstatus_info& b) {
                                     return a.index == b.index && a.name == b.name;
                                 });
    if (!same) {
        team_info team = *stored;
        team.userstatus = ret.userstatus;
        TeamPool::InsertTeam(team);
    }
    // Shared-status editions rebuild the one combo from the store; other editions hand the list to
    // that team's rows.
    if (EditionConfig::GetInstance()->sharedUserStatus_)
        RefreshStatusCombo();
    else
        teamList_->SetUserStatusList(ret.arg.team, ret.userstatus);
}

void ProfileEditWidget::RefreshStatusCombo()
{
    const EditionConfig* edition = EditionConfig::GetInstance();
    if (!edition->userStatusEnabled_ || !edition->sharedUserStatus_)
        return;
    QString current;
    QString memo;
    // current and memo are filled through the out parameters, and the returned team's statuses
    // fill the combo.
    statusTeam_ = TeamPool::GetUserStatusTeam(profiles_, current, memo);
    statusCombo_->clear();
    statusCombo_->setCursor(Qt::ArrowCursor);
    // Same layout as the team rows: "No status" with data 0, then one item per status with its
    // index, with the current item chosen by name. With no statuses the combo is left empty.
    if (!statusTeam_.userstatus.isEmpty()) {
        statusCombo_->addItem(tr("No status"), 0);
        statusCombo_->setCurrentIndex(0);
        for (const team_userstatus_info& status : qAsConst(statusTeam_.userstatus)) {
            statusCombo_->addItem(status.name, qint64(status.index));
            if (status.name == current)
                statusCombo_->setCurrentIndex(statusCombo_->count() - 1);
        }
        statusCombo_->setEnabled(true);
        statusCombo_->setCursor(Qt::PointingHandCursor);
    }
    if (edition->editionType_ == 1) {
        memoEdit_->SetPlainContents(memo, QVector<quint64>(), true);
        memoEdit_->setEnabled(!memo.isEmpty() || statusCombo_->count() > 0);
    } else if (edition->editionType_ == 4) {
        statusCombo_->setEnabled(false);
    }
}

void ProfileEditWidget::LoadPhoto()
{
    // The loader is created once and reused; its signal stores the pixmap and an image copy, then
    // repaints the photo.
    if (!photoLoader_) {
        photoLoader_ = new ProfilePhotoLoader(&api_, kPhotoLoadSize, this);
        connect(photoLoader_, &ProfilePhotoLoader::sig_PhotoLoaded, this, [this](const QPixmap& photo) {
            photo_ = photo;
            loadedImage_ = photo_.toImage();
            imageWidget_->update();
        });
    }
    const user_info& main = profiles_.first();
    // The third argument passes whether the main entry's profile_image is set.
    photoLoader_->Load(0, main.index, !main.profile_image.isEmpty());
}

// ---- painting

void ProfileEditWidget::paintEvent(QPaintEvent* event)
{
    // The 1-pixel frame is drawn after the base paint; the rect is shrunk by one so its right and
    // bottom edges land inside the widget.
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QPen(Frame(), 1));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ProfileEditWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only the elided texts follow the width: unsaved edits of the other fields stay.
    if (profiles_.isEmpty())
        return;
    const user_info& main = profiles_.first();
    QString name = main.name;
    if (!userExtra_.eng_name.isEmpty())
        name += QStringLiteral(" - %1").arg(userExtra_.eng_name);
    nameLabel_->setText(CommonUtil::ElideTextWithFont(nameLabel_->font(), name, Qt::ElideRight, nameLabel_->width()));
    label3_email_->setText(
        CommonUtil::ElideTextWithFont(label3_email_->font(), main.email, Qt::ElideRight, label3_email_->width()));
}

bool ProfileEditWidget::eventFilter(QObject* watched, QEvent* event)
{
    // Every photo-widget event goes to HandlePhotoEvent, whose return value decides whether the
    // event is filtered.
    if (watched == imageWidget_)
        return HandlePhotoEvent(event);
    // The contents background and the Save button are painted here, and returning true skips their
    // own painting.
    if (event->type() == QEvent::Paint && watched == scrollAreaContents_) {
        QPainter painter(scrollAreaContents_);
        painter.fillRect(scrollAreaContents_->rect(), WindowFill());
        return true;
    }
    if (event->type() == QEvent::Paint && watched == saveButton_) {
        PaintSaveButton();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ProfileEditWidget::PaintSaveButton()
{
    QPainter painter(saveButton_);
    painter.fillRect(saveButton_->rect(), SaveFill());
    painter.setFont(saveButton_->font());
    painter.setPen(saveButton_->palette().color(saveButton_->foregroundRole()));
    painter.drawText(saveButton_->rect(), Qt::AlignCenter, saveButton_->text());
}

// ---- the team page

ProfileTeamEditWidget* ProfileEditWidget::TeamEditWidget() const
{
    return teamEditWidget_.data();
}

void ProfileEditWidget::OnViewTeamButtonClicked(qulonglong team, qulonglong organization)
{
    // Ignored while a team page is open, while busy_, before the profiles arrive, or when the
    // edition forbids editing. Otherwise the entry matching both team and organisation opens, and
    // team 0 never matches.
    if (teamEditWidget_ || busy_ || profiles_.isEmpty() || !EditionConfig::GetInstance()->IsProfileEditable())
        return;
    for (const user_info& entry : qAsConst(profiles_)) {
        if (entry.team != 0 && entry.team == team && entry.organization_index == organization) {
            ShowTeamEditWidget(entry);
            return;
        }
    }
}

void ProfileEditWidget::ShowTeamEditWidget(const user_info& profile)
{
    if (teamEditWidget_)
        return;
    auto* page = new ProfileTeamEditWidget(profile, this);
    // The page deletes itself on close; destroyed then clears teamEditWidget_ through
    // OnTeamEditDestroyed, which lets a new page open.
    page->setAttribute(Qt::WA_DeleteOnClose);
    teamEditWidget_ = page;
    connect(page, &ProfileTeamEditWidget::sig_prevButtonClicked, this, &ProfileEditWidget::HideTeamEditWidget);
    connect(page, &ProfileTeamEditWidget::sig_teamProfileChanged, this, &ProfileEditWidget::OnTeamProfileChanged);
    connect(page, &ProfileTeamEditWidget::sig_teamProfileDeleted, this, &ProfileEditWidget::OnTeamProfileDeleted);
    connect(page, &QObject::destroyed, this, &ProfileEditWidget::OnTeamEditDestroyed);
    page->show();
    // The minimum size is dropped so the geometry animation can shrink the page to zero width.
    page->setMinimumSize(0, 0);
    // The animation belongs to the page: closing the window during the slide ends both.
    auto* slide = new QPropertyAnimation(page, "geometry", page);
    slide->setDuration(1000);
    slide->setEasingCurve(QEasingCurve::OutElastic);
    const QRect full = rect();
    // Slides in from zero width at the left edge to the full rect over one second.
    slide->setStartValue(QRect(full.left(), full.top(), 0, full.height()));
    slide->setEndValue(full);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void ProfileEditWidget::HideTeamEditWidget()
{
    ProfileTeamEditWidget* page = teamEditWidget_.data();
    if (!page)
        return;
    page->setMinimumSize(0, 0);
    // The reverse slide; the page is closed only when it finishes, in OnTeamEditAnimationFinished.
    auto* slide = new QPropertyAnimation(page, "geometry", page);
    slide->setDuration(900);
    slide->setEasingCurve(QEasingCurve::InOutBack);
    const QRect full = rect();
    slide->setStartValue(full);
    slide->setEndValue(QRect(full.left(), full.top(), 0, full.height()));
    connect(slide, &QAbstractAnimation::finished, this, &ProfileEditWidget::OnTeamEditAnimationFinished);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void ProfileEditWidget::OnTeamPreveButtonClicked()
{
    HideTeamEditWidget();
}

void ProfileEditWidget::OnTeamEditAnimationFinished()
{
    // The page may already be gone by the time the slide ends, and then nothing is done.
    ProfileTeamEditWidget* page = teamEditWidget_.data();
    if (!page)
        return;
    scrollAreaContents_->update();
    imageWidget_->update();
    saveButton_->update();
    update();
    page->close();
}

void ProfileEditWidget::OnTeamEditDestroyed(QObject*)
{
    teamEditWidget_.clear();
}

void ProfileEditWidget::OnTeamProfileDeleted()
{
    // After a team profile is deleted, everything reloads from the service, and the reply rebuilds
    // the team list.
    RequestProfiles();
}
