// The main window's usage analytics: the one client of the program, replaced at every change of
// the user id, and the events and screen views that every window reports through it. With the
// edition's analytics off nothing is created, stored, logged or sent.
#include "main/MainWindow.h"

#include "app/EditionConfig.h"
#include "app/GAnalytics.h"
#include "base/Log.h"

#include <QtCore/QSettings>

namespace {

bool AnalyticsOn()
{
    return EditionConfig::GetInstance()->analyticsEnabled_;
}

// In key order (the map's order).
void LogCustomValues(const char* scope, const QVariantMap& custom)
{
    for (auto it = custom.constBegin(); it != custom.constEnd(); ++it)
        WriteLog(2, scope, "customValue [%ls]=[%ls]", qUtf16Printable(it.key()),
                 qUtf16Printable(it.value().toString()));
}

}  // namespace

void MainWindow::GAnalyticsInitialize()
{
    if (!AnalyticsOn())
        return;
    WriteLog(2, "MainWindow::GAnalyticsInitialize", "[analytics_:%d]", analytics_ ? 1 : 0);
    delete analytics_;
    analytics_ = new GAnalytics(EditionConfig::GetInstance()->GetAnalyticsTrackingId(), this);
}

void MainWindow::GAnalyticsSetUserId(const QString& id)
{
    if (!AnalyticsOn())
        return;
    WriteLog(2, "MainWindow::GAnalyticsSetUserId", "[userId:%ls]", qUtf16Printable(id));
    QSettings().setValue(QStringLiteral("GAnalytics-uid"), id);
    // The client reads the id when it is made.
    GAnalyticsInitialize();
}

void MainWindow::GAnalyticsSendEvent(const QString& category, const QString& action, const QString& label,
                                     const QVariantMap& custom)
{
    if (!AnalyticsOn())
        return;
    WriteLog(2, "MainWindow::GAnalyticsSendEvent", "[eventCategory:%ls, eventAction:%ls, eventLabel:%ls]",
             qUtf16Printable(category), qUtf16Printable(action), qUtf16Printable(label));
    if (!analytics_)
        return;
    LogCustomValues("MainWindow::GAnalyticsSendEvent", custom);
    analytics_->sendEvent(category, action, label, QVariant(0), custom);
    analytics_->sendQueued();
}

void MainWindow::GAnalyticsSendScreen(const QString& screen, const QVariantMap& custom)
{
    if (!AnalyticsOn())
        return;
    WriteLog(2, "MainWindow::GAnalyticsSendScreen", "[screenName:%ls]", qUtf16Printable(screen));
    if (!analytics_)
        return;
    LogCustomValues("MainWindow::GAnalyticsSendScreen", custom);
    analytics_->sendAppView(screen, custom);
    analytics_->sendQueued();
}

void MainWindow::GAnalyticsEndSession()
{
    if (!AnalyticsOn())
        return;
    WriteLog(2, "MainWindow::GAnalyticsEndSession", "[analytics_:%d]", analytics_ ? 1 : 0);
    if (analytics_)
        analytics_->endSession();
}
