#pragma once

// The decoded form of a user's "extra" object: the company data, the English name, the upload limit
// and the rights that the server gives the user in this build's edition. Each edition type reads
// its own sub-object ("qorv" for 1, "sorba" for 3, "vrel" for 4); other types read nothing.

#include <QtCore/QString>

class QJsonObject;

struct user_extra
{
    user_extra();
    user_extra(const user_extra&) = default;
    user_extra& operator=(const user_extra&) = default;
    virtual ~user_extra();

    // Empty texts, no upload limit, every right granted.
    void Reset();
    // Fills what the edition's branch writes; everything else keeps its value (no reset first).
    void Parse(const QJsonObject& extra);

    QString company_code;
    QString company_host;
    QString eng_name;
    qint64 upload_limit = -1;  // bytes; -1: no limit given
    bool is_member = true;
    bool can_make_team = true;
    bool can_view_notice = true;
    bool can_create_feedgroup = true;
    bool can_edit_phone = true;
    bool can_use_vorn = true;
    QString pell_talk;
};
