#pragma once

#include <QtCore/QString>

// The fields of the update manifest ("VersionInfo.dat", member "updateinfo"), named after its
// keys. Only the first three drive decisions of this client.
struct UpdateInfo
{
    QString productversion;
    QString setupname;
    int updateforce = 0;  // 1: the update is mandatory
    QString mac_cur_ver;
    QString mac_min_ver;
    QString deb_cur_ver;
    QString deb_min_ver;
};
