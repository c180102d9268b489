#pragma once

#include "main/WebModule.h"

// The web module's object: makes WebView and TeamLinkWebView windows for the program.
class WebViewModule : public WebModule
{
public:
    QWidget* NewView() override;
    QWidget* NewTeamLinkView(quint64 team, const QString& title, const QString& userId, const QString& url, int width,
                             int height) override;
};
