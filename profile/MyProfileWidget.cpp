/*
 * Shows the own profile's photo, name, shared status and message, and lets the user change the
 * status. RequestProfile asks the server for the user and for each team's status list. The
 * callbacks feed store_ (the widget's own store or one given by SetStore) and TeamPool, then
 * UpdateNameAndStatus and RefreshStatusCombo rebuild the name button and the combo from them. A
 * status change is written into the store at once and sent while the wait cursor runs; it is
 * rolled back on failure, or confirmed by reloading the profile. generation_, raised by Reset,
 * makes refreshes and error boxes queued before the reset do nothing.
 */
#include "profile/MyProfileWidget.h"

#include "api/ApiCallTo.h"
#include "app/CommonUtilEmoji.h"
#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilStyle.h"
#include "app/CommonUtilText.h"
#include "app/EditionConfig.h"
#include "app/FontHelper.h"
#include "image/PixPool.h"
#include "org/TeamPool.h"
#include "profile/MyProfileHost.h"
#include "profile/OwnProfileStore.h"
#include "profile/ProfileStyle.h"
#include "widgets/KitStyle.h"
#include "widgets/MsgBox.h"
#include "widgets/QSkinButton.h"
#include "widgets/QSkinComboItemDelegate.h"

#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QVBoxLayout>

namespace {

// The combo is fixed to the size of the header-combo frame images it is painted with.
constexpr int kComboWidth = KitStyle::kHeaderCombo.width;
constexpr int kComboHeight = KitStyle::kHeaderCombo.height;
// Used both to request the photo and to build its cache key in PaintPhoto; the two must agree or
// the photo is never found.
constexpr int kPhotoSize = 80;
constexpr int kEmojiSize = 18;

// The comparison is order-sensitive: the same statuses in another order count as different, which
// costs only an extra TeamPool insert.
bool SameStatuses(const QVector<team_userstatus_info>& a, const QVector<team_userstatus_info>& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (a[i].index != b[i].index || a[i].name != b[i].name || a[i].seq != b[i].seq)
            return false;
    }
    return true;
}

// The status combo is used only when all three edition settings allow it; otherwise
// RefreshStatusCombo returns and the combo stays hidden as the constructor left it.
bool UsesSharedStatus()
{
    const EditionConfig* edition = EditionConfig::GetInstance();
    return edition->userStatusEnabled_ && edition->sharedUserStatus_ && edition->editionType_ != 4;
}

}  // namespace

MyProfileWidget::MyProfileWidget(QWidget* parent)
    : QWidget(parent),
      ownStore_(std::make_unique<OwnProfileStore>()),
      store_(ownStore_.get())
{
    SetupForm();
    defaultPhoto_ = CommonUtil::LoadScaledPixmap(QLatin1String(ProfileStyle::kDefaultPhoto));
    comboNormalPixmap_ = KitStyle::LoadFrame(KitStyle::kHeaderCombo, KitStyle::kComboNormal);
    comboHoverPixmap_ = KitStyle::LoadFrame(KitStyle::kHeaderCombo, KitStyle::kComboHover);
    comboDisabledPixmap_ = KitStyle::LoadFrame(KitStyle::kHeaderCombo, KitStyle::kComboDisabled);
    setMouseTracking(true);

    profileThumbnail_->setCursor(Qt::PointingHandCursor);
    connect(profileThumbnail_, &QPushButton::clicked, this, &MyProfileWidget::OnClickedProfileChange);
    // The thumbnail, combo and message line are painted by eventFilter, which swallows their own
    // paint events.
    profileThumbnail_->installEventFilter(this);
    SetupNameButton();
    statusCombo_->setItemDelegate(new QSkinComboItemDelegate(statusCombo_));
    CommonUtil::SetScrollBarStyle(statusCombo_);
    // Stays hidden until RefreshStatusCombo finds statuses to offer.
    statusCombo_->hide();
    statusCombo_->installEventFilter(this);
    messageWidget_->installEventFilter(this);
}

// A status change still in flight leaves the wait cursor running; stopping it here keeps it from
// outliving the widget.
MyProfileWidget::~MyProfileWidget()
{
    if (waitCursor_.IsStarted())
        waitCursor_.Stop();
}

void MyProfileWidget::SetupForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("MyProfileWidget"));
    resize(211, 65);
    setMinimumSize(0, 65);
    setMaximumSize(16777215, 65);
    auto* horizontalLayout = new QHBoxLayout(this);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(6);
    horizontalLayout->setContentsMargins(9, 0, 0, 0);

    profileThumbnail_ = new QPushButton(this);
    profileThumbnail_->setObjectName(QStringLiteral("profileThumbnail_"));
    profileThumbnail_->setFixedSize(40, 40);
    horizontalLayout->addWidget(profileThumbnail_);

    auto* widget = new QWidget(this);
    widget->setObjectName(QStringLiteral("widget"));
    auto* verticalLayout = new QVBoxLayout(widget);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    auto* widget_2 = new QWidget(widget);
    widget_2->setObjectName(QStringLiteral("widget_2"));
    auto* horizontalLayout_2 = new QHBoxLayout(widget_2);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(5);
    horizontalLayout_2->setContentsMargins(0, 9, 0, 0);
    nameButton_ = new QSkinButton(widget_2);
    nameButton_->setObjectName(QStringLiteral("nameButton_"));
    nameButton_->setMinimumWidth(1);
    nameButton_->setFixedHeight(kComboHeight);
    horizontalLayout_2->addWidget(nameButton_, 100);
    statusCombo_ = new QComboBox(widget_2);
    statusCombo_->setObjectName(QStringLiteral("statusCombo_"));
    statusCombo_->setFixedSize(kComboWidth, kComboHeight);
    statusCombo_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    horizontalLayout_2->addWidget(statusCombo_, 100);
    horizontalLayout_2->addItem(new QSpacerItem(1, 20, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum));
    // Item 2 is the spacer. It takes the spare width because the name button is capped at its text
    // width and the combo has a fixed size, so both stay at the left.
    horizontalLayout_2->setStretch(2, 1);
    verticalLayout->addWidget(widget_2);

    messageWidget_ = new QWidget(widget);
    messageWidget_->setObjectName(QStringLiteral("messageWidget_"));
    verticalLayout->addWidget(messageWidget_);
    horizontalLayout->addWidget(widget);

    profileThumbnail_->setText(QString());
    nameButton_->setText(QString());
}

void MyProfileWidget::SetupNameButton()
{
    // The button is zero-sized until UpdateNameAndStatus sizes it to the name.
    nameButton_->setFixedSize(0, 0);
    // A clear skin: the button paints only its hover fill and its text.
    QPixmap clear(1, 1);
    clear.fill(Qt::transparent);
    nameButton_->SetSkinPixmap(clear, true);
    nameButton_->SetTextColor(ProfileStyle::NameButtonText());
    nameButton_->SetHoverTextColor(ProfileStyle::NameButtonText());
    nameButton_->SetDisabledTextColor(ProfileStyle::NameButtonText());
    nameButton_->SetBackgroundColor(Qt::transparent);
    nameButton_->SetHoverBackgroundColor(KitStyle::HoverTint());
    nameButton_->SetTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    nameButton_->SetFontPointSize(11);
    nameButton_->SetFontBold(true);
    nameButton_->setCursor(Qt::PointingHandCursor);
    connect(nameButton_, &QPushButton::clicked, this, &MyProfileWidget::OnClickedProfileChange);
}

void MyProfileWidget::SetHost(MyProfileHost* host)
{
    host_ = host;
}

void MyProfileWidget::SetStore(OwnProfileStore* store)
{
    // A null store falls back to the widget's own store; the name and combo are then rebuilt from
    // the new store and the widget is repainted.
    store_ = store ? store : ownStore_.get();
    UpdateNameAndStatus();
    update();
}

const QVector<user_info>& MyProfileWidget::profiles_() const
{
    return store_->GetProfiles();
}

const user_extra& MyProfileWidget::userExtra_() const
{
    return store_->GetReadExtra();
}

user_extra* MyProfileWidget::GetUserExtra()
{
    return store_->GetUserExtra();
}

// ---- loading

void MyProfileWidget::RequestProfile()
{
    if (EditionConfig::GetInstance()->userStatusEnabled_) {
        QList<team_info> teams;
        TeamPool::GetTeamList(teams);
        for (const team_info& team : qAsConst(teams)) {
            // Team 0 is skipped. Each other team gets its own status request, and each reply
            // refreshes the combo by itself, so the replies may arrive in any order.
            if (team.index == 0)
                continue;
            get_team_userstatus_Arg arg;
            arg.team = team.index;
            ApiCallTo(&api_, &Holvikapi::get_team_userstatus, arg, this,
                      &MyProfileWidget::_get_team_userstatus_finished_callback);
        }
    }
    get_user_Arg arg;
    arg.concurrent_position = 1;
    ApiCallTo(&api_, &Holvikapi::get_user, arg, this, &MyProfileWidget::_get_user_finished_callback);
}

void MyProfileWidget::_get_team_userstatus_finished_callback(const get_team_userstatus_Ret& ret)
{
    if (ret.http_result != 0)
        return;
    const team_info* stored = TeamPool::GetTeam(ret.arg.team);
    if (!stored)
        return;
    // TeamPool is written only when the status list differs; the combo is refreshed either way.
    if (!SameStatuses(stored->userstatus, ret.userstatus)) {
        team_info team = *stored;
        team.userstatus = ret.userstatus;
        TeamPool::InsertTeam(team);
    }
    UpdateNameAndStatus();
}

void MyProfileWidget::_get_user_finished_callback(const get_user_Ret& ret)
{
    // A failed or empty reply leaves the store, TeamPool and the widgets as they were.
    if (ret.http_result != 0 || ret.users.isEmpty())
        return;
    store_->Apply(ret.users);
    // The first profile is taken as the account and inserted into TeamPool, where PaintMessage
    // later reads the message from.
    user_info account = profiles_().first();
    TeamPool::InsertUser(account);
    // Without a profile image no thumbnail is requested and PaintPhoto keeps drawing the default
    // photo.
    if (!account.profile_image.isEmpty())
        PixPool::GetInstance()->RequestProfileThumb(&api_, 0, account.index, kPhotoSize, profileThumbnail_);
    UpdateNameAndStatus();
    update();
    // The host is told only after the store holds the new profiles, so the buttons, notices and
    // views it updates see them.
    if (host_) {
        host_->UpdateCustomerButtonBar();
        host_->CheckNewNotices();
        host_->AnnounceProfiles(profiles_());
    }
}

void MyProfileWidget::UpdateNameAndStatus()
{
    if (profiles_().isEmpty())
        return;
    const QString name = profiles_().first().name;
    nameButton_->setText(name);
    // Measured at 11 pt bold, the font SetupNameButton gives the button, so the cap matches the
    // painted text. For example, a name measuring 64×17 makes the button at most 64 px wide and
    // exactly 17 px high.
    const QRect measured =
        CommonUtil::TextBoundingRect(11, true, nameButton_->rect(), Qt::AlignLeft | Qt::AlignTop, name);
    nameButton_->setMaximumWidth(measured.width());
    nameButton_->setMinimumWidth(1);
    nameButton_->setFixedHeight(measured.height());
    RefreshStatusCombo();
}

// ---- status

void MyProfileWidget::RefreshStatusCombo()
{
    if (!UsesSharedStatus())
        return;
    // Disconnected first so that clear, addItem and setCurrentIndex below do not fire
    // OnStatusIndexChanged and send a change the user never made.
    disconnect(statusCombo_, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
               &MyProfileWidget::OnStatusIndexChanged);
    QString current;
    QString memo;
    // current is the status text read from the store's profiles, which OnStatusIndexChanged may
    // already have set to the choice in flight.
    statusTeam_ = TeamPool::GetUserStatusTeam(profiles_(), current, memo);
    statusCombo_->setUpdatesEnabled(false);
    statusCombo_->clear();
    statusCombo_->setCursor(Qt::ArrowCursor);
    // With no statuses the combo stays hidden and is not reconnected.
    if (statusTeam_.userstatus.isEmpty()) {
        statusCombo_->hide();
    } else {
        statusCombo_->show();
        // Item 0 carries status index 0, meaning no status. The stored status is selected by name,
        // so when two statuses share a name the last one wins.
        statusCombo_->addItem(tr("No status"), qlonglong(0));
        statusCombo_->setCurrentIndex(0);
        statusCombo_->setEnabled(true);
        for (const team_userstatus_info& status : qAsConst(statusTeam_.userstatus)) {
            statusCombo_->addItem(status.name, qlonglong(status.index));
            if (status.name == current)
                statusCombo_->setCurrentIndex(statusCombo_->count() - 1);
        }
        statusCombo_->setCursor(Qt::PointingHandCursor);
        connect(statusCombo_, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &MyProfileWidget::OnStatusIndexChanged);
    }
    statusCombo_->setUpdatesEnabled(true);
}

void MyProfileWidget::OnStatusIndexChanged(int)
{
    // Nothing is sent without a status team, a known own user index, or an enabled combo.
    if (statusTeam_.index == 0 || store_->GetMyUserIndex() == 0 || !statusCombo_->isEnabled())
        return;
    if (waitCursor_.IsStarted()) {
        // One change at a time: the combo goes back to the one in flight.
        QTimer::singleShot(0, this, [this] { RefreshStatusCombo(); });
        return;
    }
    user_teams_userstatus_info status;
    status.team_index = statusTeam_.index;
    status.user_status_index = statusCombo_->currentData(Qt::UserRole).toLongLong();
    put_user_teams_userstatus_Arg arg;
    arg.user = store_->GetMyUserIndex();
    arg.statuses = {status};

    // The wait cursor is also the in-flight flag checked above; the callback, Reset or the
    // destructor stops it.
    waitCursor_.Start();
    if (ApiCallTo(&api_, &Holvikapi::put_user_teams_userstatus, arg, this,
                  &MyProfileWidget::_put_user_teams_userstatus_finished_callback)) {
        // Only once the call is accepted is the chosen text written into the store's entry for
        // that team. The old text is kept in statusBefore_ so the callback can restore it.
        changedTeam_ = statusTeam_.index;
        statusBefore_.clear();
        if (user_info* entry = store_->FindTeamEntry(changedTeam_)) {
            statusBefore_ = entry->user_status;
            entry->user_status = statusCombo_->currentText();
        }
        return;
    }
    waitCursor_.Stop();
    // Nothing was sent: the combo goes back to the status the server holds.
    const int generation = generation_;
    // A Reset before the timer fires raises generation_, so the stale refresh is skipped.
    QTimer::singleShot(0, this, [this, generation] {
        if (generation == generation_)
            RefreshStatusCombo();
    });
    ReportStatusFailureLater();
}

void MyProfileWidget::_put_user_teams_userstatus_finished_callback(const put_user_teams_userstatus_Ret& ret)
{
    if (waitCursor_.IsStarted())
        waitCursor_.Stop();
    if (ret.http_result != 0) {
        // The server kept the earlier status: so do the list and the combo.
        user_info* entry = changedTeam_ != 0 ? store_->FindTeamEntry(changedTeam_) : nullptr;
        if (entry)
            entry->user_status = statusBefore_;
        RefreshStatusCombo();
        ReportStatusFailureLater();
        return;
    }
    // On success, the user's TeamPool entry is updated for each confirmed team other than team 0.
    // The whole profile is then reloaded, so the store and the combo follow the server.
    for (const user_teams_userstatus_info& status : ret.statuses) {
        if (status.team_index == 0)
            continue;
        if (const user_info* me = TeamPool::GetUser(status.team_index, ret.arg.user, 0)) {
            user_info changed = *me;
            changed.user_status = status.user_status;
            TeamPool::InsertUser(changed);
        }
    }
    RequestProfile();
}

void MyProfileWidget::ReportStatusFailureLater()
{
    // The box is deferred like the refreshes, so it does not open inside the handler or callback
    // that failed; a Reset in between cancels it.
    const int generation = generation_;
    QTimer::singleShot(0, this, [this, generation] {
        if (generation != generation_)
            return;
        MsgBox::Information(host_ ? host_->TopBar() : this, tr("Error"), tr("Unknown error has occurred."),
                            QMessageBox::Ok);
    });
}

// ---- what the top bar asks

bool MyProfileWidget::IsTeamAdmin(quint64 team) const
{
    return store_->IsTeamAdmin(team);
}

void MyProfileWidget::RemoveTeamProfile(quint64 team)
{
    store_->RemoveTeamProfile(team);
}

void MyProfileWidget::Reset()
{
    // Stops any wait and raises generation_ so queued refreshes and error boxes are dropped, then
    // empties the store and the status team. The name button's size stays until the next
    // UpdateNameAndStatus.
    api_.Clear();
    if (waitCursor_.IsStarted())
        waitCursor_.Stop();
    ++generation_;
    nameButton_->setText(QString());
    store_->Reset();
    statusTeam_ = team_info();
}

// ---- slots

void MyProfileWidget::OnProfileChanged(QVector<user_info>)
{
    // Painting reads the store and TeamPool at paint time, so a repaint is all a change needs.
    update();
}

void MyProfileWidget::OnClickedProfileChange()
{
    if (host_)
        host_->ShowProfileEdit();
}

// ---- painting

bool MyProfileWidget::eventFilter(QObject* watched, QEvent* event)
{
    // Only paint events of the three watched children are taken over; returning true keeps their
    // own painting from drawing over this one.
    if (event->type() != QEvent::Paint)
        return QWidget::eventFilter(watched, event);
    if (watched == profileThumbnail_) {
        PaintPhoto(profileThumbnail_);
        return true;
    }
    if (watched == messageWidget_) {
        PaintMessage(messageWidget_);
        return true;
    }
    if (watched == statusCombo_) {
        PaintStatusCombo(statusCombo_);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MyProfileWidget::PaintPhoto(QWidget* button)
{
    if (profiles_().isEmpty())
        return;
    // This is the same key as the request in _get_user_finished_callback; until the thumbnail is
    // cached, the default photo is drawn.
    const QString key = PixPool::GetProfileThumbUrl(0, profiles_().first().index, kPhotoSize);
    QPixmap photo = PixPool::GetThumbPixmap(key, true);
    if (photo.isNull())
        photo = defaultPhoto_;
    QPainter painter(button);
    CommonUtil::DrawCircularPixmap(&painter, button->rect(), photo);
}

void MyProfileWidget::PaintMessage(QWidget* line)
{
    if (profiles_().isEmpty())
        return;
    // The message comes from TeamPool's entry looked up with team 0, not from the store; without
    // that entry nothing is drawn.
    const user_info* me = TeamPool::GetUser(0, profiles_().first().index, 0);
    if (!me)
        return;
    QPainter painter(line);
    const QFont font = FontHelper(&painter).SetPointSize(9, true).Font();
    // The message is elided on the right to the line's width at 9 pt, and emoji are drawn at
    // 18×18.
    const QString shown = CommonUtil::ElideTextWithFont(font, me->message, Qt::ElideRight, line->width());
    QSize drawn;
    painter.setOpacity(1.0);
    CommonUtil::DrawEmojiText(&painter, line->rect(), font, KitStyle::BrandSoft(), shown, kEmojiSize, kEmojiSize, drawn,
                              true);
}

void MyProfileWidget::PaintStatusCombo(QComboBox* combo)
{
    QPainter painter(combo);
    const QRect area = combo->rect().adjusted(0, 0, -1, -1);
    painter.setFont(FontHelper(&painter).SetPointSize(9, true).SetBold(true).Font());
    // Disabled wins over hover, and hover wins over normal.
    const QPixmap& background = !combo->isEnabled() ? comboDisabledPixmap_
                                : combo->underMouse() ? comboHoverPixmap_
                                                      : comboNormalPixmap_;
    painter.drawPixmap(area, background);
    painter.setPen(ProfileStyle::NameButtonText());
    // The text keeps 3 px from the left edge and stays clear of the frame's right 18 px.
    painter.drawText(area.adjusted(3, 0, -18, 0), Qt::AlignLeft | Qt::AlignVCenter, combo->currentText());
}
