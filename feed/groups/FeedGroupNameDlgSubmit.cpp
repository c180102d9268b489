// The creation dialog's request: the checks before it, the cover encoding, the busy state and
// the service's answers (shown after the library's callback has returned).

#include "feed/groups/FeedGroupNameDlg.h"

#include "api/Holvikapi.h"
#include "app/ApiCallLater.h"
#include "app/CommonUtilPixmap.h"
#include "app/EditionConfig.h"
#include "feed/groups/RemoveIndexes.h"
#include "feed/list/FeedHost.h"
#include "org/JoinList.h"
#include "widgets/MsgBox.h"
#include "widgets/QSkinButton.h"
#include "widgets/QSkinComboBox.h"

#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtWidgets/QLineEdit>

namespace {

// The longest side a decoded cover may keep. ReadCover scales anything larger down to fit inside a
// kCoverSide square.
constexpr int kCoverSide = 1024;
// The http_result for which OnCreated shows the upload-capacity message. It is tested before the
// HTTP codes.
constexpr int kSizeLimitCode = 9;

}  // namespace

// Locks every input and the Complete button while a request is out, so the arguments already sent
// cannot drift from the form. The cancel button is not in the list, so the dialog can still be
// closed, and done() reads busy_ to tell whether that closing abandons a request.
void FeedGroupNameDlg::SetBusy(bool busy)
{
    busy_ = busy;
    for (QWidget* widget : {static_cast<QWidget*>(imageWidget_), static_cast<QWidget*>(teamComboBox_),
                            static_cast<QWidget*>(inputEdit_), static_cast<QWidget*>(joinButton_),
                            static_cast<QWidget*>(joinList_), static_cast<QWidget*>(makeButton_)})
        widget->setEnabled(!busy);
}

QImage FeedGroupNameDlg::ReadCover(const QString& path)
{
    // Decoded at reduced size: a huge picture is never held whole.
    QImageReader reader(path);
    // Applies the orientation stored in the file, so the cover shows upright.
    reader.setAutoTransform(true);
    // The size is invalid when the format cannot report it before decoding; the picture is then
    // read at full size. Example: 4000×3000 is scaled into 1024×1024 keeping its aspect, giving
    // 1024×768.
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > kCoverSide || size.height() > kCoverSide))
        reader.setScaledSize(size.scaled(kCoverSide, kCoverSide, Qt::KeepAspectRatio));
    return reader.read();
}

QString FeedGroupNameDlg::EncodedCover() const
{
    // No cover goes out when no path was chosen or the picture did not decode; coverimage is then
    // sent empty.
    if (coverPath_.isEmpty() || cover_.isNull())
        return QString();
    return CommonUtil::ImageToBase64(cover_.toImage());
}

void FeedGroupNameDlg::OnMakeButtonClicked()
{
    // The checks run in order: team, name, permission. The first one that fails shows its message,
    // and nothing is sent.
    const quint64 team = CurrentTeam();
    if (team == 0) {
        MsgBox::Information(this, tr("Notice"), tr("There is no selected Team. Please try again."));
        return;
    }
    QString name = inputEdit_->text();
    // U+FFFC counts as a space, so a name made only of it and blanks is rejected as empty.
    name.replace(QChar(0xFFFC), QLatin1Char(' '));
    name = name.trimmed();
    if (name.isEmpty()) {
        MsgBox::Information(this, tr("Notice"), tr("Please enter a groupfeed name."));
        return;
    }
    if (!host_ || !host_->CanCreateFeedGroup()) {
        MsgBox::Information(this, tr("Notice"), tr("You do not have permission."));
        return;
    }
    // Busy comes before sending; SendCreate clears it again when the call cannot be made.
    SetBusy(true);
    post_feedgroup_Arg arg;
    arg.team = team;
    arg.name = name;
    arg.users = GetJoinList();
    arg.coverimage = EncodedCover();
    arg.invite = EditionConfig::GetInstance()->editionType_ == 3 ? 2 : 0;
    SendCreate(arg);
}

void FeedGroupNameDlg::SendCreate(const post_feedgroup_Arg& arg)
{
    // A request that could not be made gives the inputs back at once, with no message.
    if (!ApiCallLater(api_.get(), &Holvikapi::post_feedgroup, arg, this, &FeedGroupNameDlg::OnCreated))
        SetBusy(false);
}

void FeedGroupNameDlg::OnCreated(const post_feedgroup_Ret& ret)
{
    const int code = ret.http_result;
    if (code == 0) {
        // Busy is cleared before done(), and the result is kMadeResult, so done() does not also
        // emit the reload with team and group 0.
        MsgBox::InformationWithIcon(this, tr("notice"), tr("Create succeed a feed group."), QMessageBox::Ok,
                                    QMessageBox::NoButton, QPixmap());
        SetBusy(false);
        emit sig_ReloadFeedGroupList(ret.arg.team, ret.feedgroup);
        // host_ is read before done(), so the analytics event needs nothing from the dialog once
        // it has closed.
        FeedHost* host = host_;
        done(kMadeResult);
        if (host)
            host->SendAnalyticsEvent(QStringLiteral("02_Groupfeed"), QStringLiteral("0205_Groupfeed_Create"),
                                     QStringLiteral("020501_Groupfeed"));
        return;
    }
    // Only the refused ids are taken out, and the rest are offered again. Example: users [5, 8, 9]
    // with invalid [8] are resent as [5, 9] on "yes". The early return keeps the form busy while
    // that retry is out.
    if (code == 403 && !ret.invalid_users.isEmpty()) {
        post_feedgroup_Arg again = ret.arg;
        RemoveIndexes(again.users, ret.invalid_users);
        if (again.users.isEmpty()) {
            MsgBox::Information(this, tr("Notice"), tr("This user can not be invited."));
        } else if (MsgBox::QuestionWithTexts(
                       this, tr("Notice"),
                       tr("Someone can not be invited. Are you sure you want to proceed except this user?"), tr("yes"),
                       tr("no")) == QMessageBox::Yes) {
            SendCreate(again);
            return;
        }
        SetBusy(false);
        return;
    }
    // Every failure below ends with busy cleared and all inputs kept for another try.
    if (code == kSizeLimitCode)
        MsgBox::Information(this, tr("FileUpload"), tr("You can not upload capacity is insufficient."));
    else if (code == 400)
        MsgBox::Information(this, tr("Notice"), tr("groupFeed name can be entered only text."));
    else if (code == 403)
        MsgBox::Information(this, tr("Notice"), tr("You do not have permission."));
    else if (code == 409)
        MsgBox::Information(this, tr("Notice"), tr("aleady exist groupname.\nretry input groupname."));
    else if (code == 413 && ret.max_users >= 0)
        MsgBox::Information(this, tr("Notice"), tr("You can not invite more than %0 people.").arg(ret.max_users));
    else if (code == 413)
        MsgBox::Information(this, tr("Notice"), tr("Too many users in group."));
    else
        MsgBox::Information(this, tr("Error"), tr("Unknown error has occurred."));
    SetBusy(false);
}

void FeedGroupNameDlg::done(int result)
{
    // Closed with its request out: the service may have made the group, so the list is reloaded.
    const bool abandoned = busy_ && result != kMadeResult;
    // The service object is replaced on every close, whatever the result.
    api_.reset(new Holvikapi);
    // busy_ is cleared directly, without re-enabling the inputs. The reload asks for the whole
    // list because the abandoned request's outcome is unknown.
    if (abandoned) {
        busy_ = false;
        emit sig_ReloadFeedGroupList(0, 0);
    }
    QDialog::done(result);
}
