/*
 * Carries out one job on its worker thread, chosen by jobType_ in run: the whole directory, one
 * member, or a call. Directory answers come from PiroTalkSoap as XML text; Parse walks that text
 * with QXmlStreamReader, and ReadRow turns it row by row into records in userInfoList_. Call fills
 * any missing phone through LookUp, keeps only dialable characters and requests the call page over
 * HTTP. The setters must run before start(), since run reads their fields without locking. Every
 * job type but an unknown one ends in signals.
 */
#include "customer/PirotalkSoapThread.h"

#include "app/HttpTransfer.h"
#include "base/Log.h"
#include "customer/PiroTalkConfig.h"
#include "customer/PiroTalkSoap.h"

#include <QtCore/QUrl>
#include <QtCore/QUrlQuery>
#include <QtCore/QXmlStreamReader>

#include <atomic>

namespace {

// Time-out of the call page request. It is atomic so that a value set on another thread is read
// whole by the worker.
const int kCallTimeoutMs = 30000;
std::atomic<int> g_callTimeoutMs{kCallTimeoutMs};

// The directory's element names: protocol constants of the customer's data set, not texts.
const QString kTable = QStringLiteral("Table");
// A row element under either name is read the same way.
const QString kTable1 = QStringLiteral("Table1");
const QString kId = QStringLiteral("ID");
const QString kHotline = QString::fromUtf8("내선");
const QString kMobile = QString::fromUtf8("핸드폰");
const QString kAbsence = QString::fromUtf8("부재");
const QString kSupporter = QString::fromUtf8("인수인계자");
const QString kSupporterRank = QString::fromUtf8("인수인계자직위");
const QString kSupporterHotline = QString::fromUtf8("인수인계자내선");
const QString kWorkingStyle = QString::fromUtf8("근무형태");
const QString kHasManager = QString::fromUtf8("거래처직원여부");
const QString kManager = QString::fromUtf8("거래처담당사원");
const QString kManagerOp = QString::fromUtf8("거래처담당OP");

// Stores the text in the one field the element name selects. Unknown names are ignored, and a name
// repeated within a row keeps its last text. hasManager is true only for "Y" or "y".
void Assign(custom_user_info& info, const QStringRef& name, const QString& text)
{
    if (name == kId)
        info.id = text;
    else if (name == kMobile)
        info.mobile = text;
    else if (name == kHotline)
        info.hotline = text;
    else if (name == kAbsence)
        info.absence = text;
    else if (name == kSupporter)
        info.supporter = text;
    else if (name == kSupporterRank)
        info.supporterRank = text;
    else if (name == kSupporterHotline)
        info.supporterHotline = text;
    else if (name == kWorkingStyle)
        info.workingStyle = text;
    else if (name == kManager)
        info.manager = text;
    else if (name == kManagerOp)
        info.managerOp = text;
    else if (name == kHasManager)
        info.hasManager = text.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
}

}  // namespace

PirotalkSoapThread::PirotalkSoapThread(QObject* parent) : QThread(parent)
{
    // Registered so that the record types can travel in queued signals across threads.
    qRegisterMetaType<custom_user_info>();
    qRegisterMetaType<QVector<custom_user_info>>();
    // The object deletes itself after run returns. deleteLater runs in the event loop of the
    // thread the object lives in.
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

PirotalkSoapThread::~PirotalkSoapThread() = default;

void PirotalkSoapThread::SetJobType(int jobType)
{
    jobType_ = jobType;
}

void PirotalkSoapThread::SetCallingMember(quint64 team, quint64 user, const QString& memberId, const QString& phone)
{
    // Both member setters write team_, so the team from the later call is the one used.
    team_ = team;
    callingUser_ = user;
    callingMemberId_ = memberId;
    callingPhone_ = phone;
}

void PirotalkSoapThread::SetReceiveMember(quint64 team, quint64 user, const QString& memberId, const QString& phone)
{
    team_ = team;
    receiveUser_ = user;
    receiveMemberId_ = memberId;
    receivePhone_ = phone;
}

void PirotalkSoapThread::SetCallTimeoutForTest(int ms)
{
    // Zero or a negative value restores the 30 s default.
    g_callTimeoutMs = ms > 0 ? ms : kCallTimeoutMs;
}

QString PirotalkSoapThread::DialableNumber(const QString& number)
{
    QString digits;
    for (int i = 0; i < number.size(); ++i) {
        const QChar c = number.at(i);
        // Keeps digits, and keeps a "+" only while nothing is kept yet. For example, "+12 (3)
        // 45-67" gives "+1234567", "1+2" gives "12", and text without digits gives "".
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c == QLatin1Char('+') && digits.isEmpty()))
            digits.append(c);
    }
    return digits;
}

void PirotalkSoapThread::ReadRow(QXmlStreamReader& reader)
{
    // A row starts empty: one without an ID of its own is dropped, never filed under another's.
    userInfo_ = custom_user_info();
    userInfo_.id.clear();
    // The reader stands on the row's start element; this loop visits each child and stops at the
    // row's end element.
    while (reader.readNextStartElement()) {
        const QString name = reader.name().toString();
        // The whole text of the element, however the parser delivers it (CDATA pieces included).
        const QString text = reader.readElementText(QXmlStreamReader::SkipChildElements);
        // A parse error drops the half-read row.
        if (reader.hasError())
            return;
        Assign(userInfo_, QStringRef(&name), text);
    }
    if (reader.hasError() || userInfo_.id.isEmpty())
        return;
    // The member being looked up gets the team and user the caller supplied, when both are
    // non-zero. If the calling and receiving ids are equal, the receiving user wins, since it is
    // checked last.
    if (userInfo_.id == callingMemberId_ && team_ != 0 && callingUser_ != 0) {
        userInfo_.team = team_;
        userInfo_.user = callingUser_;
    }
    if (userInfo_.id == receiveMemberId_ && team_ != 0 && receiveUser_ != 0) {
        userInfo_.team = team_;
        userInfo_.user = receiveUser_;
    }
    userInfoList_.append(userInfo_);
}

void PirotalkSoapThread::Parse(const QString& xml)
{
    // The UTF-8 byte count costs a full conversion, so it is taken only for texts longer than half
    // the limit in UTF-16 units.
    if (xml.size() > kMaxMessageBytes / 2 && xml.toUtf8().size() > kMaxMessageBytes) {
        WriteLog(1, "PirotalkSoapThread::Parse", "answer too large [%d]", int(xml.size()));
        return;
    }
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        // A document type declaration ends the reading with no rows, since it comes before any
        // element.
        if (token == QXmlStreamReader::DTD) {
            WriteLog(1, "PirotalkSoapThread::Parse", "DTD refused");
            return;
        }
        // ReadRow consumes the row up to its end element, so the loop resumes after it.
        if (token == QXmlStreamReader::StartElement && (reader.name() == kTable || reader.name() == kTable1))
            ReadRow(reader);
    }
}

void PirotalkSoapThread::ParseAllUserProfileXml(const QString& xml)
{
    // A whole-directory answer starts a fresh list, while member lookups append to it.
    userInfoList_.clear();
    Parse(xml);
}

custom_user_info PirotalkSoapThread::ParseUserProfileXml(quint64 /*team*/, quint64 /*user*/, const QString& xml)
{
    const int before = userInfoList_.size();
    // Clear leaves id as it was, so id keeps the id of the record read before, and an empty result
    // carries that id.
    userInfo_.Clear();
    const QString id = userInfo_.id;
    Parse(xml);
    // If no row was appended, the answer had no row with an id of its own.
    if (userInfoList_.size() == before) {
        userInfo_ = custom_user_info();
        userInfo_.id = id;
    } else {
        userInfo_ = userInfoList_.last();
    }
    return userInfo_;
}

custom_user_info PirotalkSoapThread::LookUp(const QString& memberId, quint64 user)
{
    QString xml;
    {
        // The client lives only in this scope, so it is destroyed before parsing and signalling.
        PiroTalkSoap soap;
        xml = soap.GetUserProfileXml(memberId);
    }
    const custom_user_info info = ParseUserProfileXml(team_, user, xml);
    // Emitted for every lookup, including the ones Call makes for missing numbers.
    emit sig_GetUserInfoComplete(info, this);
    return info;
}

void PirotalkSoapThread::Call()
{
    // A missing calling number is looked up and taken from the member's hotline.
    if (callingPhone_.isEmpty())
        callingPhone_ = LookUp(callingMemberId_, callingUser_).hotline;
    if (receivePhone_.isEmpty()) {
        const custom_user_info info = LookUp(receiveMemberId_, receiveUser_);
        // st_call_user rings the receiver's hotline, and st_call_mobile rings the mobile.
        receivePhone_ = jobType_ == st_call_user ? info.hotline : info.mobile;
    }
    const QString calling = DialableNumber(callingPhone_);
    const QString receive = DialableNumber(receivePhone_);
    bool success = false;
    // If either number has no digit left, no request is made and failure is reported.
    if (!calling.isEmpty() && !receive.isEmpty()) {
        QUrl page(PiroTalkConfig::Current().callPageBase + QStringLiteral("/makecall.asmx/CallRun"));
        QUrlQuery query;
        // "+" must arrive as itself, not as a space.
        query.addQueryItem(QStringLiteral("calling"), QString(calling).replace(QLatin1Char('+'), QLatin1String("%2B")));
        query.addQueryItem(QStringLiteral("receive"), QString(receive).replace(QLatin1Char('+'), QLatin1String("%2B")));
        page.setQuery(query);
        QByteArray body;
        HttpTransfer http;
        http.Get(page.toString(QUrl::FullyEncoded), body, g_callTimeoutMs.load());
        const QString answer = QString::fromUtf8(body);
        if (jobType_ == st_call_user)
            WriteLog(1, "PirotalkSoapThread::run", "st_call_user call api reasult [%ls]", qUtf16Printable(answer));
        else
            WriteLog(1, "PirotalkSoapThread::run", "st_call_mobile call api reasult [%ls]", qUtf16Printable(answer));
        // Success is judged only from the answer's text. An answer such as "<string>OK</string>"
        // counts, and anything without ">OK<" does not.
        success = body.contains(">OK<");
    }
    // Reported on every call path, with the receiving user.
    emit sig_CallPhoneComplete(success, team_, receiveUser_, this);
}

void PirotalkSoapThread::run()
{
    switch (jobType_) {
    case st_get_all: {
        QString xml;
        {
            PiroTalkSoap soap;
            xml = soap.GetAllUserProfileXml();
        }
        ParseAllUserProfileXml(xml);
        // The owner becomes the only holder of the rows, so that it can move them into its cache.
        QVector<custom_user_info> rows;
        rows.swap(userInfoList_);
        emit sig_GetUserAllComplete(rows, this);
        break;
    }
    // A member job looks up the calling member.
    case st_get_member:
        LookUp(callingMemberId_, callingUser_);
        break;
    case st_call_user:
    case st_call_mobile:
        Call();
        break;
    // Any other type emits nothing; the thread still ends and deletes itself.
    default:
        break;
    }
}
