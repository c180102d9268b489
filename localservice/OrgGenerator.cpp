/*
 * Builds a synthetic organisation data set as one JSON object and writes it to disk. Make
 * assembles the department list and the users, each built by User with exactly one membership in
 * team 1. It adds the single team from Team, one sign-in account and update info, and Write
 * serialises the result compactly through QSaveFile. The records refer to each other only through
 * shared numbers: memberships point at team 1 and at department indexes chosen in Make, and the
 * account points at the first user index.
 */
#include "localservice/OrgGenerator.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QSaveFile>

namespace OrgGenerator
{
// Credentials stored into the single "accounts" entry of every generated data set.
const char* const kLoginId = "bench@vrel.example";
const char* const kPassword = "bench-pass";

namespace
{
QJsonObject Team()
{
    // Two user-status choices, each with index, name and seq; the job title and position lists
    // stay empty.
    const QJsonArray statuses{QJsonObject{{QStringLiteral("index"), 1}, {QStringLiteral("name"), QStringLiteral("Available")}, {QStringLiteral("seq"), 1}},
                              QJsonObject{{QStringLiteral("index"), 2}, {QStringLiteral("name"), QStringLiteral("Away")}, {QStringLiteral("seq"), 2}}};
    // Index 1 is the team that every generated membership and department refers to.
    return QJsonObject{{QStringLiteral("index"), 1},
                       {QStringLiteral("name"), QStringLiteral("Bench Works")},
                       {QStringLiteral("status"), QStringLiteral("approval")},
                       {QStringLiteral("invite_user"), QStringLiteral("admin")},
                       {QStringLiteral("direct_url"), QString()},
                       {QStringLiteral("direct_width"), 0},
                       {QStringLiteral("direct_height"), 0},
                       {QStringLiteral("userstatus"), statuses},
                       {QStringLiteral("jobtitles"), QJsonArray()},
                       {QStringLiteral("positions"), QJsonArray()}};
}

// number is the zero-based user number; department is the index its membership points at, 0
// standing for the team itself.
QJsonObject User(int number, int department)
{
    const QString n = QString::number(number);
    // Every fifth user (numbers 0, 5, 10, ...) gets the job title "Staff" and the rest get
    // "Engineer"; the membership is approved and not deleted, so IsMember accepts it.
    const QJsonObject membership{{QStringLiteral("team"), 1},
                                 {QStringLiteral("status"), QStringLiteral("approval")},
                                 {QStringLiteral("role"), QJsonArray()},
                                 {QStringLiteral("department"), department},
                                 {QStringLiteral("position"), QStringLiteral("Staff")},
                                 {QStringLiteral("job_title"), number % 5 == 0 ? QStringLiteral("Staff") : QStringLiteral("Engineer")},
                                 {QStringLiteral("user_status"), QString()},
                                 {QStringLiteral("memo"), QString()},
                                 {QStringLiteral("organization_index"), 1},
                                 {QStringLiteral("is_primary"), true},
                                 {QStringLiteral("is_profile"), false},
                                 {QStringLiteral("is_delete"), false}};
    // Indexes are stored as doubles: user 0 gets 100001 and user 41 gets 100042. Email, account,
    // name and phone numbers embed the decimal user number, so they are unique per user. pc_status
    // is "on_line" for numbers divisible by 3 (0, 3, 6, ...).
    return QJsonObject{{QStringLiteral("index"), static_cast<double>(kFirstUser + quint64(number))},
                       {QStringLiteral("email"), QStringLiteral("user%1@vrel.example").arg(n)},
                       {QStringLiteral("account"), QStringLiteral("user%1").arg(n)},
                       {QStringLiteral("name"), QStringLiteral("User %1").arg(n)},
                       {QStringLiteral("birthday"), QString()},
                       {QStringLiteral("profile_image"), QString()},
                       {QStringLiteral("message"), QStringLiteral("Status message of user %1").arg(n)},
                       {QStringLiteral("mobile"), QStringLiteral("+82 10 555 %1").arg(n)},
                       {QStringLiteral("phone"), QStringLiteral("+82 2 555 %1").arg(n)},
                       {QStringLiteral("is_active"), true},
                       {QStringLiteral("is_bot"), false},
                       {QStringLiteral("pc_status"), number % 3 == 0 ? QStringLiteral("on_line") : QStringLiteral("off_line")},
                       {QStringLiteral("mobile_status"), QStringLiteral("installed")},
                       {QStringLiteral("extra"), QJsonObject()},
                       {QStringLiteral("teams"), QJsonArray{membership}}};
}
}  // namespace

QJsonObject Make(int users, int departments)
{
    QJsonArray departmentArray;
    // Departments are numbered from 1, and parent d / 4 gives departments 1–3 the team (0) as
    // parent, 4–7 department 1, 8–11 department 2, and so on, so department p has children 4p to
    // 4p+3.
    for (int d = 1; d <= departments; ++d)
        departmentArray.append(QJsonObject{{QStringLiteral("index"), d},
                                           {QStringLiteral("team"), 1},
                                           {QStringLiteral("name"), QStringLiteral("Department %1").arg(d)},
                                           {QStringLiteral("parent"), d / 4},
                                           {QStringLiteral("is_delete"), false}});
    QJsonArray userArray;
    // u % (departments + 1) cycles users over 0..departments: with 3 departments, users 0–7 get 0,
    // 1, 2, 3, 0, 1, 2, 3, so the team itself directly holds every fourth user.
    for (int u = 0; u < users; ++u)
        userArray.append(User(u, u % (departments + 1)));
    // The account signs in as kFirstUser, which is user 0 whenever at least one user is generated.
    const QJsonArray accounts{QJsonObject{{QStringLiteral("login_id"), QLatin1String(kLoginId)},
                                          {QStringLiteral("password"), QLatin1String(kPassword)},
                                          {QStringLiteral("user"), static_cast<double>(kFirstUser)}}};
    // The running version, as in the sample, so that a start on this data set goes on at once.
    const QString version = QStringLiteral(HOLVIK_PROGRAM_VERSION);
    // productversion, deb_cur_ver and deb_min_ver all carry the same build version, and
    // updateforce is 0.
    const QJsonObject update{{QStringLiteral("productversion"), version},
                             {QStringLiteral("setupname"), QStringLiteral("VRELHolvikSetup.run")},
                             {QStringLiteral("updateforce"), 0},
                             {QStringLiteral("deb_cur_ver"), version},
                             {QStringLiteral("deb_min_ver"), version}};
    // The "about" text records the sizes; Make(500, 20) gives "Generated organisation: 500 users,
    // 20 departments.".
    return QJsonObject{{QStringLiteral("about"), QStringLiteral("Generated organisation: %1 users, %2 departments.")
                                                     .arg(users)
                                                     .arg(departments)},
                       {QStringLiteral("updateinfo"), update},
                       {QStringLiteral("teams"), QJsonArray{Team()}},
                       {QStringLiteral("departments"), departmentArray},
                       {QStringLiteral("users"), userArray},
                       {QStringLiteral("accounts"), accounts}};
}

bool Write(const QString& path, int users, int departments)
{
    // The whole data set is built in memory before anything is written.
    return Write(path, Make(users, departments));
}

bool Write(const QString& path, const QJsonObject& data)
{
    // QSaveFile opens its temporary file beside the target, so the folder must exist before open.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The write result is not checked here: QSaveFile remembers a failed write, and commit then
    // returns false.
    file.write(QJsonDocument(data).toJson(QJsonDocument::Compact));
    // commit moves the finished temporary file over path, so a failed run leaves any earlier file
    // untouched.
    return file.commit();
}
}  // namespace OrgGenerator
