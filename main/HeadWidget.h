#pragma once

#include "api/UserRecords.h"
#include "org/OrgSessionProvider.h"

#include <QtCore/QStringList>
#include <QtCore/QVector>
#include <QtWidgets/QWidget>

// The top bar of the main window. This small stand-in keeps the own profiles and records the
// calls it gets until the real top bar replaces it. It is the organisation windows' session
// provider and forwards its profile changes to them (OrgSession).
class HeadWidget : public QWidget, public OrgSessionProvider
{
    Q_OBJECT

public:
    static HeadWidget* GetInstance();
    ~HeadWidget() override;

    quint64 GetMyUserIndex() const override;
    QVector<quint64> GetMyTeamIndexes() const override;
    // Forwards to the feed tab and the note composer; the stand-in records them.
    void ShowUserProfile(QWidget* parent, quint64 team, quint64 user, quint64 organization) override;
    void ShowNewNote(quint64 team, const QVector<quint64>& users) override;
    void ShowPersonalFeed(quint64 team, quint64 user) override;
    void ShowTeamFeed(quint64 team) override;

    // The own profiles, one per team, as the sign-in delivers them.
    void SetMyProfiles(const QVector<user_info>& profiles);

    // What happened so far, e.g. "GetMyUserIndex".
    QStringList RecordedCalls() const { return calls_; }

signals:
    void sig_ProfileChanged(QVector<user_info> users);

private:
    HeadWidget();
    void Record(const QString& call) const;

    QVector<user_info> myProfiles_;
    mutable QStringList calls_;
};
