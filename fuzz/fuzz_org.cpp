// Organisation readers (get_team_all in both layouts): every record comes from a non-empty object
// of the reply, carries the team, every e-mail holds "@", and every user's department is one the
// reply names (in the nested layout the enclosing one, parent before child).

#include "FuzzSupport.h"

#include "api/OrgJson.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QSet>

namespace {

// Non-empty objects anywhere in the document: no reader can give more records than these.
int ObjectCount(const QJsonValue& value)
{
    int count = 0;
    if (value.isObject() && !value.toObject().isEmpty())
        ++count;
    for (const QJsonValue& element : value.toArray())
        count += ObjectCount(element);
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it)
        count += ObjectCount(it.value());
    return count;
}

void Check(const QJsonObject& body, int version)
{
    get_team_all_Ret ret;
    ret.arg.version = version;
    OrgJson::ParseTeamAll(ret, body);
    const QString shown = QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact));
    const int objects = ObjectCount(body);
    FUZZ_CHECK(ret.departments.size() + ret.users.size() <= objects, shown);

    QMap<quint64, QString> lastName;  // the flat layout's table: a later department wins
    QSet<QPair<quint64, QString>> named;
    for (const department_info& department : ret.departments) {
        FUZZ_CHECK(department.team == ret.index && department.team_name == ret.name, shown);
        lastName.insert(department.index, department.name);
        named.insert({department.index, department.name});
    }
    for (const user_info& user : ret.users) {
        FUZZ_CHECK(user.team == ret.index && user.team_name == ret.name, shown);
        FUZZ_CHECK(user.email.isEmpty() || user.email.contains(QLatin1Char('@')), shown);
        if (version == 1) {
            const QPair<quint64, QString> department{user.department.index, user.department.name};
            FUZZ_CHECK(named.contains(department) || department == qMakePair(quint64(0), ret.name), shown);
        } else {
            FUZZ_CHECK(user.department.name == lastName.value(user.department.index), shown);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QJsonDocument document = Fuzz::Json(data, size);
    if (!document.isObject())
        return 0;
    Check(document.object(), 1);
    Check(document.object(), 3);
    return 0;
}
