#pragma once

#include "main/WebView.h"

#include <QtCore/QUrl>

// The fixed-size window of a team's link page, opened with the signed-in user's id in its address.
class TeamLinkWebView : public WebView
{
    Q_OBJECT

public:
    explicit TeamLinkWebView(QWidget* parent = nullptr);

    // False, with nothing loaded, when the address may not be shown (only http and https pages).
    bool Load(quint64 team, const QString& title, const QString& userId, const QString& url, int width, int height);
    quint64 GetTeamIndex() const override { return team_; }

    // The page address: the url's path ends with "/", the id (the user id before its first "@")
    // is its percent-encoded query item "id".
    static QUrl MakeAddress(const QString& url, const QString& userId);
    static QString LinkId(const QString& userId);

private:
    quint64 team_ = 0;
};
