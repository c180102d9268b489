#pragma once

#include <QtCore/QMetaType>
#include <QtCore/QString>

// What an edition's customer data adds about one colleague: the customer's own numbers, absence
// and stand-in, the partner contact and the hotline's line state.
struct custom_user_info
{
    quint64 team;
    quint64 user;
    QString id;  // the member's ID in the customer's directory (the user's account)
    QString hotline;
    QString mobile;
    QString absence;  // empty while present
    QString supporter;
    QString supporterRank;
    QString supporterHotline;
    QString workingStyle;
    bool lineBusy;
    bool hasManager;
    QString manager;
    QString managerOp;

    custom_user_info();
    // Empties every field except `id`.
    void Clear();
};

Q_DECLARE_METATYPE(custom_user_info)
