/*
 * The per-team profile page. The layout is built in the constructor, and the profile is requested
 * from the service on the first show. The answer is stored in TeamPool, copied into the labels and
 * edits, and followed by a photo load through ProfilePhotoLoader. The page paints its own frame.
 * Through an event filter it also paints the three wide buttons and the photo area, where a
 * primary profile gets delete and change-photo overlays whose frame follows the mouse.
 */
#include "profile/ProfileTeamEditWidget.h"

#include "api/ApiCallTo.h"
#include "api/StorageRecords.h"
#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilStyle.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "image/EmojiPickWidget.h"
#include "org/OrgSession.h"
#include "org/TeamPool.h"
#include "profile/BirthdayText.h"
#include "profile/ProfilePageKit.h"
#include "profile/ProfilePhotoLoader.h"
#include "profile/ProfileStyle.h"
#include "widgets/ContentsEdit.h"
#include "widgets/MsgBox.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

namespace {

using namespace ProfileStyle;
using ProfilePageKit::MakeLabel;

// The size handed to ProfilePhotoLoader, which passes it to PixPool::GetProfileThumbUrl with the
// team and user.
const int kThumbSize = 1024;

QSkinButton* MakeButton(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QSkinButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    return button;
}

}  // namespace

// BuildForm must run first, because SetupLook, the connects and the event filters all use the
// widgets it creates.
ProfileTeamEditWidget::ProfileTeamEditWidget(const user_info& profile, QWidget* parent)
    : QWidget(parent)
    , profile_(profile)
{
    BuildForm();
    defaultPhoto_ = CommonUtil::LoadScaledPixmap(QLatin1String(kDefaultPhoto));
    closePixmap_ = CommonUtil::LoadScaledPixmap(QLatin1String(kCloseButton));
    backPixmap_ = CommonUtil::LoadScaledPixmap(QLatin1String(kBackButton));
    // Frames 0, 1 and 2 are normal, hover and pressed; PaintPhotoArea picks one by index.
    for (int frame = 0; frame < 3; ++frame)
        changePhotoPixmaps_[frame] = KitStyle::LoadFrame(kChangePhoto, frame);
    SetupLook();

    connect(emojiButton_, &QAbstractButton::clicked, this, &ProfileTeamEditWidget::OnEmojiPick);
    connect(prevButton_, &QAbstractButton::clicked, this, &ProfileTeamEditWidget::OnPrevButtonClicked);
    connect(initButton_, &QAbstractButton::clicked, this, &ProfileTeamEditWidget::OnInitButtonClicked);
    connect(saveButton_, &QAbstractButton::clicked, this, &ProfileTeamEditWidget::OnSaveButtonClicked);
    // The filter replaces the paint of these widgets with PaintButton and PaintPhotoArea. It also
    // sees the photo widget's mouse events.
    for (QWidget* watched : std::initializer_list<QWidget*>{prevButton_, initButton_, saveButton_, imageWidget_})
        watched->installEventFilter(this);
    // Lets moves without a pressed button reach the filter, so the hover frame of the change-photo
    // button can follow the cursor.
    imageWidget_->setMouseTracking(true);

    // Edition type 1 renames two captions. The texts set in BuildForm hold for every other
    // edition.
    if (EditionConfig::GetInstance()->editionType_ == 1) {
        statusLabel_->setText(tr("Main business"));
        label7_->setText(tr("Birthday/Holiday"));
    }
    // Runs last so that every fixed size set in BuildForm is scaled together.
    DpiUtil::ScaleWidgetTree(this);
}

ProfileTeamEditWidget::~ProfileTeamEditWidget()
{
    // Stops the wait cursor only when it is still running.
    if (waitCursor_.IsStarted())
        waitCursor_.Stop();
}

// Four bands on a fixed kPageWidth x kPageHeight page: the back button, the photo with name and
// status, the information rows, and the reset and save buttons.
void ProfileTeamEditWidget::BuildForm()
{
    setObjectName(QStringLiteral("ProfileTeamEditWidget"));
    setFixedSize(kPageWidth, kPageHeight);
    auto* bands = new QVBoxLayout(this);
    bands->setSpacing(10);
    bands->setContentsMargins(0, 1, 0, 0);

    prevButton_ = MakeButton(this, "prevButton_", tr("Edit profile"));
    prevButton_->setFixedHeight(40);
    prevButton_->setMinimumWidth(kPageWidth);
    bands->addWidget(prevButton_);

    widget1_ = new QWidget(this);
    widget1_->setObjectName(QStringLiteral("widget1_"));
    widget1_->setFixedHeight(80);
    auto* top = new QHBoxLayout(widget1_);
    top->setSpacing(20);
    top->setContentsMargins(20, 0, 20, 0);
    imageWidget_ = new QWidget(widget1_);
    imageWidget_->setObjectName(QStringLiteral("imageWidget_"));
    imageWidget_->setFixedSize(kPagePhotoSide, kPagePhotoSide);
    top->addWidget(imageWidget_);
    nameWidget_ = new QWidget(widget1_);
    nameWidget_->setObjectName(QStringLiteral("nameWidget_"));
    auto* name = new QVBoxLayout(nameWidget_);
    name->setSpacing(6);
    name->setContentsMargins(0, 0, 0, 0);
    nameLabel_ = MakeLabel(nameWidget_, "nameLabel_", tr("Name"));
    nameLabel_->setFixedHeight(30);
    nameLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    name->addWidget(nameLabel_);
    auto* statusRow = new QHBoxLayout;
    statusLabel_ = MakeLabel(nameWidget_, "statusLabel_", tr("Status message"));
    statusLabel_->setFixedSize(80, 30);
    statusEdit_ = new ContentsEdit(nameWidget_);
    statusEdit_->setObjectName(QStringLiteral("statusEdit_"));
    statusEdit_->setMinimumSize(205, 30);
    statusEdit_->setFixedHeight(30);
    emojiButton_ = MakeButton(nameWidget_, "emojiButton_", QString());
    emojiButton_->setFixedSize(16, 16);
    statusRow->addWidget(statusLabel_);
    statusRow->addWidget(statusEdit_);
    statusRow->addWidget(emojiButton_);
    name->addLayout(statusRow);
    top->addWidget(nameWidget_);
    bands->addWidget(widget1_);

    widget2_ = new QWidget(this);
    widget2_->setObjectName(QStringLiteral("widget2_"));
    widget2_->setMaximumHeight(260);
    auto* middle = new QHBoxLayout(widget2_);
    middle->setSpacing(20);
    middle->setContentsMargins(20, 0, 20, 0);
    defaultLabel_ = MakeLabel(widget2_, "defaultLabel_");
    defaultLabel_->setFixedWidth(80);
    middle->addWidget(defaultLabel_, 0, Qt::AlignTop);
    infoWidget_ = new QWidget(widget2_);
    infoWidget_->setObjectName(QStringLiteral("infoWidget_"));
    auto* rows = new QVBoxLayout(infoWidget_);
    rows->setSpacing(6);
    rows->setContentsMargins(0, 0, 0, 0);
    label2_position_ = MakeLabel(infoWidget_, "label2_position_", tr("Intern"));
    // Rows are added top to bottom in call order, so duty comes before rank. label2_position_
    // shows the job title and label1_rank_ shows the position, as UpdateFields sets them.
    label2_ = AddInfoRow(rows, "label2_", tr("Duty"), label2_position_);
    label1_rank_ = MakeLabel(infoWidget_, "label1_rank_", tr("Intern"));
    label1_ = AddInfoRow(rows, "label1_", tr("Rank"), label1_rank_);
    // The department is shown in a frameless read-only line edit, so it can be selected but not
    // changed.
    label3_department_edit_ = new QLineEdit(infoWidget_);
    label3_department_edit_->setObjectName(QStringLiteral("label3_department_edit_"));
    label3_department_edit_->setFrame(false);
    label3_department_edit_->setReadOnly(true);
    label3_ = AddInfoRow(rows, "label3_", tr("Department"), label3_department_edit_);
    label4_phone_edit_ = new QLineEdit(infoWidget_);
    label4_phone_edit_->setObjectName(QStringLiteral("label4_phone_edit_"));
    label4_phone_edit_->setFrame(false);
    label4_phone_edit_->setMinimumHeight(30);
    label4_ = AddInfoRow(rows, "label4_", tr("Work phone"), label4_phone_edit_);
    label5_mobile_edit_ = new QLineEdit(infoWidget_);
    label5_mobile_edit_->setObjectName(QStringLiteral("label5_mobile_edit_"));
    label5_mobile_edit_->setFrame(false);
    label5_ = AddInfoRow(rows, "label5_", tr("Mobile phone"), label5_mobile_edit_);
    label6_email_ = MakeLabel(infoWidget_, "label6_email_", QStringLiteral("name@vrel.example"));
    label6_ = AddInfoRow(rows, "label6_", tr("Email"), label6_email_);
    label7_birthday_ = MakeLabel(infoWidget_, "label7_birthday_", QString());
    label7_ = AddInfoRow(rows, "label7_", tr("Birthday"), label7_birthday_);
    middle->addWidget(infoWidget_);
    bands->addWidget(widget2_);

    buttonWidget_ = new QWidget(this);
    buttonWidget_->setObjectName(QStringLiteral("buttonWidget_"));
    buttonWidget_->setFixedHeight(40);
    auto* buttons = new QHBoxLayout(buttonWidget_);
    buttons->setSpacing(0);
    buttons->setContentsMargins(0, 0, 0, 0);
    initButton_ = MakeButton(buttonWidget_, "initButton_", tr("Initialize To Default Profile"));
    saveButton_ = MakeButton(buttonWidget_, "saveButton_", tr("Save"));
    for (QSkinButton* button : {initButton_, saveButton_}) {
        button->setFixedHeight(40);
        buttons->addWidget(button);
    }
    bands->addWidget(buttonWidget_);
}

// `rows` must be a QVBoxLayout, because of the static_cast below. The caption is always parented
// to infoWidget_, whatever layout is passed.
QLabel* ProfileTeamEditWidget::AddInfoRow(QLayout* rows, const char* captionName, const QString& caption,
                                          QWidget* value)
{
    auto* row = new QHBoxLayout;
    QLabel* label = MakeLabel(infoWidget_, captionName, caption);
    label->setFixedSize(80, 30);
    row->addWidget(label);
    row->addWidget(value);
    static_cast<QVBoxLayout*>(rows)->addLayout(row);
    return label;
}

void ProfileTeamEditWidget::SetupLook()
{
    // The page itself is the parent for the edit's tag widgets.
    ProfilePageKit::SetupOneLineEdit(statusEdit_, this, tr("Input state message."));

    for (QSkinButton* button : {prevButton_, initButton_, saveButton_}) {
        button->SetFontPointSize(kButtonPoints);
        button->SetFontBold(true);
    }
    CommonUtil::SetWidgetColors(prevButton_, ValueText(), PanelFill());
    CommonUtil::SetWidgetColors(initButton_, AccentText(), PanelFill());
    CommonUtil::SetWidgetColors(saveButton_, SaveText(), SaveFill());
    CommonUtil::SetWidgetFont(nameLabel_, kNamePoints, true, true);
    CommonUtil::SetWidgetColors(nameLabel_, ValueText(), WindowFill());
    for (QLabel* caption : {statusLabel_, label2_, label1_, label3_, label4_, label5_, label6_, label7_}) {
        CommonUtil::SetWidgetFont(caption, kValuePoints, false, true);
        CommonUtil::SetWidgetColors(caption, CaptionText(), WindowFill());
    }
    CommonUtil::SetWidgetFont(defaultLabel_, kValuePoints, true, true);
    CommonUtil::SetWidgetColors(defaultLabel_, AccentText(), WindowFill());
    for (QWidget* value : std::initializer_list<QWidget*>{label2_position_, label1_rank_, label3_department_edit_,
                                                          label4_phone_edit_, label5_mobile_edit_, label6_email_,
                                                          label7_birthday_}) {
        CommonUtil::SetWidgetFont(value, kValuePoints, false, true);
        CommonUtil::SetWidgetColors(value, ValueText(), WindowFill());
    }
    // Only the two phone edits get the panel fill and margins; unlike the department edit, they
    // are not read-only.
    for (QLineEdit* edit : {label4_phone_edit_, label5_mobile_edit_})
        CommonUtil::SetLineEditStyle(edit, KitStyle::RgbTriple(PanelFill()), 10, 5, 10, 5);
    emojiButton_->SetSkinPixmap(CommonUtil::LoadScaledPixmap(QLatin1String(kEmojiButton)), false);
}

// ---- loading

void ProfileTeamEditWidget::showEvent(QShowEvent* event)
{
    // The request is made on the first show only, so hiding and showing the page again does not
    // fetch again.
    if (firstShow_) {
        firstShow_ = false;
        RequestProfile();
    }
    QWidget::showEvent(event);
}

void ProfileTeamEditWidget::RequestProfile()
{
    // Without a team or a user index no request is made, and the fields keep the texts set in
    // BuildForm.
    if (profile_.team == 0 || profile_.index == 0)
        return;
    get_user_team_Arg arg;
    arg.team = profile_.team;
    arg.user = profile_.index;
    arg.team_name = profile_.team_name;
    arg.suffix = profile_.organization_index;
    ApiCallTo(&api_, &Holvikapi::get_user_team, arg, this, &ProfileTeamEditWidget::_get_user_team_finished_callback);
}

// The single shot defers the box out of the API callback. The box runs its own event loop, during
// which the page can be destroyed, so the QPointer decides whether close may still be called.
void ProfileTeamEditWidget::ReportLater(const QString& title, const QString& text, bool closeAfter)
{
    QTimer::singleShot(0, this, [this, title, text, closeAfter] {
        QPointer<ProfileTeamEditWidget> self(this);
        MsgBox::Information(this, title, text, QMessageBox::Ok);
        if (self && closeAfter)
            close();
    });
}

void ProfileTeamEditWidget::_get_user_team_finished_callback(const get_user_team_Ret& ret)
{
    // A 403 answer and any other non-zero result both show a notice and then close the page once
    // it is confirmed.
    if (ret.http_result == 403) {
        ReportLater(tr("Notice"), tr("You do not have permission."), true);
        return;
    }
    if (ret.http_result != 0) {
        ReportLater(tr("Notice"), tr("unknown error."), true);
        return;
    }
    // The team and team name come from the request, not from the answer, before the user is stored
    // in TeamPool and shown.
    user_info user = ret.user;
    user.team = ret.arg.team;
    user.team_name = ret.arg.team_name;
    TeamPool::InsertUser(user);
    SetUserInfo(user);
    LoadPhoto();
}

// The department name becomes its full path when the session knows one; with no department team,
// the profile's own team is used for the lookup. The birthday is formatted from the argument, not
// from profile_ after these changes.
void ProfileTeamEditWidget::SetUserInfo(const user_info& profile)
{
    profile_ = profile;
    imageWidget_->update();
    const QString path = OrgSession::GetInstance()->GetDepartmentPathText(
        profile_.department.team ? profile_.department.team : profile_.team, profile_.department.index);
    if (!path.isEmpty())
        profile_.department.name = path;
    profile_.birthday = BirthdayText::Format("ProfileTeamEditWidget", profile,
                                             EditionConfig::GetInstance()->profileDateMode_ == 0);
    prevButton_->setText(QStringLiteral(" %1 - %2").arg(tr("PrevButtonText"), profile_.team_name));
    UpdateFields();
}

void ProfileTeamEditWidget::UpdateFields()
{
    nameLabel_->setText(profile_.name);
    // For example, a stored 75-character message raises maxLength_ to 75. Characters are counted
    // as UCS-4 code points. An empty message leaves the placeholder, the typing limit and the
    // focus as they were.
    if (!profile_.message.isEmpty()) {
        // The limit holds for typing; a longer message kept by the service is shown whole.
        statusEdit_->maxLength_ = qMax(kMessageLimit, int(profile_.message.toUcs4().size()));
        statusEdit_->SetPlainContents(profile_.message, QVector<quint64>(), true);
        statusEdit_->moveCursor(QTextCursor::End);
        statusEdit_->setFocus();
    }
    label1_rank_->setText(profile_.position);
    label2_position_->setText(profile_.job_title);
    label3_department_edit_->setText(profile_.department.name);
    label4_phone_edit_->setText(profile_.phone);
    label5_mobile_edit_->setText(profile_.mobile);
    label6_email_->setText(profile_.email);
    label7_birthday_->setText(profile_.birthday);
}

void ProfileTeamEditWidget::LoadPhoto()
{
    // The loader and its connection are created on the first load only, so repeated loads do not
    // stack handlers.
    if (!photoLoader_) {
        photoLoader_ = new ProfilePhotoLoader(&api_, kThumbSize, this);
        connect(photoLoader_, &ProfilePhotoLoader::sig_PhotoLoaded, this, [this](const QPixmap& photo) {
            // The image is kept both as the shown photo and as the loaded one, so a save sees no
            // change until the photo is edited. sig_PhotoFailed is not connected, so a failed
            // fetch leaves the default picture.
            photo_ = photo;
            loadedImage_ = photo_.toImage();
            imageWidget_->update();
        });
    }
    // An empty profile_image asks for nothing, and the default picture is drawn.
    photoLoader_->Load(profile_.team, profile_.index, !profile_.profile_image.isEmpty());
}

// ---- painting

void ProfileTeamEditWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), WindowFill());
    painter.setPen(QPen(Frame(), 1));
    painter.drawRect(rect());
}

bool ProfileTeamEditWidget::eventFilter(QObject* watched, QEvent* event)
{
    // The photo widget's paint is consumed here. Its other events go to HandlePhotoMouse and then
    // continue to the widget, because false is returned.
    if (watched == imageWidget_) {
        if (event->type() == QEvent::Paint) {
            PaintPhotoArea();
            return true;
        }
        HandlePhotoMouse(event);
        return false;
    }
    // Only the paint events of the three wide buttons are replaced; all other events follow the
    // default path.
    if (event->type() == QEvent::Paint) {
        for (QSkinButton* button : {prevButton_, initButton_, saveButton_}) {
            if (watched == button) {
                PaintButton(button);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ProfileTeamEditWidget::PaintButton(QSkinButton* button)
{
    QPainter painter(button);
    const QRect area = button->rect();
    // The text colour is the foreground colour that SetupLook set through SetWidgetColors.
    const QColor text = button->palette().color(button->foregroundRole());
    if (button == prevButton_) {
        painter.fillRect(area, PanelFill());
        const int left = DpiUtil::Scale(kBackImageLeft);
        // The arrow is centred vertically. The text starts after the arrow plus the same left
        // margin again: with a margin of 10 and a 20-wide arrow, the text starts at 40.
        painter.drawPixmap(left, (area.height() - backPixmap_.height()) / 2, backPixmap_);
        const QRect rest = area.adjusted(left + backPixmap_.width() + left, 0, 0, 0);
        CommonUtil::DrawTextWithFont(&painter, rest, Qt::AlignLeft | Qt::AlignVCenter, button->text(), button->font(), text);
        return;
    }
    // The save button uses its own fill; the reset button shares the panel fill of the back
    // button.
    painter.fillRect(area, button == saveButton_ ? SaveFill() : PanelFill());
    CommonUtil::DrawTextWithFont(&painter, area, Qt::AlignCenter, button->text(), button->font(), text);
}

QRect ProfileTeamEditWidget::PhotoRect() const
{
    const int side = DpiUtil::Scale(kPagePhotoSide);
    // The square sits at the top left of imageWidget_, using the DPI-scaled photo side.
    return QRect(0, 0, side, side);
}

QRect ProfileTeamEditWidget::DeletePhotoRect() const
{
    // A non-primary profile gets an empty rect, so the delete area contains no point and nothing
    // is drawn there.
    if (!profile_.is_primary)
        return QRect();
    const QRect photo = PhotoRect();
    // QRect::right() is left + width - 1, hence the + 1. With a side of 80 and a 16-wide close
    // picture, the button spans x 64 to 79 at the top right.
    return QRect(QPoint(photo.right() - closePixmap_.width() + 1, photo.top()), closePixmap_.size());
}

QRect ProfileTeamEditWidget::ChangePhotoRect() const
{
    if (!profile_.is_primary)
        return QRect();
    const int side = DpiUtil::Scale(kChangePhotoSide);
    const QRect photo = PhotoRect();
    // The same arithmetic at the bottom right: with a side of 80 and a button of 30, the button
    // spans 50 to 79 on both axes.
    return QRect(photo.right() - side + 1, photo.bottom() - side + 1, side, side);
}

void ProfileTeamEditWidget::PaintPhotoArea()
{
    QPainter painter(imageWidget_);
    painter.fillRect(imageWidget_->rect(), WindowFill());
    // The picture is drawn clipped to a circle, and the default picture is used while no photo is
    // loaded.
    CommonUtil::DrawCircularPixmap(&painter, PhotoRect(), photo_.isNull() ? defaultPhoto_ : photo_);
    if (!profile_.is_primary)
        return;
    painter.drawPixmap(DeletePhotoRect(), closePixmap_);
    // The cursor and buttons are read at paint time, so the frame changes only when the widget is
    // repainted. Left button down over the button gives pressed, hovering gives hover, anything
    // else gives normal.
    const QPoint cursor = imageWidget_->mapFromGlobal(QCursor::pos());
    int frame = 0;
    if (ChangePhotoRect().contains(cursor))
        frame = (QGuiApplication::mouseButtons() & Qt::LeftButton) ? 2 : 1;
    painter.drawPixmap(ChangePhotoRect(), changePhotoPixmaps_[frame]);
}
