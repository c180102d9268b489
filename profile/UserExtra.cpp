/*
 * Holds a user's rights and company fields read from the user record's extra JSON object. Reset
 * grants every right and sets an upload limit of -1, and Parse overrides these according to the
 * edition type, reading a sub-object whose name depends on edition types 4, 3 and 1. Parse does
 * not reset first, so any field a branch leaves alone keeps what it held, and other edition types
 * change nothing.
 */
#include "profile/UserExtra.h"

#include "app/EditionConfig.h"

#include <QtCore/QJsonObject>

namespace {

// 1024 times 1024.
constexpr qint64 kBytesPerMegabyte = 1048576;

QJsonObject SubObject(const QJsonObject& extra, const char* key)
{
    return extra.value(QLatin1String(key)).toObject();
}

// Returns the fallback when the key is missing or its value is not a number.
int Int(const QJsonObject& object, const char* key, int fallback)
{
    return object.value(QLatin1String(key)).toInt(fallback);
}

QString Text(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toString();
}

// Without the edition's sub-object the user is no member and may not make teams, read the
// service's notices or create feed groups.
void RefuseMemberRights(user_extra& extra)
{
    extra.is_member = false;
    extra.can_make_team = false;
    extra.can_view_notice = false;
    extra.can_create_feedgroup = false;
}

}  // namespace

user_extra::user_extra()
{
    Reset();
}

user_extra::~user_extra() = default;

void user_extra::Reset()
{
    company_code.clear();
    company_host.clear();
    eng_name.clear();
    pell_talk.clear();
    upload_limit = -1;
    is_member = true;
    can_make_team = true;
    can_view_notice = true;
    can_create_feedgroup = true;
    can_edit_phone = true;
    can_use_vorn = true;
}

void user_extra::Parse(const QJsonObject& extra)
{
    const int editionType = EditionConfig::GetInstance()->editionType_;
    if (editionType == 4) {
        const QJsonObject vrel = SubObject(extra, "vrel");
        if (vrel.isEmpty()) {
            RefuseMemberRights(*this);
        } else {
            // user_type and auth_type default to 1, so a missing key denies the right. In this
            // edition notices are always off, feed groups always on and vorn always off.
            is_member = Int(vrel, "user_type", 1) == 0;
            can_make_team = Int(vrel, "auth_type", 1) == 0;
            can_view_notice = false;
            can_create_feedgroup = true;
        }
        can_use_vorn = false;
    } else if (editionType == 3) {
        const QJsonObject sorba = SubObject(extra, "sorba");
        if (sorba.isEmpty()) {
            // Without the sub-object, phone editing stays allowed while vorn is turned off.
            RefuseMemberRights(*this);
            can_edit_phone = true;
            can_use_vorn = false;
            return;
        }
        company_code = Text(sorba, "company_cd");
        eng_name = Text(sorba, "eng_name");
        const int limit = Int(sorba, "upload_limit", -1);
        // Megabytes; 64 bits, so that 2048 MB and more fit.
        upload_limit = limit == -1 ? -1 : qint64(limit) * kBytesPerMegabyte;
        const bool regular = Int(sorba, "user_type", 1) == 0;
        const bool authorised = Int(sorba, "auth_type", 1) == 0;
        const int botType = Int(sorba, "bot_type", 0);
        is_member = regular;
        can_make_team = regular && authorised;
        can_view_notice = regular;
        can_create_feedgroup = regular && authorised;
        // bot_type 1 alone allows phone editing and 0 alone allows vorn, so any other value allows
        // neither.
        can_edit_phone = botType == 1;
        can_use_vorn = botType == 0;
    } else if (editionType == 1) {
        const QJsonObject qorv = SubObject(extra, "qorv");
        // Without qorv, this edition keeps every current value.
        if (qorv.isEmpty())
            return;
        company_code = Text(qorv, "company_id");
        company_host = Text(qorv, "company_host");
        pell_talk = Text(qorv, "pell_talk");
    }
}
