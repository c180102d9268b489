/*
 * Keeps the telephony service's directory data per account and the line state of each hotline.
 * SOAP requests run on PirotalkSoapThread workers, each tagged with the generation_ current when
 * it was created. The completion slots drop answers from an older generation, so Stop() makes all
 * work in flight stale simply by raising the generation. Full loads queue in answers_ and move
 * into userInfoMap_ one slice per event-loop turn. FinishLoad then connects the member socket,
 * whose notices mark lines busy or free through hotlineMap_. mutex_ guards both maps.
 */
#include "customer/CustomData_Pirotalk.h"

#include "api/UserRecords.h"
#include "base/Log.h"
#include "chat/RoomListDlg.h"
#include "customer/PirotalkSoapThread.h"
#include "main/ChangeViewWidget.h"
#include "main/HeadWidget.h"
#include "main/MainWindow.h"
#include "org/TeamPool.h"
#include "widgets/MsgBox.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>

#include <algorithm>

namespace {

// Name of the dynamic property that holds a worker's generation.
const char kGeneration[] = "holvikGeneration";

QString Key(const QString& id)
{
    // Accounts are keyed in lower case, so ids that differ only in case share one entry.
    return id.toLower();
}

}  // namespace

CustomData_Pirotalk::CustomData_Pirotalk() : waitCursor_(true) {}

CustomData_Pirotalk::~CustomData_Pirotalk()
{
    // Workers are not children: each is cut off, and one still running is waited for a while; one
    // that does not end in time deletes itself when it ends.
    for (const QPointer<PirotalkSoapThread>& worker : workers_) {
        if (!worker)
            continue;
        worker->disconnect(this);
        worker->wait(kWorkerWaitMs);
    }
    if (waitCursor_.IsStarted())
        waitCursor_.Stop();
}

PirotalkSoapThread* CustomData_Pirotalk::NewWorker(int jobType)
{
    auto* worker = new PirotalkSoapThread;
    // The tag lets IsCurrent tell answers to work started before the last Stop() apart from
    // current ones.
    worker->setProperty(kGeneration, generation_);
    worker->SetJobType(jobType);
    // Workers that have been deleted read as null QPointers and are pruned here, before the new
    // worker is added.
    workers_.removeAll(QPointer<PirotalkSoapThread>());
    workers_.append(worker);
    return worker;
}

bool CustomData_Pirotalk::HasWorkUnderWay() const
{
    // Work counts as under way while rows are still being stored or while any worker object still
    // exists.
    if (storing_)
        return true;
    for (const QPointer<PirotalkSoapThread>& worker : workers_) {
        if (worker)
            return true;
    }
    return false;
}

bool CustomData_Pirotalk::IsCurrent(QObject* threadPtr) const
{
    // A null pointer or a worker from an earlier generation is not current. For example, a worker
    // tagged 3 that answers after Stop() has raised generation_ to 4 is ignored.
    return threadPtr && threadPtr->property(kGeneration).toInt() == generation_;
}

void CustomData_Pirotalk::Start()
{
    // The unique connection lets Start be called again without each packet being handled twice.
    connect(&memberSocket_, &PiroTalkSocket::sig_ReceiveData, this, &CustomData_Pirotalk::OnSocketReceived,
            Qt::UniqueConnection);
}

void CustomData_Pirotalk::Stop()
{
    // A new generation makes the answers of running workers stale. A StoreRows turn that is
    // already queued then finds answers_ empty and only clears storing_.
    callPending_ = false;
    ++generation_;
    disconnect(&memberSocket_, &PiroTalkSocket::sig_ReceiveData, this, &CustomData_Pirotalk::OnSocketReceived);
    memberSocket_.Close();
    partialNotice_.clear();
    answers_.clear();
    storedRows_ = 0;
    storing_ = false;
    QMutexLocker lock(&mutex_);
    userInfoMap_.clear();
    hotlineMap_.clear();
}

void CustomData_Pirotalk::CloseConnection()
{
    memberSocket_.Close();
}

void CustomData_Pirotalk::Refresh()
{
    RequestAllUserInfo();
}

custom_user_info CustomData_Pirotalk::GetUserInfo(quint64 team, quint64 user)
{
    const user_info* info = TeamPool::GetUser(team, user, 0);
    // A user without an account gets an empty record; the lookup uses the account in lower case.
    if (!info || info->account.isEmpty())
        return custom_user_info();
    QMutexLocker lock(&mutex_);
    return userInfoMap_.value(Key(info->account), custom_user_info());
}

void CustomData_Pirotalk::RequestUserInfo(quint64 team, quint64 user)
{
    const user_info* info = TeamPool::GetUser(team, user, 0);
    if (!info || info->account.isEmpty())
        return;
    // Fetches a single member; the answer arrives in OnUserInfoComplete.
    PirotalkSoapThread* worker = NewWorker(PirotalkSoapThread::st_get_member);
    worker->SetCallingMember(team, user, info->account, QString());
    connect(worker, &PirotalkSoapThread::sig_GetUserInfoComplete, this, &CustomData_Pirotalk::OnUserInfoComplete);
    worker->start();
}

void CustomData_Pirotalk::RequestAllUserInfo()
{
    bool empty = false;
    {
        QMutexLocker lock(&mutex_);
        empty = userInfoMap_.isEmpty();
    }
    // One cursor however many loads overlap; the first answer takes it away.
    if (empty && !waitCursor_.IsStarted())
        waitCursor_.Start();
    PirotalkSoapThread* worker = NewWorker(PirotalkSoapThread::st_get_all);
    connect(worker, &PirotalkSoapThread::sig_GetUserAllComplete, this, &CustomData_Pirotalk::OnUserAllSoapComplete);
    worker->start();
}

void CustomData_Pirotalk::RequestCallHotline(quint64 team, quint64 caller, quint64 receiver)
{
    WriteLog(2, "CustomData_Pirotalk::RequestCallHotline", "%d", callPending_ ? 1 : 0);
    RequestCall(true, team, caller, receiver);
}

void CustomData_Pirotalk::RequestCallMobile(quint64 team, quint64 caller, quint64 receiver)
{
    WriteLog(2, "CustomData_Pirotalk::RequestCallMobile", "%d", callPending_ ? 1 : 0);
    RequestCall(false, team, caller, receiver);
}

void CustomData_Pirotalk::RequestCall(bool hotline, quint64 team, quint64 caller, quint64 receiver)
{
    // One call at a time: while a call is pending, further requests are dropped silently. A
    // request is also dropped when either user or either account is missing.
    if (callPending_)
        return;
    const user_info* calling = TeamPool::GetUser(team, caller, 0);
    const user_info* receiving = TeamPool::GetUser(team, receiver, 0);
    if (!calling || calling->account.isEmpty() || !receiving || receiving->account.isEmpty())
        return;
    const QString callingAccount = calling->account;
    const QString receivingAccount = receiving->account;
    const QString receivingPhone = receiving->phone;
    const QString receivingMobile = receiving->mobile;
    callPending_ = true;
    if (!waitCursor_.IsStarted())
        waitCursor_.Start();
    // The caller's number is always their directory hotline, which may be empty. For a hotline
    // call the receiver's number is their directory hotline, or else their phone. For a mobile
    // call it is their mobile from TeamPool, or else the directory's mobile.
    const QString callingNumber = GetUserInfo(team, caller).hotline;
    QString receivingNumber;
    if (hotline) {
        receivingNumber = GetUserInfo(team, receiver).hotline;
        if (receivingNumber.isEmpty())
            receivingNumber = receivingPhone;
    } else {
        receivingNumber = receivingMobile;
        if (receivingNumber.isEmpty())
            receivingNumber = GetUserInfo(team, receiver).mobile;
    }
    PirotalkSoapThread* worker = NewWorker(hotline ? PirotalkSoapThread::st_call_user : PirotalkSoapThread::st_call_mobile);
    worker->SetCallingMember(team, caller, callingAccount, callingNumber);
    worker->SetReceiveMember(team, receiver, receivingAccount, receivingNumber);
    connect(worker, &PirotalkSoapThread::sig_GetUserInfoComplete, this, &CustomData_Pirotalk::OnUserInfoComplete);
    connect(worker, &PirotalkSoapThread::sig_CallPhoneComplete, this, &CustomData_Pirotalk::OnRespCallPhone);
    worker->start();
}

void CustomData_Pirotalk::OnRespCallPhone(bool success, qulonglong /*team*/, qulonglong /*user*/, QObject* threadPtr)
{
    // The worker is disconnected first so it delivers nothing more here, and the cursor stops even
    // for a stale answer. After a failure, callPending_ stays set until the dialog has closed, so
    // no new call can start in the meantime.
    if (threadPtr)
        threadPtr->disconnect(this);
    if (waitCursor_.IsStarted())
        waitCursor_.Stop();
    if (!IsCurrent(threadPtr))
        return;
    if (success) {
        callPending_ = false;
        return;
    }
    // Shown once this slot has returned, never from inside the worker's notification.
    const int generation = generation_;
    QTimer::singleShot(0, this, [this, generation] { ShowDialFailed(generation); });
}

void CustomData_Pirotalk::ShowDialFailed(int generation)
{
    // A Stop() since the failure was scheduled makes it stale. The check is repeated after the box
    // because the box's own event loop can run Stop() while it is open.
    if (generation != generation_)
        return;
    QWidget* parent = nullptr;
    // The box's parent is the room list dialog when the main window has one; otherwise it has no
    // parent.
    if (MainWindow* main = MainWindow::FindInstance()) {
        if (ChangeViewWidget* views = main->GetChangeViewWidget())
            parent = views->GetRoomListDlg();
    }
    MsgBox::Information(parent, tr("Error"), tr("Dial failed."), QMessageBox::Ok, QMessageBox::NoButton);
    if (generation == generation_)
        callPending_ = false;
}

void CustomData_Pirotalk::OnUserAllSoapComplete(const QVector<custom_user_info>& userInfoList, QObject* threadPtr)
{
    // The cursor stops on the first answer, even a stale one. storing_ keeps a single StoreRows
    // chain running however many answers queue up.
    if (waitCursor_.IsStarted())
        waitCursor_.Stop();
    if (threadPtr)
        threadPtr->disconnect(this);
    if (!IsCurrent(threadPtr))
        return;
    answers_.append(userInfoList);
    if (!storing_) {
        storing_ = true;
        // Next turn: by then the notification's copy of the rows is gone, and they can be moved.
        QTimer::singleShot(0, this, &CustomData_Pirotalk::StoreRows);
    }
}

void CustomData_Pirotalk::StoreRows()
{
    if (answers_.isEmpty()) {
        storing_ = false;
        return;
    }
    QVector<custom_user_info>& rows = answers_.first();
    // Stores at most kRowsPerTurn rows per turn, resuming at storedRows_. An answer of 2.5 times
    // kRowsPerTurn rows therefore takes three turns, the last one half full.
    const int end = std::min(storedRows_ + kRowsPerTurn, int(rows.size()));
    for (; storedRows_ < end; ++storedRows_) {
        custom_user_info& record = rows[storedRows_];
        const QString key = Key(record.id);
        // The lock is taken per row, so readers wait for at most one row.
        QMutexLocker lock(&mutex_);
        if (!record.hotline.isEmpty())
            hotlineMap_.insert(record.hotline, key);
        // The line state comes from the telephony server, not from the directory.
        auto found = userInfoMap_.find(key);
        // An account already known keeps its line state; a new account starts as free.
        record.lineBusy = found != userInfoMap_.end() && found->lineBusy;
        if (found != userInfoMap_.end())
            *found = std::move(record);
        else
            userInfoMap_.insert(key, std::move(record));
    }
    if (storedRows_ < rows.size()) {
        QTimer::singleShot(0, this, &CustomData_Pirotalk::StoreRows);
        return;
    }
    // FinishLoad runs after each answer is done, before the next queued answer is started.
    answers_.removeFirst();
    storedRows_ = 0;
    FinishLoad();
    if (answers_.isEmpty())
        storing_ = false;
    else
        QTimer::singleShot(0, this, &CustomData_Pirotalk::StoreRows);
}

void CustomData_Pirotalk::FinishLoad()
{
    // The own record is looked up under the first of this user's teams. Its hotline is given to
    // the socket before it connects; without one, the socket connects with no number set.
    custom_user_info own;
    if (HeadWidget* head = HeadWidget::FindInstance()) {
        const QVector<quint64> teams = head->GetMyTeamIndexes();
        if (!teams.isEmpty())
            own = GetUserInfo(teams.first(), head->GetMyUserIndex());
    }
    QString number;
    if (!own.id.isEmpty()) {
        QMutexLocker lock(&mutex_);
        number = userInfoMap_.value(Key(own.id), custom_user_info()).hotline;
    }
    if (!number.isEmpty())
        memberSocket_.SetMyHotlineNumber(number);
    memberSocket_.Connect();
    RefreshViews();
    RefreshUserProfiles();
}

void CustomData_Pirotalk::OnUserInfoComplete(const custom_user_info& userInfo, QObject* threadPtr)
{
    // Records without a team or a user, and stale answers, are dropped. An existing entry takes
    // only the manager fields, so the directory fields and lineBusy from full loads stay as they
    // are.
    if (userInfo.team == 0 || userInfo.user == 0 || !threadPtr || !IsCurrent(threadPtr))
        return;
    {
        const QString key = Key(userInfo.id);
        QMutexLocker lock(&mutex_);
        auto found = userInfoMap_.find(key);
        if (found == userInfoMap_.end()) {
            userInfoMap_.insert(key, userInfo);
        } else {
            found->hasManager = userInfo.hasManager;
            found->manager = userInfo.manager;
            found->managerOp = userInfo.managerOp;
        }
    }
    RefreshUserProfiles();
}

void CustomData_Pirotalk::ApplyNotice(const QString& notice)
{
    // A notice is "<hotline>_<state>", with exactly one underscore, both parts non-empty and at
    // least six characters in all. State 1 marks the line busy, state 2 marks it free, and any
    // other state changes nothing; hotlines or accounts that are not known are ignored.
    if (notice.size() < 6)
        return;
    const QStringList parts = notice.split(QLatin1Char('_'));
    if (parts.size() != 2 || parts.at(0).isEmpty() || parts.at(1).isEmpty())
        return;
    QMutexLocker lock(&mutex_);
    const QString id = hotlineMap_.value(parts.at(0));
    if (id.isEmpty())
        return;
    auto found = userInfoMap_.find(id);
    if (found == userInfoMap_.end())
        return;
    if (parts.at(1) == QLatin1String("1"))
        found->lineBusy = true;
    else if (parts.at(1) == QLatin1String("2"))
        found->lineBusy = false;
}

void CustomData_Pirotalk::OnSocketReceived()
{
    QByteArray bytes = memberSocket_.GetReceivedData(true);
    // Everything from the first NUL byte on is dropped.
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    static const QRegularExpression separators(QStringLiteral("[\\r\\n\\t|\\\\,]+"));
    const QString text = partialNotice_ + QString::fromUtf8(bytes);
    partialNotice_.clear();
    // Notices are split on runs of CR, LF, tab, pipe, backslash or comma, and empty pieces are
    // skipped. For example, a kept "2001_" followed by the bytes "1,2002_2,20" applies "2001_1"
    // and "2002_2" and keeps "20" for the next packet.
    QStringList notices = text.split(separators, Qt::SkipEmptyParts);
    // The last notice may still be on its way: without a separator after it and without its
    // state yet, it waits for the next bytes.
    if (!notices.isEmpty() && !text.contains(QRegularExpression(QStringLiteral("[\\r\\n\\t|\\\\,]$")))) {
        const QString& last = notices.last();
        if (!last.contains(QLatin1Char('_')) || last.endsWith(QLatin1Char('_')))
            partialNotice_ = notices.takeLast();
    }
    for (const QString& notice : notices)
        ApplyNotice(notice);
    // The views and profiles are refreshed after every packet, even when no notice changed
    // anything.
    RefreshViews();
    RefreshUserProfiles();
}

void CustomData_Pirotalk::RefreshViews()
{
    if (MainWindow* main = MainWindow::FindInstance()) {
        if (ChangeViewWidget* views = main->GetChangeViewWidget())
            views->RefreshViews();
    }
}

void CustomData_Pirotalk::RefreshUserProfiles()
{
    if (HeadWidget* head = HeadWidget::FindInstance())
        head->RefreshUserProfiles();
}
