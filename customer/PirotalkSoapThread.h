#pragma once

#include "edition/CustomUserInfo.h"

#include <QtCore/QThread>
#include <QtCore/QVector>

class QXmlStreamReader;

// One slow job of the organisation-sync hooks away from the GUI thread: the whole organisation or
// one member from the directory web service, parsed into records, or a telephone call placed
// through the telephony server's call page. It reports by queued signals whose records travel by
// value, then deletes itself. A new object for every job; it has no parent, so that its owner
// can outlive or wait for it (see CustomData_Pirotalk).
class PirotalkSoapThread : public QThread
{
    Q_OBJECT

public:
    enum JobType { st_get_all = 0, st_get_member = 1, st_call_user = 2, st_call_mobile = 3 };

    // Larger answers are refused unread.
    static constexpr int kMaxMessageBytes = 16 * 1024 * 1024;

    explicit PirotalkSoapThread(QObject* parent = nullptr);
    ~PirotalkSoapThread() override;

    void SetJobType(int jobType);
    void SetCallingMember(quint64 team, quint64 user, const QString& memberId, const QString& phone);
    void SetReceiveMember(quint64 team, quint64 user, const QString& memberId, const QString& phone);

    // Parse an answer's data element: every row ("Table" or "Table1") with an ID of its own, in
    // document order. A DTD or malformed XML ends the reading; the rows completed before stay.
    void ParseAllUserProfileXml(const QString& xml);
    // The last row of a member answer (an empty record with only the old id when there is none).
    custom_user_info ParseUserProfileXml(quint64 team, quint64 user, const QString& xml);
    const QVector<custom_user_info>& UserInfoList() const { return userInfoList_; }

    // Digits only, a leading "+" kept.
    static QString DialableNumber(const QString& number);
    // Call page time-out in milliseconds; 0 restores 30000.
    static void SetCallTimeoutForTest(int ms);

signals:
    void sig_GetUserAllComplete(QVector<custom_user_info> userInfoList, QObject* threadPtr);
    void sig_GetUserInfoComplete(custom_user_info userInfo, QObject* threadPtr);
    void sig_CallPhoneComplete(bool success, qulonglong team, qulonglong user, QObject* threadPtr);

protected:
    void run() override;

private:
    void Parse(const QString& xml);
    void ReadRow(QXmlStreamReader& reader);
    custom_user_info LookUp(const QString& memberId, quint64 user);
    void Call();

    int jobType_ = st_get_member;
    quint64 team_ = 0;
    quint64 callingUser_ = 0;
    QString callingMemberId_;
    QString callingPhone_;
    quint64 receiveUser_ = 0;
    QString receiveMemberId_;
    QString receivePhone_;
    custom_user_info userInfo_;
    QVector<custom_user_info> userInfoList_;
};
