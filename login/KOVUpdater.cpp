#include "login/KOVUpdater.h"

#include <QtCore/QTimer>

namespace {
int g_result = QDialog::Rejected;
}  // namespace

KOVUpdater::KOVUpdater(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("KOVUpdater_"));
    // Finish from the event loop, so that the caller's wait for finished() sees it.
    QTimer::singleShot(0, this, [this] { done(g_result); });
}

void KOVUpdater::SetResultForTest(int result)
{
    g_result = result;
}
