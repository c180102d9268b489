/*
 * Shows one colleague's profile in a two-column dialog: the photo and action buttons sit on the
 * left, and caption/value rows sit in a grid on the right. The constructor builds, styles and
 * hides the widgets per edition. The first show sends get_user_team, and its answer is stored in
 * TeamPool, announced through OrgSession and drawn by FillFields while the photo loader fetches
 * the picture. Later sig_ProfileChanged announcements for the same entry are merged in, and
 * resizes re-elide every row. The photo viewer is a separate top-level window that the dialog
 * closes with itself.
 */
#include "profile/ProfileDlg.h"

#include "api/ApiCallTo.h"
#include "api/StorageRecords.h"
#include "app/AnalyticsEvents.h"
#include "app/CommonUtilEmoji.h"
#include "app/CommonUtilMarkup.h"
#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilStyle.h"
#include "app/CommonUtilText.h"
#include "app/CommonUtilWindow.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "app/GlobalConfig.h"
#include "app/TrackedWindow.h"
#include "edition/CustomData.h"
#include "image/ProfileImageViewer.h"
#include "org/OrgSession.h"
#include "org/TeamPool.h"
#include "profile/BirthdayText.h"
#include "profile/ProfilePhotoLoader.h"
#include "profile/ProfileStyle.h"
#include "widgets/ContentsBrowser.h"
#include "widgets/MsgBox.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QTextDocument>
#include <QtWidgets/QAction>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

namespace {

using namespace ProfileStyle;

// The picture size handed to the ProfilePhotoLoader constructor.
const int kThumbSize = 1024;

EditionConfig* Edition()
{
    return EditionConfig::GetInstance();
}

int EditionType()
{
    return Edition()->editionType_;
}

// Plain text, so names and values that come from the server are never read as markup.
QLabel* MakeLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

ProfileDlg::ProfileDlg(QWidget* parent, const user_info& user)
    : QDialog(parent)
    , profile_(user)
    , entry_(user)
    , team_(user.team)
    , user_(user.index)
    , organization_(user.organization_index)
{
    // BuildForm creates every widget the next three calls use, so it must run first; InitFieldRows
    // also clears the rows it creates.
    BuildForm();
    InitButtons();
    InitFieldRows();
    InstallEventFilters();

    // All action buttons start hidden here.
    for (QSkinButton* button : {editButton_, chattingButton_, noteButton_, personalButton_, callHotLineButton_,
                                callMobileButton_})
        button->hide();
    // The memo and business-consignee rows start hidden. Edition 1 shows the memo, and the
    // consignee row appears only when the alternative lookup finds a known user.
    SetRowVisible(label13_, label13_memo_, false);
    SetRowVisible(label16_, label16_text_, false);
    SetEditionRowsVisible(false);

    // Edition 2 skips SetHeights and keeps the 210–380 info range set in BuildForm. Editions 1 and
    // 4 and the default fix 210/360, and edition 3 fixes 180/330 after hiding three rows.
    switch (EditionType()) {
    case 2:
        SetRowVisible(label0_, label0_status_, false);
        SetEditionRowsVisible(true);
        UpdateCallButtons();
        // Only edition 2 asks CustomData for the extra rows that show "Loading..." until filled.
        if (CustomData* data = Edition()->GetCustomData())
            data->RequestUserInfo(profile_.team, profile_.index);
        break;
    case 1:
        SetRowVisible(label13_, label13_memo_, true);
        label_->setText(tr("Main business"));
        SetHeights(210, 360);
        break;
    case 3:
        SetRowVisible(label2_, label2_jobtitle_, false);
        SetRowVisible(label1_, label1_position_, false);
        SetRowVisible(label7_, label7_birthday_, false);
        chattingButton_->setText(tr("Chatting"));
        label_->setText(tr("Business history"));
        SetFieldRow(label4_, label4_phone_, tr("CompanyPhone"));
        // A click copies the full status text as computed now, not the elided text on screen.
        connect(label_status_msg_, &ContentsBrowser::sig_TextClicked, this,
                [this] { CopyToClipboard(GetStatusMessageText()); });
        SetHeights(180, 330);
        break;
    case 4:
        label_->setText(tr("Job and status"));
        label0_->setText(tr("Attendance"));
        label1_->setText(tr("Appointment"));
        label4_->setText(tr("Internalphone"));
        SetRowVisible(label7_, label7_birthday_, false);
        SetHeights(210, 360);
        break;
    default:
        SetHeights(210, 360);
        break;
    }

    // keyPressEvent bypasses QDialog's handler, so Escape is supplied here as a shortcut that
    // closes the window.
    auto* escape = new QAction(this);
    escape->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(escape, &QAction::triggered, this, &QWidget::close);
    addAction(escape);

    defaultPhoto_ = CommonUtil::LoadScaledPixmap(QLatin1String(kDefaultPhoto));
    // Drops the context-help button and keeps the close button.
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowCloseButtonHint);
    QString title = tr("ProfileCaption");
    // In debug mode the title gains the team and user index, e.g. team 12 and user 345 give
    // "<caption> - [12 - 345]".
    if (GlobalConfig* config = GlobalConfig::GetInstance(); config && config->IsDebugMode())
        title = QStringLiteral("%1 - [%2 - %3]").arg(title).arg(profile_.team).arg(profile_.index);
    setWindowTitle(title);

    // This is connected before any load, and OnProfileChanged ignores announcements until loaded_
    // is set.
    connect(OrgSession::GetInstance(), &OrgSession::sig_ProfileChanged, this, &ProfileDlg::OnProfileChanged);
    // This runs last so that it sees the whole built tree.
    DpiUtil::ScaleWidgetTree(this);
}

ProfileDlg::~ProfileDlg()
{
    // The viewer has no parent, so it would outlive the dialog unless closed here.
    if (imageViewer_)
        imageViewer_->close();
}

void ProfileDlg::BuildForm()
{
    setObjectName(QStringLiteral("ProfileDlg"));
    // Minimum and maximum heights pin the height; only the width can grow.
    resize(kDlgWidth, kDlgHeight);
    setMinimumSize(kDlgWidth, kDlgHeight);
    setMaximumHeight(kDlgHeight);
    auto* columns = new QHBoxLayout(this);
    columns->setSpacing(0);
    columns->setContentsMargins(0, 0, 0, 0);

    leftWidget_ = new QWidget(this);
    leftWidget_->setObjectName(QStringLiteral("leftWidget_"));
    leftWidget_->setFixedWidth(kLeftWidth);
    auto* left = new QVBoxLayout(leftWidget_);
    left->setSpacing(20);
    left->setContentsMargins(20, 20, 20, 20);
    // Expanding spacers above and below centre the photo and buttons vertically.
    left->addItem(new QSpacerItem(20, 70, QSizePolicy::Minimum, QSizePolicy::Expanding));
    imageWidget_ = new QWidget(leftWidget_);
    imageWidget_->setObjectName(QStringLiteral("imageWidget_"));
    imageWidget_->setFixedHeight(kPhotoSide);
    left->addWidget(imageWidget_);

    auto makeButton = [](QWidget* parent, const char* name) {
        auto* button = new QSkinButton(parent);
        button->setObjectName(QLatin1String(name));
        button->setFixedSize(kActionWidth, kActionHeight);
        button->setAutoDefault(false);
        return button;
    };
    buttonWidget_ = new QWidget(leftWidget_);
    buttonWidget_->setObjectName(QStringLiteral("buttonWidget_"));
    buttonWidget_->setFixedHeight(kActionHeight);
    auto* buttons = new QHBoxLayout(buttonWidget_);
    buttons->setSpacing(0);
    buttons->setContentsMargins(0, 0, 0, 0);
    editButton_ = makeButton(buttonWidget_, "editButton_");
    chattingButton_ = makeButton(buttonWidget_, "chattingButton_");
    noteButton_ = makeButton(buttonWidget_, "noteButton_");
    personalButton_ = makeButton(buttonWidget_, "personalButton_");
    for (QSkinButton* button : {editButton_, chattingButton_, noteButton_, personalButton_})
        buttons->addWidget(button);
    left->addWidget(buttonWidget_);

    cusomBtnWidget_ = new QWidget(leftWidget_);
    cusomBtnWidget_->setObjectName(QStringLiteral("cusomBtnWidget_"));
    cusomBtnWidget_->setFixedHeight(kActionHeight);
    auto* custom = new QHBoxLayout(cusomBtnWidget_);
    custom->setSpacing(0);
    custom->setContentsMargins(0, 0, 0, 0);
    // Each call button sits in a fixed-size holder, so its slot keeps its width when the button is
    // hidden. The object name is chosen by comparing the member's address.
    for (QSkinButton** button : {&callHotLineButton_, &callMobileButton_}) {
        auto* holder = new QWidget(cusomBtnWidget_);
        holder->setFixedSize(kActionWidth, kActionHeight);
        *button = makeButton(holder, button == &callHotLineButton_ ? "callHotLineButton_" : "callMobileButton_");
        custom->addWidget(holder);
    }
    left->addWidget(cusomBtnWidget_);
    left->addItem(new QSpacerItem(20, 70, QSizePolicy::Minimum, QSizePolicy::Expanding));
    columns->addWidget(leftWidget_);

    rightWidget_ = new QWidget(this);
    rightWidget_->setObjectName(QStringLiteral("rightWidget_"));
    auto* right = new QVBoxLayout(rightWidget_);
    right->setSpacing(0);
    right->setContentsMargins(20, 20, 10, 20);
    label_name_ = MakeLabel(rightWidget_, "label_name_");
    label_name_->setFixedHeight(30);
    label_name_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    right->addWidget(label_name_);
    right->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Fixed));
    infoWidget_ = new QWidget(rightWidget_);
    infoWidget_->setObjectName(QStringLiteral("infoWidget_"));
    infoWidget_->setMinimumHeight(210);
    infoWidget_->setMaximumHeight(380);
    infoLayout_ = new QGridLayout(infoWidget_);
    infoLayout_->setSpacing(6);
    infoLayout_->setContentsMargins(0, 0, 0, 0);
    right->addWidget(infoWidget_);
    right->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    columns->addWidget(rightWidget_);

    label_ = MakeLabel(infoWidget_, "label_");
    label_->setFixedSize(kCaptionWidth, kRowHeight);
    label_status_msg_ = new ContentsBrowser(infoWidget_);
    label_status_msg_->setObjectName(QStringLiteral("label_status_msg_"));
    label_status_msg_->setFixedHeight(kRowHeight);
    label_status_msg_->setFrameShape(QFrame::NoFrame);
    label_status_msg_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    label_status_msg_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    label_status_msg_->setLineWrapMode(QTextEdit::NoWrap);
    // Row numbers fix the order in the grid; not every number is used.
    infoLayout_->addWidget(label_, 0, 0);
    infoLayout_->addWidget(label_status_msg_, 0, 1);
    label0_status_ = AddRow(1, "label0_", "label0_status_", &label0_);
    label2_jobtitle_ = AddRow(3, "label2_", "label2_jobtitle_", &label2_);
    label1_position_ = AddRow(4, "label1_", "label1_position_", &label1_);
    label3_ = MakeLabel(infoWidget_, "label3_");
    label3_->setFixedSize(kCaptionWidth, kRowHeight);
    label3_department_edit_ = new QLineEdit(infoWidget_);
    label3_department_edit_->setObjectName(QStringLiteral("label3_department_edit_"));
    label3_department_edit_->setFrame(false);
    label3_department_edit_->setReadOnly(true);
    label3_department_edit_->setFixedHeight(kRowHeight);
    infoLayout_->addWidget(label3_, 5, 0);
    infoLayout_->addWidget(label3_department_edit_, 5, 1);
    label4_phone_ = AddRow(6, "label4_", "label4_phone_", &label4_);
    label5_mobile_ = AddRow(7, "label5_", "label5_mobile_", &label5_);
    label6_email_ = AddRow(8, "label6_", "label6_email_", &label6_);
    label7_birthday_ = AddRow(9, "label7_", "label7_birthday_", &label7_);
    label13_memo_ = AddRow(11, "label13_", "label13_memo_", &label13_);
    label8_text_ = AddRow(12, "label8_", "label8_text_", &label8_);
    label9_text_ = AddRow(13, "label9_", "label9_text_", &label9_);
    label10_text_ = AddRow(14, "label10_", "label10_text_", &label10_);
    label11_text_ = AddRow(15, "label11_", "label11_text_", &label11_);
    label12_text_ = AddRow(16, "label12_", "label12_text_", &label12_);
    label14_text_ = AddRow(17, "label14_", "label14_text_", &label14_);
    label15_text_ = AddRow(20, "label15_", "label15_text_", &label15_);
    label16_text_ = AddRow(22, "label16_", "label16_text_", &label16_);
    // These extra rows read "Loading..." until other code sets their text.
    for (QLabel* value : {label8_text_, label9_text_, label10_text_, label11_text_, label12_text_, label14_text_,
                          label15_text_, label16_text_})
        value->setText(tr("Loading..."));
}

QLabel* ProfileDlg::AddRow(int row, const char* captionName, const char* valueName, QLabel** caption)
{
    *caption = MakeLabel(infoWidget_, captionName);
    // Captions of rows up to 9 get a fixed width and height, while later captions only get a fixed
    // height. Values of rows 12 and up get no fixed height.
    if (row <= 9)
        (*caption)->setFixedSize(kCaptionWidth, kRowHeight);
    else
        (*caption)->setFixedHeight(kRowHeight);
    QLabel* value = MakeLabel(infoWidget_, valueName);
    value->setIndent(kValueIndent);
    if (row <= 11)
        value->setFixedHeight(kRowHeight);
    infoLayout_->addWidget(*caption, row, 0);
    infoLayout_->addWidget(value, row, 1);
    return value;
}

void ProfileDlg::InitFieldRows()
{
    // Rows are cleared before styling, so nothing shows until a profile is loaded.
    ClearFields();
    CommonUtil::SetWidgetFont(label_name_, kNamePoints, true, true);
    CommonUtil::SetWidgetColors(label_name_, ValueText(), PanelFill());
    CommonUtil::SetWidgetFont(label_, kCaptionPoints, false, true);
    CommonUtil::SetWidgetColors(label_, CaptionText(), PanelFill());
    label_->setText(tr("Status message"));
    // The status browser's font is scaled through its document, since SetWidgetFont is not applied
    // to it.
    CommonUtil::ScaleDocumentFont(label_status_msg_->document());

    SetFieldRow(label0_, label0_status_, tr("Status"));
    SetFieldRow(label2_, label2_jobtitle_, tr("JobTitle"));
    SetFieldRow(label1_, label1_position_, tr("Position"));
    CommonUtil::SetWidgetFont(label3_, kCaptionPoints, false, true);
    CommonUtil::SetWidgetColors(label3_, CaptionText(), PanelFill());
    label3_->setText(tr("Department"));
    CommonUtil::SetWidgetFont(label3_department_edit_, kValuePoints, false, true);
    CommonUtil::SetLineEditStyle(label3_department_edit_, KitStyle::RgbTriple(PanelFill()), 0, 0, 0, 0);
    SetFieldRow(label4_, label4_phone_, tr("DirectPhone"));
    SetFieldRow(label5_, label5_mobile_, tr("Mobile phone"));
    SetFieldRow(label6_, label6_email_, tr("Email"));
    SetFieldRow(label7_, label7_birthday_, tr("Birthdate"));
    // For edition 1 this replaces the caption that was just set.
    if (EditionType() == 1)
        label7_->setText(tr("Birthday/Holiday"));
    SetFieldRow(label13_, label13_memo_, tr("Memo"));
    SetFieldRow(label8_, label8_text_, tr("Absence"));
    SetFieldRow(label9_, label9_text_, tr("Supporter"));
    SetFieldRow(label10_, label10_text_, tr("Supporter rank"));
    SetFieldRow(label11_, label11_text_, tr("Supporter Hotline"));
    SetFieldRow(label12_, label12_text_, tr("Work Type"));
    SetFieldRow(label14_, label14_text_, tr("Person in charge"));
    SetFieldRow(label15_, label15_text_, tr("OP in charge"));
    SetFieldRow(label16_, label16_text_, tr("Business consignee"));
}

void ProfileDlg::SetFieldRow(QLabel* caption, QWidget* value, const QString& text)
{
    CommonUtil::SetWidgetFont(caption, kCaptionPoints, false, true);
    CommonUtil::SetWidgetColors(caption, CaptionText(), PanelFill());
    caption->setText(text);
    CommonUtil::SetWidgetFont(value, kValuePoints, false, true);
    CommonUtil::SetWidgetColors(value, ValueText(), PanelFill());
    // Only QLabel values become selectable; the department row is a QLineEdit.
    if (auto* label = qobject_cast<QLabel*>(value))
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Mouse tracking gives move events without a pressed button to the filters installed below.
    value->setMouseTracking(true);
}

void ProfileDlg::InstallEventFilters()
{
    imageWidget_->installEventFilter(this);
    imageWidget_->setMouseTracking(true);
    rightWidget_->installEventFilter(this);
    // Events of these values reach HandleFieldMouseEvent through eventFilter; the rows from label8
    // on get no filter.
    for (QWidget* value : std::initializer_list<QWidget*>{label0_status_, label13_memo_, label2_jobtitle_, label1_position_,
                                                          label3_department_edit_, label4_phone_, label5_mobile_,
                                                          label6_email_, label7_birthday_})
        value->installEventFilter(this);
    label_status_msg_->setMouseTracking(true);
    // Links in the status message and in the email row go to the dialog's own slots. The email
    // label does not open them itself.
    connect(label_status_msg_, &QTextBrowser::anchorClicked, this, &ProfileDlg::OnStatusLinkClicked);
    connect(label6_email_, &QLabel::linkActivated, this, &ProfileDlg::OnEmailLinkActivated);
}

void ProfileDlg::SetRowVisible(QWidget* caption, QWidget* value, bool visible)
{
    caption->setVisible(visible);
    value->setVisible(visible);
}

// The memo and consignee rows are left out; they have their own rules.
void ProfileDlg::SetEditionRowsVisible(bool visible)
{
    cusomBtnWidget_->setVisible(visible);
    SetRowVisible(label8_, label8_text_, visible);
    SetRowVisible(label9_, label9_text_, visible);
    SetRowVisible(label10_, label10_text_, visible);
    SetRowVisible(label11_, label11_text_, visible);
    SetRowVisible(label12_, label12_text_, visible);
    SetRowVisible(label14_, label14_text_, visible);
    SetRowVisible(label15_, label15_text_, visible);
}

// These heights replace the min/max range from BuildForm with fixed values.
void ProfileDlg::SetHeights(int info, int dialog)
{
    infoWidget_->setFixedHeight(info);
    setFixedHeight(dialog);
}

void ProfileDlg::ClearFields()
{
    for (QLabel* label : {label_name_, label0_status_, label2_jobtitle_, label1_position_, label4_phone_,
                          label5_mobile_, label6_email_, label7_birthday_, label13_memo_})
        label->clear();
    label_status_msg_->clear();
    label3_department_edit_->clear();
}

// ---- loading

void ProfileDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The profile is requested only on the first show; later shows reuse what is loaded.
    if (firstShow_) {
        firstShow_ = false;
        LoadProfile();
    }
}

void ProfileDlg::LoadProfile()
{
    RequestProfile();
    OrgSession::GetInstance()->SendAnalyticsScreen(QStringLiteral("Profile"));
}

void ProfileDlg::RequestProfile()
{
    // With team or user 0 there is nothing to ask, and the rows stay empty.
    if (profile_.team == 0 || profile_.index == 0)
        return;
    get_user_team_Arg arg;
    arg.team = profile_.team;
    arg.user = profile_.index;
    arg.team_name = profile_.team_name;
    arg.suffix = profile_.organization_index;
    ApiCallTo(&api_, &Holvikapi::get_user_team, arg, this, &ProfileDlg::_get_user_team_finished_callback);
}

void ProfileDlg::ReportAndClose(const QString& text)
{
    // The box is deferred out of the API callback. The QPointer checks whether the dialog was
    // destroyed while the modal box ran before calling close.
    QTimer::singleShot(0, this, [this, text] {
        QPointer<ProfileDlg> self(this);
        MsgBox::Information(this, tr("Notice"), text, QMessageBox::Ok);
        if (self)
            close();
    });
}

void ProfileDlg::_get_user_team_finished_callback(const get_user_team_Ret& ret)
{
    // A 403 answer gets the permission notice and any other non-zero result gets the generic one;
    // both close the dialog.
    if (ret.http_result == 403) {
        ReportAndClose(tr("You do not have permission."));
        return;
    }
    if (ret.http_result != 0) {
        ReportAndClose(tr("unknown error."));
        return;
    }
    // The extra object is parsed before the index check, so the English name in FillFields comes
    // from this answer on both paths.
    userExtra_.Parse(ret.user.extra);
    // A zero index means the server sent no user, and the TeamPool copy is shown instead. That
    // path skips the state update, the insert, the contact fields and the announcement.
    if (ret.user.index == 0) {
        const user_info* stored = TeamPool::GetUser(profile_.team, profile_.index, 0);
        if (!stored) {
            ReportAndClose(tr("You do not have permission."));
            return;
        }
        loaded_ = true;
        alternativeAsked_ = false;
        SetUserInfo(*stored);
        FillFields();
        LoadPhoto();
        return;
    }
    // Edition 2 leaves presence in TeamPool untouched.
    if (EditionType() != 2)
        TeamPool::SetUserState(ret.arg.team, ret.arg.user, ret.user.pc_status, ret.user.mobile_status);
    user_info user = ret.user;
    // The team and team name are taken from the request, so the stored entry is keyed by the team
    // that was asked.
    user.team = ret.arg.team;
    user.team_name = ret.arg.team_name;
    TeamPool::InsertUser(user);
    loaded_ = true;
    alternativeAsked_ = false;
    SetUserInfo(user);
    FillFields();
    LoadPhoto();
    ShowContactFields();
    // The window hears its own announcement: nothing in it is new here.
    announcing_ = true;
    OrgSession::GetInstance()->AnnounceProfiles(QVector<user_info>{user});
    announcing_ = false;
    update();
}

void ProfileDlg::OnProfileChanged(QVector<user_info> users)
{
    // Announcements are ignored before the first answer and while the dialog announces its own
    // answer.
    if (!loaded_ || announcing_)
        return;
    for (const user_info& changed : users) {
        // Matches on team and user index and skips deletions.
        if (changed.team != entry_.team || changed.index != entry_.index || changed.is_delete)
            continue;
        // The unit matches on an equal organisation index, or when the shown entry has index 0 and
        // the announced one is primary. For example, shown 0 with announced 7 primary is taken,
        // while 7 non-primary is skipped.
        const bool sameUnit = changed.organization_index == entry_.organization_index ||
                              (entry_.organization_index == 0 && changed.is_primary);
        if (!sameUnit)
            continue;
        // Organisation answers carry no birthday, presence or extra attributes: those stay.
        user_info merged = changed;
        merged.team_name = entry_.team_name;
        if (merged.birthday.isEmpty())
            merged.birthday = entry_.birthday;
        if (merged.extra.isEmpty())
            merged.extra = entry_.extra;
        if (merged.pc_status.isEmpty())
            merged.pc_status = entry_.pc_status;
        if (merged.mobile_status.isEmpty())
            merged.mobile_status = entry_.mobile_status;
        // The comparison is made before SetUserInfo overwrites entry_. Clearing photo_ makes
        // painting fall back to the default picture until the new one arrives.
        const bool newPicture = merged.profile_image != entry_.profile_image;
        SetUserInfo(merged);
        FillFields();
        ShowContactFields();
        if (newPicture) {
            photo_ = QPixmap();
            LoadPhoto();
        }
        update();
    }
}

void ProfileDlg::SetUserInfo(const user_info& user)
{
    OrgSession* session = OrgSession::GetInstance();
    // Without colleague views neither record nor the buttons change, and callers then redraw the
    // old profile_.
    if (!session->HasColleagueViews())
        return;
    // entry_ keeps the record as received for later merges, while profile_ gets the display forms
    // of department and birthday.
    entry_ = user;
    profile_ = user;
    UpdateButtons();
    // The department's own team is used when set, otherwise the profile's team.
    profile_.department.name = session->GetDepartmentPathText(profile_.department.team ? profile_.department.team
                                                                                       : profile_.team,
                                                              profile_.department.index);
    profile_.birthday = BirthdayText::Format("ProfileDlg", user, Edition()->profileDateMode_ == 0);
    // For any status but "approval" notes are disabled. Chat stays enabled only for "block" with
    // an existing direct room, so "exit" disables both.
    if (profile_.status != QLatin1String("approval")) {
        noteButton_->setEnabled(false);
        const bool reachable = profile_.status == QLatin1String("block") &&
                               session->FindDirectRoom(profile_.team, profile_.index) != 0;
        if (!reachable)
            chattingButton_->setEnabled(false);
    }
}

// ---- the rows

void ProfileDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Elided texts depend on widths, so every resize redraws the rows.
    FillFields();
}

void ProfileDlg::SetElided(QLabel* label, const QString& text)
{
    // The label is only set when the elided text differs, which avoids needless relayouts.
    const QString shown = CommonUtil::ElideTextWithFont(label->font(), text, Qt::ElideRight, label->width());
    if (label->text() != shown)
        label->setText(shown);
}

void ProfileDlg::FillFields()
{
    // User index 0 means nothing is loaded, and the rows stay as they are.
    if (profile_.index == 0)
        return;
    const int type = EditionType();
    QString name = profile_.name;
    // Edition 4 shows "A (a01)", edition 3 adds job title and position, and an English name
    // appends " - B" in any edition.
    if (type == 3)
        name = QStringLiteral("%1 (%2)").arg(profile_.name, profile_.GetJobTitleAndPosition());
    else if (type == 4)
        name = QStringLiteral("%1 (%2)").arg(profile_.name, profile_.account);
    if (!userExtra_.eng_name.isEmpty())
        name += QStringLiteral(" - %1").arg(userExtra_.eng_name);
    SetElided(label_name_, name);
    SetStatusMessage(GetStatusMessageText());
    SetElided(label1_position_, profile_.position);
    SetElided(label2_jobtitle_, profile_.job_title);

    const QFont departmentFont = label3_department_edit_->font();
    // The path comes from TeamPool and is elided to the edit's width. The tooltip shows the full
    // department name only when the shown path differs from it.
    const QString path = CommonUtil::ElidePathText(departmentFont.pointSize(), departmentFont.weight() > QFont::Normal,
                                                   TeamPool::GetDepartmentPath(profile_.team, profile_.department.index),
                                                   label3_department_edit_->width());
    if (label3_department_edit_->text() != path) {
        label3_department_edit_->setText(path);
        // Moves the cursor back so the start of the path is what shows.
        label3_department_edit_->setCursorPosition(0);
    }
    CommonUtil::SetPlainToolTip(label3_department_edit_, !path.isEmpty() && path != profile_.department.name
                                                             ? profile_.department.name
                                                             : QString());

    SetElided(label4_phone_, profile_.phone);
    SetElided(label5_mobile_, profile_.mobile);
    SetElided(label6_email_, profile_.email);
    SetElided(label7_birthday_, profile_.birthday);
    // The status row shows when the edition uses statuses or the user has one; edition 4 then
    // narrows this to a non-empty status.
    SetRowVisible(label0_, label0_status_, Edition()->userStatusEnabled_ || !profile_.user_status.isEmpty());
    // isVisible is false while the dialog is hidden, so these rows are filled only once it is
    // shown.
    if (label0_status_->isVisible())
        SetElided(label0_status_, profile_.user_status);
    if (label13_memo_->isVisible())
        SetElided(label13_memo_, profile_.memo);
    if (type == 4) {
        ShowEmail();
        SetRowVisible(label0_, label0_status_, !profile_.user_status.isEmpty());
        // The alternative is asked at most once per load, and only when the profile carries extra
        // data.
        if (!profile_.extra.isEmpty())
            RequestAlternative();
    }
}

void ProfileDlg::ShowEmail()
{
    if (profile_.email.isEmpty()) {
        label6_email_->setTextFormat(Qt::PlainText);
        return;
    }
    // The visible text is escaped and the target percent-encoded: the address is someone else's text.
    const QString href = QStringLiteral("mailto:") +
                         QString::fromLatin1(QUrl::toPercentEncoding(profile_.email, QByteArrayLiteral("@.-_+")));
    const QString html = QStringLiteral("<a href=\"%1\">%2</a>").arg(href.toHtmlEscaped(), profile_.email.toHtmlEscaped());
    label6_email_->setTextFormat(Qt::RichText);
    // External opening is off, so activation goes to OnEmailLinkActivated.
    label6_email_->setOpenExternalLinks(false);
    label6_email_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse |
                                           Qt::LinksAccessibleByKeyboard);
    if (label6_email_->text() != html)
        label6_email_->setText(html);
}

QString ProfileDlg::GetStatusMessageText() const
{
    // Dormancy wins over any status. "approval" shows the user's own message, four other statuses
    // show a translated word, and unknown ones show nothing.
    if (!profile_.is_active)
        return tr("Dormant user");
    const QString& status = profile_.status;
    if (status == QLatin1String("approval"))
        return profile_.message;
    if (status == QLatin1String("waiting"))
        return tr("waiting");
    if (status == QLatin1String("block"))
        return tr("block");
    if (status == QLatin1String("exit"))
        return tr("exit");
    if (status == QLatin1String("deny"))
        return tr("deny");
    return QString();
}

void ProfileDlg::SetStatusMessage(const QString& text)
{
    QTextDocument* document = label_status_msg_->document();
    // Without a document nothing is drawn.
    if (!document)
        return;
    const QString shown = CommonUtil::ElideTextWithFont(document->defaultFont(), text, Qt::ElideRight,
                                                        label_status_msg_->width() - DpiUtil::Scale(kStatusMargin));
    // Skips the rebuild when the same elided text is already shown. The property is checked
    // because emoji and link replacement change the document text.
    if (shown == document->property("shownText").toString() && !document->isEmpty())
        return;
    document->setDocumentMargin(DpiUtil::Scale(kStatusMargin));
    // Plain text first: the message is the user's own text; pictures and links are added after.
    label_status_msg_->setPlainText(shown);
    // The plain text is stored before replacement, since the document no longer matches it
    // afterwards.
    document->setProperty("shownText", shown);
    CommonUtil::ReplaceEmojiWithImages(document, kEmojiSide, kEmojiSide);
    CommonUtil::LinkifyUrls(document);
}

void ProfileDlg::RequestAlternative()
{
    // alternativeAsked_ is reset by each profile answer, so each load asks once.
    if (!loaded_ || alternativeAsked_)
        return;
    alternativeAsked_ = true;
    get_internal_user_alternative_Arg arg;
    // The callback passes this kind to TeamPool as the team of the returned user.
    arg.kind = 1;
    arg.user = profile_.index;
    ApiCallTo(&api_, &Holvikapi::get_internal_user_alternative, arg, this,
              &ProfileDlg::_get_internal_user_alternative_finished_callback);
}

void ProfileDlg::_get_internal_user_alternative_finished_callback(const get_internal_user_alternative_Ret& ret)
{
    // The row shows only on success with a user that TeamPool knows; otherwise it is hidden.
    const bool known = ret.http_result == 0 && TeamPool::GetUser(ret.arg.kind, ret.user_index, 0);
    if (known)
        label16_text_->setText(TeamPool::GetUserName(ret.arg.kind, ret.user_index));
    SetRowVisible(label16_, label16_text_, known);
}

// ---- the photo

void ProfileDlg::LoadPhoto()
{
    // The loader is created once and reused, and its signal repaints only the photo widget.
    if (!photoLoader_) {
        photoLoader_ = new ProfilePhotoLoader(&api_, kThumbSize, this);
        connect(photoLoader_, &ProfilePhotoLoader::sig_PhotoLoaded, this, [this](const QPixmap& photo) {
            photo_ = photo;
            imageWidget_->update();
        });
    }
    // The last argument tells the loader whether the profile names an image.
    photoLoader_->Load(profile_.team, profile_.index, !profile_.profile_image.isEmpty());
}

QRect ProfileDlg::PhotoRect() const
{
    const int side = DpiUtil::Scale(kPhotoSide);
    const QRect area = imageWidget_->rect();
    // Returns a square centred horizontally at the top. For example, width 200 and side 120 give
    // left (0+199)/2-60 = 39.
    return QRect((area.left() + area.right()) / 2 - side / 2, 0, side, side);
}

bool ProfileDlg::HandlePhotoEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Paint: {
        QPainter painter(imageWidget_);
        painter.fillRect(imageWidget_->rect(), WindowFill());
        const QRect photo = PhotoRect();
        CommonUtil::DrawCircularPixmap(&painter, photo, photo_.isNull() ? defaultPhoto_ : photo_);
        const int inset = DpiUtil::Scale(kPresenceInset);
        // The presence icon is drawn in the photo square shrunk by the inset on every side.
        CommonUtil::DrawPresenceIcon(&painter, photo.adjusted(inset, inset, -inset, -inset),
                                     TeamPool::GetUserState(profile_.team, profile_.index));
        // Returning true stops the widget's own paint from drawing over this.
        return true;
    }
    case QEvent::MouseButtonPress:
        // Edition 3 gets no viewer and no hand cursor, and press and move still reach the widget.
        if (EditionType() != 3 && PhotoRect().contains(static_cast<QMouseEvent*>(event)->pos()))
            ShowPhotoViewer(photo_.isNull() ? defaultPhoto_ : photo_);
        return false;
    case QEvent::MouseMove:
        if (EditionType() != 3)
            setCursor(PhotoRect().contains(static_cast<QMouseEvent*>(event)->pos()) ? Qt::PointingHandCursor
                                                                                    : Qt::ArrowCursor);
        return false;
    case QEvent::Leave:
        if (EditionType() != 3)
            setCursor(Qt::ArrowCursor);
        return false;
    default:
        return false;
    }
}

void ProfileDlg::ShowPhotoViewer(const QPixmap& pixmap)
{
    // Only one viewer exists at a time.
    if (imageViewer_)
        return;
    // The viewer is parentless and deletes itself on close; its destroyed signal clears
    // imageViewer_.
    auto* viewer = new ProfileImageViewer(nullptr);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    imageViewer_ = viewer;
    file_info file;
    file.type = 2;
    file.owner = 0;
    file.name = TeamPool::GetUserName(profile_.team, profile_.index);
    viewer->ShowPixmap(file, pixmap);
    connect(viewer, &QObject::destroyed, this, &ProfileDlg::OnImageViewerFinished);
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
}

void ProfileDlg::OnImageViewerFinished(QObject*)
{
    imageViewer_.clear();
}

// ---- painting, keys and closing

bool ProfileDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Every photo-widget event goes to HandlePhotoEvent and never reaches HandleFieldMouseEvent.
    if (watched == imageWidget_)
        return HandlePhotoEvent(event);
    if (watched == rightWidget_ && event->type() == QEvent::Paint) {
        PaintInfoPanel();
        return true;
    }
    if (watched == label13_memo_ && event->type() == QEvent::Paint) {
        PaintMemo();
        return true;
    }
    // Field values, and non-paint events of the panel and memo, pass through HandleFieldMouseEvent
    // before default handling.
    HandleFieldMouseEvent(watched, event);
    return QDialog::eventFilter(watched, event);
}

void ProfileDlg::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(rect(), WindowFill());
    painter.setPen(QPen(Frame(), 1));
    // The rectangle shrinks by one pixel so the right and bottom frame lines fall inside.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ProfileDlg::PaintInfoPanel()
{
    QPainter painter(rightWidget_);
    const QRect area = rightWidget_->rect();
    painter.fillRect(area, PanelFill());
    painter.setPen(QPen(Frame(), 1));
    // Left and top lines divide the panel from the photo column.
    painter.drawLine(area.topLeft(), area.bottomLeft());
    painter.drawLine(area.topLeft(), area.topRight());
}

void ProfileDlg::PaintMemo()
{
    QPainter painter(label13_memo_);
    painter.fillRect(label13_memo_->rect(), PanelFill());
    QSize drawn;
    // The memo is painted with emoji images in place of QLabel's own painting, using the elided
    // text SetElided stored.
    CommonUtil::DrawEmojiText(&painter, label13_memo_->rect(), label13_memo_->font(), MemoText(), label13_memo_->text(),
                              kEmojiSide, kEmojiSide, drawn, true);
}

void ProfileDlg::keyPressEvent(QKeyEvent* event)
{
    // Return and Enter are ignored, and other keys skip QDialog's handler, so no default-button
    // activation runs.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ProfileDlg::closeEvent(QCloseEvent* event)
{
    // QDialog::reject only hides the dialog without a close event, so both paths close the viewer.
    if (ProfileImageViewer* viewer = ReleaseTrackedWindow(imageViewer_, this))
        viewer->close();
    QDialog::closeEvent(event);
}

void ProfileDlg::reject()
{
    if (ProfileImageViewer* viewer = ReleaseTrackedWindow(imageViewer_, this))
        viewer->close();
    QDialog::reject();
}
