#pragma once

// The session as the windows below the top bar see it (OrgSessionProvider): only the signed-in
// user and the teams; the pages it would open do nothing.

#include "org/OrgSessionProvider.h"

#include <QtCore/QVector>

class SignedInSession : public OrgSessionProvider
{
public:
    SignedInSession(quint64 me, const QVector<quint64>& teams) : me_(me), teams_(teams) {}

    quint64 GetMyUserIndex() const override { return me_; }
    QVector<quint64> GetMyTeamIndexes() const override { return teams_; }
    void ShowUserProfile(QWidget*, quint64, quint64, quint64) override {}
    void ShowNewNote(quint64, const QVector<quint64>&) override {}
    void ShowPersonalFeed(quint64, quint64) override {}
    void ShowTeamFeed(quint64) override {}

private:
    quint64 me_;
    QVector<quint64> teams_;
};
