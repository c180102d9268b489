// The per-team page's photo buttons, emoji picker, Back, Save and Reset.

#include "profile/ProfileTeamEditWidget.h"

#include "api/ApiCallTo.h"
#include "app/TrackedWindow.h"
#include "image/EmojiPickWidget.h"
#include "org/OrgSession.h"
#include "profile/ProfilePageKit.h"
#include "profile/ProfileStyle.h"
#include "widgets/ContentsEdit.h"
#include "widgets/MsgBox.h"
#include "widgets/QSkinButton.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QLineEdit>

// A press records its point only when it falls on the delete or change button. A release acts only
// at exactly the recorded point, so a release after the pointer has moved does nothing.
void ProfileTeamEditWidget::HandlePhotoMouse(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const QPoint at = static_cast<QMouseEvent*>(event)->pos();
        if (DeletePhotoRect().contains(at) || ChangePhotoRect().contains(at))
            pressPos_ = at;
        imageWidget_->update();
        break;
    }
    case QEvent::MouseMove:
        // Repaints on every move so that the photo area's drawing can follow the pointer.
        imageWidget_->update();
        break;
    case QEvent::MouseButtonRelease: {
        const QPoint at = static_cast<QMouseEvent*>(event)->pos();
        if (at != pressPos_)
            break;
        // Delete is tested first and clears photo_ to a null pixmap, which GetPhoto reports as no
        // photo. Save later compares it with loadedImage_ to decide whether the photo changed.
        if (DeletePhotoRect().contains(at)) {
            if (!busy_)
                photo_ = QPixmap();
        } else if (ChangePhotoRect().contains(at) && !busy_) {
            ChangePhoto();
        }
        imageWidget_->update();
        break;
    }
    default:
        break;
    }
}

void ProfileTeamEditWidget::ChangePhoto()
{
    // Only one picture is decoded at a time. Cancelling the file dialog leaves the flag clear and
    // the photo unchanged.
    if (readingPicture_)
        return;
    QString path;
    if (!OrgSession::GetInstance()->SelectImageFile(this, &path))
        return;
    // Decoded off the GUI thread, as the main editor does.
    readingPicture_ = true;
    ProfilePageKit::ReadPictureLater(path, this, [this](const QImage& picture) { OnPictureRead(picture); });
}

void ProfileTeamEditWidget::OnPictureRead(const QImage& picture)
{
    // The flag is cleared before any early return, so even a discarded result lets the next choice
    // through. A result that arrives while a save or reset is in flight is dropped.
    readingPicture_ = false;
    if (busy_)
        return;
    // No crop of nothing: its empty cut-out would be saved as a deleted photo.
    if (picture.isNull()) {
        MsgBox::Information(this, tr("Notice"), tr("file open error."), QMessageBox::Ok);
        return;
    }
    QPixmap cropped;
    // A cancelled crop keeps the current photo.
    if (!ProfilePageKit::RunCropDialog(this, QPixmap::fromImage(picture), &cropped))
        return;
    photo_ = cropped;
    imageWidget_->update();
}

void ProfileTeamEditWidget::OnEmojiPick()
{
    // When ReleaseTrackedWindow hands back an open picker, the button acts as a toggle and closes
    // it instead of opening a second one.
    if (EmojiPickWidget* picker = ReleaseTrackedWindow(emojiDlg_, this)) {
        picker->close();
        return;
    }
    // The picker is a parentless window deleted on close. Its destroyed signal clears emojiDlg_,
    // so the next click opens a new one.
    auto* picker = new EmojiPickWidget(nullptr);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    emojiDlg_ = picker;
    connect(picker, &QObject::destroyed, this, &ProfileTeamEditWidget::OnEmojiDlgDestroyed);
    connect(picker, &EmojiPicker::sig_InsertEmojiPixmap, statusEdit_, &ContentsEdit::OnInsertEmojiPixmap);
    // Places the picker's top-left corner on the button's last pixel row, in screen coordinates,
    // so it drops down from the button.
    const QPoint corner = emojiButton_->mapToGlobal(QPoint(0, emojiButton_->height() - 1));
    picker->move(corner);
    picker->show();
}

void ProfileTeamEditWidget::OnEmojiDlgDestroyed(QObject*)
{
    emojiDlg_.clear();
}

void ProfileTeamEditWidget::OnPrevButtonClicked()
{
    if (!busy_)
        emit sig_prevButtonClicked();
}

void ProfileTeamEditWidget::StartRequest()
{
    busy_ = true;
    waitCursor_.Start();
}

void ProfileTeamEditWidget::EndRequest()
{
    // The cursor is stopped only if it was started, so EndRequest may run after a request that
    // never began.
    if (waitCursor_.IsStarted())
        waitCursor_.Stop();
    busy_ = false;
}

void ProfileTeamEditWidget::OnSaveButtonClicked()
{
    if (busy_)
        return;
    put_user_team_Arg arg;
    arg.team = profile_.team;
    // Fields are trimmed before comparing. For example, a phone typed as " 123 " against a loaded
    // "123" counts as unchanged.
    const bool photoChanged =
        ProfilePageKit::PhotoFields(photo_, loadedImage_, arg.profile_image_name, arg.profile_image_base64);
    QVector<TagRange> ranges;
    arg.message = statusEdit_->GetPlainContents(ranges).trimmed();
    arg.phone = label4_phone_edit_->text().trimmed();
    arg.mobile = label5_mobile_edit_->text().trimmed();
    const bool changed = photoChanged || arg.message != profile_.message || arg.phone != profile_.phone ||
                         arg.mobile != profile_.mobile;
    // With nothing changed no call is made, and Save behaves like Back.
    if (!changed) {
        emit sig_prevButtonClicked();
        return;
    }
    StartRequest();
    // The organization index travels in suffix and comes back in ret.arg, where the callback emits
    // it as the organization.
    arg.suffix = profile_.organization_index;
    // When the call cannot be started, the page is released at once and shows no message.
    if (!ApiCallTo(&api_, &Holvikapi::put_user_team, arg, this, &ProfileTeamEditWidget::_put_user_team_finished_callback))
        EndRequest();
}

void ProfileTeamEditWidget::_put_user_team_finished_callback(const put_user_team_Ret& ret)
{
    // The page is released before the signals, so a failed save leaves it usable with its edits
    // kept, and the error box opens only after this callback returns.
    EndRequest();
    if (ret.http_result != 0) {
        ReportLater(tr("error"), tr("unknown error."), false);
        return;
    }
    emit sig_teamProfileChanged(ret.arg.team, ret.arg.suffix, ret.profile_image, ret.message, ret.mobile, ret.phone);
    emit sig_prevButtonClicked();
}

void ProfileTeamEditWidget::OnInitButtonClicked()
{
    if (busy_)
        return;
    // The question box is modal, and the page may be deleted while it is open. busy_ is checked
    // again because a request may have started meanwhile.
    QPointer<ProfileTeamEditWidget> self(this);
    const QMessageBox::StandardButton answer =
        MsgBox::Question(this, tr("Notice"), tr("Reset this team's profile to the default profile?"));
    if (!self || answer != QMessageBox::Yes || busy_)
        return;
    StartRequest();
    delete_user_team_Arg arg;
    arg.team = profile_.team;
    if (!ApiCallTo(&api_, &Holvikapi::delete_user_team, arg, this,
                   &ProfileTeamEditWidget::_delete_user_team_finished_callback))
        EndRequest();
}

void ProfileTeamEditWidget::_delete_user_team_finished_callback(const delete_user_team_Ret& ret)
{
    // Same order as the save reply: release first, report a failure later, and signal the editor
    // only on success.
    EndRequest();
    if (ret.http_result != 0) {
        ReportLater(tr("error"), tr("unknown error."), false);
        return;
    }
    emit sig_teamProfileDeleted();
    emit sig_prevButtonClicked();
}
