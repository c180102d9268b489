// The editor's photo buttons, emoji picker, birthday lists and the save chain.

#include "profile/ProfileEditWidget.h"

#include "api/ApiCallTo.h"
#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "app/TrackedWindow.h"
#include "image/EmojiPickWidget.h"
#include "image/PixPool.h"
#include "org/OrgSession.h"
#include "org/TeamPool.h"
#include "profile/ProfileEditTeamList.h"
#include "profile/ProfilePhotoLoader.h"
#include "profile/ProfilePageKit.h"
#include "profile/ProfileStyle.h"
#include "widgets/ContentsEdit.h"
#include "widgets/MsgBox.h"
#include "widgets/QSkinButton.h"
#include "widgets/QSkinComboBox.h"

#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace {

using namespace ProfileStyle;

// The thumbnail size that FetchSavedThumb looks up in the pixmap pool and asks the loader for
// after a save.
const int kSavedThumbSize = 80;

// A function-local static, so there is one hook for every editor; while it is empty, OnPictureRead
// runs the crop dialog.
ProfileEditWidget::CropStep& CropStepHook()
{
    static ProfileEditWidget::CropStep step;
    return step;
}

}  // namespace

void ProfileEditWidget::SetCropStepForTest(CropStep step)
{
    // Passing an empty function puts the crop dialog back in place for all editors.
    CropStepHook() = std::move(step);
}

// ---- the photo

QRect ProfileEditWidget::PhotoRect() const
{
    // The photo sits at the image widget's top-left corner; the button rectangles below are
    // measured from it.
    const int side = DpiUtil::Scale(kPagePhotoSide);
    return QRect(0, 0, side, side);
}

bool ProfileEditWidget::PhotoButtonsShown() const
{
    // All three must hold: profiles loaded, the user allowed to edit, and an edition that edits
    // profiles. Otherwise both button rectangles come back empty and the buttons neither draw nor
    // take clicks.
    return !profiles_.isEmpty() && userExtra_.can_edit_phone && EditionConfig::GetInstance()->IsProfileEditable();
}

QRect ProfileEditWidget::DeletePhotoRect() const
{
    if (!PhotoButtonsShown())
        return QRect();
    const int side = DpiUtil::Scale(kPagePhotoSide);
    const QRect photo = PhotoRect();
    // The button sits in the photo's top-right corner. With side 80 and a 16-pixel close picture:
    // (0+79)/2 = 39, and 80 + 39 - 40 - 16 - 1 = 62, so it covers x 62 to 77 from the top edge.
    const int left = side + (photo.left() + photo.right()) / 2 - side / 2 - closePixmap_.width() - 1;
    return QRect(QPoint(left, 0), closePixmap_.size());
}

QRect ProfileEditWidget::ChangePhotoRect() const
{
    if (!PhotoButtonsShown())
        return QRect();
    const int side = DpiUtil::Scale(kPagePhotoSide);
    const int button = DpiUtil::Scale(kChangePhotoSide);
    const QRect photo = PhotoRect();
    const int left = side + (photo.left() + photo.right()) / 2 - side / 2 - button - 1;
    // The same left edge as the delete button, but on the bottom row. With side 80 and button 24,
    // left is 79 - 24 - 1 = 54 and top is 80 - 24 - 1 = 55.
    return QRect(left, side - button - 1, button, button);
}

void ProfileEditWidget::PaintPhotoArea()
{
    QPainter painter(imageWidget_);
    painter.fillRect(imageWidget_->rect(), WindowFill());
    // A null photo_, as after a delete, draws the default picture instead.
    CommonUtil::DrawCircularPixmap(&painter, PhotoRect(), photo_.isNull() ? defaultPhoto_ : photo_);
    const QRect change = ChangePhotoRect();
    // An empty rectangle means the buttons are hidden, so neither of them is drawn.
    if (change.isEmpty())
        return;
    painter.drawPixmap(DeletePhotoRect(), closePixmap_);
    // Frame 0 is the idle look, 1 the hover look and 2 the pressed look. Cursor and button state
    // are read at paint time, which is why mouse moves and presses only call update().
    int frame = 0;
    if (change.contains(imageWidget_->mapFromGlobal(QCursor::pos())))
        frame = (QGuiApplication::mouseButtons() & Qt::LeftButton) ? 2 : 1;
    painter.drawPixmap(change, changePhotoPixmaps_[frame]);
}

bool ProfileEditWidget::HandlePhotoEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Paint:
        PaintPhotoArea();
        return true;
    case QEvent::MouseButtonPress: {
        const QPoint at = static_cast<QMouseEvent*>(event)->pos();
        // Only a press on one of the buttons is remembered. A release acts only at exactly that
        // point, so dragging off a button does nothing.
        if (DeletePhotoRect().contains(at) || ChangePhotoRect().contains(at))
            pressPos_ = at;
        imageWidget_->update();
        return false;
    }
    case QEvent::MouseMove:
        imageWidget_->update();
        return false;
    case QEvent::MouseButtonRelease: {
        const QPoint at = static_cast<QMouseEvent*>(event)->pos();
        if (at != pressPos_)
            return false;
        if (DeletePhotoRect().contains(at)) {
            // Deleting only clears the edited photo; nothing is sent until Save, and a save in
            // flight ignores the click.
            if (!busy_)
                photo_ = QPixmap();
        } else if (ChangePhotoRect().contains(at) && !busy_) {
            ChangePhoto();
        }
        imageWidget_->update();
        return false;
    }
    default:
        return false;
    }
}

void ProfileEditWidget::ChangePhoto()
{
    // Guards against starting a second decode while one is still running.
    if (readingPicture_)
        return;
    QString path;
    // A cancelled file dialog returns before the flag is set, so nothing waits.
    if (!OrgSession::GetInstance()->SelectImageFile(this, &path))
        return;
    // A large picture takes long to decode: that happens off the GUI thread, at the size the photo
    // can use at most.
    readingPicture_ = true;
    ProfilePageKit::ReadPictureLater(path, this, [this](const QImage& picture) { OnPictureRead(picture); });
}

void ProfileEditWidget::OnPictureRead(const QImage& picture)
{
    // Cleared first, so the next Change can start even when this result is dropped.
    readingPicture_ = false;
    // A picture that arrives while a save is in flight is thrown away, so the photo cannot change
    // under the request.
    if (busy_)
        return;
    if (picture.isNull()) {
        MsgBox::Information(this, tr("Notice"), tr("file open error."), QMessageBox::Ok);
        return;
    }
    // The crop step can keep the user busy long enough for the window to be destroyed; the guard
    // catches that before photo_ or the image widget is touched.
    QPointer<ProfileEditWidget> self(this);
    QPixmap cropped;
    const CropStep& hook = CropStepHook();
    const bool accepted = hook ? hook(this, QPixmap::fromImage(picture), &cropped)
                               : ProfilePageKit::RunCropDialog(this, QPixmap::fromImage(picture), &cropped);
    if (!self || !accepted)
        return;
    photo_ = cropped;
    imageWidget_->update();
}

// ---- the emoji picker

void ProfileEditWidget::OnEmojiPick()
{
    // When a picker is already tracked, a second press closes it instead of opening another.
    if (EmojiPickWidget* picker = ReleaseTrackedWindow(emojiDlg_, this)) {
        picker->close();
        return;
    }
    // A parentless top-level window that deletes itself on close; its destroyed signal clears
    // emojiDlg_.
    auto* picker = new EmojiPickWidget(nullptr);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    emojiDlg_ = picker;
    connect(picker, &QObject::destroyed, this, &ProfileEditWidget::OnEmojiDlgDestroyed);
    connect(picker, &EmojiPicker::sig_InsertEmojiPixmap, statusEdit_, &ContentsEdit::OnInsertEmojiPixmap);
    // Placed in global coordinates just below the emoji button, because the picker has no parent.
    picker->move(emojiButton_->mapToGlobal(QPoint(0, emojiButton_->height() - 1)));
    picker->show();
}

void ProfileEditWidget::OnEmojiDlgDestroyed(QObject*)
{
    emojiDlg_.clear();
}

// ---- the birthday lists

bool ProfileEditWidget::IsBirthdayComplete(bool withYear) const
{
    // Complete means the lists are all filled or all blank. For example, a month with no day gives
    // false, while three blank lists give true.
    const bool month = !combo_month_->currentText().isEmpty();
    const bool day = !combo_day_->currentText().isEmpty();
    if (!withYear)
        return month == day;
    const bool year = !combo_year_->currentText().isEmpty();
    return year == month && month == day;
}

QString ProfileEditWidget::GetBirthdayText(bool withYear) const
{
    // The year's caption suffix is removed before toInt. Text that is not a number gives 0, which
    // the check below turns into an empty string.
    QString yearText = combo_year_->currentText();
    yearText.remove(tr("year"));
    const int year = yearText.toInt();
    // Month and day come from list indexes, not text. With year 1990, month index 3 and day index
    // 7 the result is "1990-03-07", or "03-07" without the year.
    const int month = combo_month_->currentIndex();
    const int day = combo_day_->currentIndex();
    if (withYear) {
        if (year < 1 || month < 1 || day < 1)
            return QString();
        return QStringLiteral("%1-%2-%3")
            .arg(year, 4, 10, QLatin1Char('0'))
            .arg(month, 2, 10, QLatin1Char('0'))
            .arg(day, 2, 10, QLatin1Char('0'));
    }
    if (month < 1 || day < 1)
        return QString();
    return QStringLiteral("%1-%2").arg(month, 2, 10, QLatin1Char('0')).arg(day, 2, 10, QLatin1Char('0'));
}

bool ProfileEditWidget::BirthdayListsChanged() const
{
    // Compared with the indexes kept at load, so only a real change by the user rewrites the
    // stored birthday.
    return combo_year_->currentIndex() != loadedYear_ || combo_month_->currentIndex() != loadedMonth_ ||
           combo_day_->currentIndex() != loadedDay_;
}

// ---- the save chain

void ProfileEditWidget::StartRequest()
{
    busy_ = true;
    // busy_ stays set until EndRequest. Save, the photo buttons and the team page check it.
    waitCursor_.Start();
}

void ProfileEditWidget::EndRequest()
{
    // Stops the cursor only when it was started, so calling EndRequest twice is harmless.
    if (waitCursor_.IsStarted())
        waitCursor_.Stop();
    busy_ = false;
}

void ProfileEditWidget::ReportLater(const QString& title, const QString& text)
{
    // The box waits for the event loop and is dropped when the window is gone, because this is the
    // timer's context.
    QTimer::singleShot(0, this, [this, title, text] { MsgBox::Information(this, title, text, QMessageBox::Ok); });
}

void ProfileEditWidget::OnSaveButtonClicked()
{
    // An edition without profile editing has nothing to save: the button only closes.
    if (!EditionConfig::GetInstance()->IsProfileEditable()) {
        close();
        return;
    }
    // Nothing happens before the profiles load or while a step is in flight.
    if (profiles_.isEmpty() || busy_)
        return;
    const user_info& main = profiles_.first();
    put_user_Arg arg;
    arg.user = main.index;

    // The birthday goes back as loaded unless the lists were changed.
    const bool withYear = EditionConfig::GetInstance()->profileDateMode_ == 0;
    if (BirthdayListsChanged()) {
        if (!IsBirthdayComplete(withYear)) {
            // The message names the birthday row by its own caption.
            MsgBox::Information(this, tr("Notice"), tr("Please complete your %0.").replace(QLatin1String("%0"), label4_->text()),
                                QMessageBox::Ok);
            return;
        }
        arg.birthday = GetBirthdayText(withYear);
    } else {
        arg.birthday = main.birthday;
    }

    // PhotoFields fills the image name and data, and its result counts as a photo change.
    const bool photoChanged =
        ProfilePageKit::PhotoFields(photo_, loadedImage_, arg.profile_image_name, arg.profile_image_base64);
    QVector<TagRange> ranges;
    arg.message = statusEdit_->GetPlainContents(ranges).trimmed();
    arg.phone = label1_phone_edit_->text().trimmed();
    arg.mobile = label2_mobile_edit_->text().trimmed();

    // With nothing changed, put_user is skipped and the chain goes straight on to the statuses.
    const bool changed = photoChanged || arg.message != main.message || arg.phone != main.phone ||
                         arg.mobile != main.mobile || arg.birthday != main.birthday;
    if (!changed) {
        SaveStatuses();
        return;
    }
    StartRequest();
    // When the call cannot be sent, busy_ is cleared so Save can be pressed again.
    if (!ApiCallTo(&api_, &Holvikapi::put_user, arg, this, &ProfileEditWidget::_put_user_finished_callback))
        EndRequest();
}

QVector<user_info> ProfileEditWidget::DefaultTeamEntries() const
{
    // The store's copies: they hold what the save just stored.
    QVector<user_info> entries;
    for (const user_info& entry : profiles_) {
        // Skips the base row and the teams that keep their own profile; those do not follow the
        // account's values.
        if (entry.team == 0 || entry.is_profile)
            continue;
        const user_info* stored = TeamPool::GetUser(entry.team, entry.index, entry.organization_index);
        // The store's copy is taken when there is one; otherwise the loaded entry is used.
        entries << (stored ? *stored : entry);
    }
    return entries;
}

void ProfileEditWidget::_put_user_finished_callback(const put_user_Ret& ret)
{
    // This must come first, because SaveStatuses returns at once while busy_ is set.
    EndRequest();
    // On failure the window stays open with its edits and reports once this callback has returned.
    if (ret.http_result != 0) {
        ReportLater(tr("Error"), tr("Unknown error has occurred."));
        return;
    }
    // The entries take the server's reply, not what was sent.
    const auto takeReply = [&ret](user_info& entry) {
        entry.profile_image = ret.profile_image;
        entry.birthday = ret.birthday;
        entry.message = ret.message;
        entry.mobile = ret.mobile;
        entry.phone = ret.phone;
    };
    const quint64 user = ret.arg.user;
    // The team-0 base record is refreshed only when the store already holds it.
    const user_info* stored = TeamPool::GetUser(0, user, 0);
    const bool hasBase = stored != nullptr;
    user_info base;
    if (hasBase) {
        base = *stored;
        takeReply(base);
        TeamPool::InsertUser(base);
    }
    for (const user_info& entry : qAsConst(profiles_)) {
        if (entry.team == 0 || entry.is_profile)
            continue;
        // A team entry without its own profile is updated only when the store has a copy of it.
        if (const user_info* teamEntry = TeamPool::GetUser(entry.team, user, entry.organization_index)) {
            user_info copy = *teamEntry;
            takeReply(copy);
            TeamPool::InsertUser(copy);
        }
    }
    // With a stored photo, the announcement and the statuses wait until the thumbnail fetch
    // succeeds or fails.
    if (hasBase && !base.profile_image.isEmpty()) {
        FetchSavedThumb(0, user, [this] {
            OrgSession::GetInstance()->AnnounceProfiles(DefaultTeamEntries());
            SaveStatuses();
        });
        return;
    }
    OrgSession::GetInstance()->AnnounceProfiles(DefaultTeamEntries());
    SaveStatuses();
}

void ProfileEditWidget::FetchSavedThumb(quint64 team, quint64 user, std::function<void()> then)
{
    const QString key = PixPool::GetProfileThumbUrl(team, user, kSavedThumbSize);
    // With no address, or a thumbnail already cached, then() runs at once, synchronously.
    if (key.isEmpty() || PixPool::HasThumb(key)) {
        then();
        return;
    }
    // A failed fetch stores nothing under the new picture's address: the next view asks again.
    auto* loader = new ProfilePhotoLoader(&api_, kSavedThumbSize, this);
    // Runs on whichever signal comes first; disconnecting stops the other from running it again.
    auto finish = [loader, then] {
        // Disconnecting destroys this slot: what it runs afterwards is copied out first.
        const std::function<void()> next = then;
        loader->disconnect();
        loader->deleteLater();
        next();
    };
    connect(loader, &ProfilePhotoLoader::sig_PhotoLoaded, this, finish);
    connect(loader, &ProfilePhotoLoader::sig_PhotoFailed, this, finish);
    loader->Load(team, user, true);
}

void ProfileEditWidget::SaveStatuses()
{
    const EditionConfig* edition = EditionConfig::GetInstance();
    // Without user statuses the chain ends here and the window closes.
    if (!edition->userStatusEnabled_) {
        close();
        return;
    }
    if (busy_ || profiles_.isEmpty())
        return;
    QVector<user_teams_userstatus_info> statuses;
    if (edition->sharedUserStatus_) {
        // A shared status is sent only when a status team is set; a disabled list sends -1 as the
        // status.
        if (statusTeam_.index != 0) {
            user_teams_userstatus_info status;
            status.team_index = statusTeam_.index;
            status.user_status_index = statusCombo_->isEnabled() ? statusCombo_->currentData().toLongLong() : -1;
            QVector<TagRange> ranges;
            status.memo = memoEdit_->GetPlainContents(ranges).trimmed();
            // An empty memo is sent as an empty string rather than a null one.
            if (status.memo.isNull())
                status.memo = QStringLiteral("");
            statuses << status;
        }
    } else {
        // Each team's status comes from the team list.
        statuses = teamList_->GetUserStatuses();
    }
    // With nothing to send, the save is complete and the window closes.
    if (statuses.isEmpty()) {
        close();
        return;
    }
    StartRequest();
    put_user_teams_userstatus_Arg arg;
    arg.user = profiles_.first().index;
    arg.statuses = statuses;
    if (!ApiCallTo(&api_, &Holvikapi::put_user_teams_userstatus, arg, this,
                   &ProfileEditWidget::_put_user_teams_userstatus_finished_callback)) {
        // A request that could not be sent ends the chain and the window stays open.
        EndRequest();
        ReportLater(tr("Error"), tr("Unknown error has occurred."));
    }
}

void ProfileEditWidget::_put_user_teams_userstatus_finished_callback(const put_user_teams_userstatus_Ret& ret)
{
    EndRequest();
    if (ret.http_result != 0) {
        ReportLater(tr("Error"), tr("Unknown error has occurred."));
        return;
    }
    for (const user_teams_userstatus_info& status : ret.statuses) {
        // The team-0 entries of the reply are skipped.
        if (status.team_index == 0)
            continue;
        if (const user_info* stored = TeamPool::GetUser(status.team_index, ret.arg.user, 0)) {
            user_info copy = *stored;
            copy.user_status = status.user_status;
            copy.memo = status.memo;
            TeamPool::InsertUser(copy);
        }
    }
    // The profile is reloaded before the window closes.
    OrgSession::GetInstance()->RequestMyProfile();
    close();
}

// ---- the team page's save

void ProfileEditWidget::OnTeamProfileChanged(qulonglong team, qulonglong organization, QString profile_image,
                                             QString message, QString mobile, QString phone)
{
    // Changes that arrive before the profiles load are ignored.
    if (profiles_.isEmpty())
        return;
    user_info changed;
    for (user_info& entry : profiles_) {
        if (entry.team != team)
            continue;
        // Every entry of the team, in any organisation, becomes a team profile and takes the
        // image. Only the matching organisation takes the message and phones and becomes the
        // changed entry.
        entry.is_profile = true;
        entry.profile_image = profile_image;
        if (entry.organization_index == organization) {
            entry.message = message;
            entry.mobile = mobile;
            entry.phone = phone;
            changed = entry;
        }
        TeamPool::InsertUser(entry);
    }
    // Only the team rows follow: unsaved edits on the main page stay.
    RefreshTeamList();
    // A thumbnail is fetched only for a new image on an entry that matched. If it is already
    // cached, the callback announces right away, before the announcement below.
    if (!profile_image.isEmpty() && changed.index != 0) {
        FetchSavedThumb(team, changed.index, [team, user = changed.index] {
            // Announces the store's copy once the thumbnail fetch has ended.
            if (const user_info* stored = TeamPool::GetUser(team, user, 0))
                OrgSession::GetInstance()->AnnounceProfiles({*stored});
        });
    }
    OrgSession::GetInstance()->AnnounceProfiles({changed});
}
