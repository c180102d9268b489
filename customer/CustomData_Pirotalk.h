#pragma once

#include "app/WaitCursor.h"
#include "customer/PiroTalkSocket.h"
#include "edition/CustomData.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QMutex>
#include <QtCore/QPointer>
#include <QtCore/QVector>

class PirotalkSoapThread;

// The organisation-sync edition's data hooks: the customer's member records from its directory
// web service (loaded by workers), the hotline line states pushed by its telephony server, and
// calls placed through the telephony server's call page. Ids are compared case-folded. Results of
// workers started before Stop change nothing. GUI thread; mutex_ guards the two maps.
class CustomData_Pirotalk : public CustomData
{
    Q_OBJECT

public:
    CustomData_Pirotalk();
    ~CustomData_Pirotalk() override;

    void Start() override;
    void Stop() override;
    void CloseConnection() override;
    void Refresh() override;
    custom_user_info GetUserInfo(quint64 team, quint64 user) override;
    void RequestUserInfo(quint64 team, quint64 user) override;
    void RequestAllUserInfo() override;
    void RequestCallHotline(quint64 team, quint64 caller, quint64 receiver) override;
    void RequestCallMobile(quint64 team, quint64 caller, quint64 receiver) override;

    PiroTalkSocket& Socket() { return memberSocket_; }
    bool IsWaitCursorStarted() const { return waitCursor_.IsStarted(); }
    // Test seam: a worker not gone yet (one goes after its report has been heard here), or
    // answers still being stored.
    bool HasWorkUnderWay() const;
    // Bounded wait for running workers in the destructor.
    static constexpr int kWorkerWaitMs = 3000;
    static constexpr int kRowsPerTurn = 1000;

public slots:
    void OnUserAllSoapComplete(const QVector<custom_user_info>& userInfoList, QObject* threadPtr);
    void OnSocketReceived();
    void OnUserInfoComplete(const custom_user_info& userInfo, QObject* threadPtr);
    void OnRespCallPhone(bool success, qulonglong team, qulonglong user, QObject* threadPtr);

protected:
    // The colleague views and open chat windows, then the open profile windows.
    virtual void RefreshViews();
    virtual void RefreshUserProfiles();

private:
    PirotalkSoapThread* NewWorker(int jobType);
    bool IsCurrent(QObject* threadPtr) const;
    void RequestCall(bool hotline, quint64 team, quint64 caller, quint64 receiver);
    void ApplyNotice(const QString& notice);
    void ShowDialFailed(int generation);
    // Stores the answers in turns of kRowsPerTurn rows, so that a large organisation does not
    // hold the GUI thread; then opens the link and refreshes the views.
    void StoreRows();
    void FinishLoad();

    QMap<QString, custom_user_info> userInfoMap_;
    QMap<QString, QString> hotlineMap_;
    QMutex mutex_;
    PiroTalkSocket memberSocket_;
    bool callPending_ = false;
    WaitCursor waitCursor_;
    // Raised by Stop: workers of an earlier session are no longer heard.
    int generation_ = 0;
    QList<QPointer<PirotalkSoapThread>> workers_;
    // A notice whose end has not arrived yet.
    QString partialNotice_;
    // Whole-organisation answers not stored yet, the first one from row storedRows_ on.
    QList<QVector<custom_user_info>> answers_;
    int storedRows_ = 0;
    bool storing_ = false;
};
