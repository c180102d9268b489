#include "main/TrayManager.h"

TrayManager* TrayManager::GetInstance()
{
    static TrayManager tray;
    return &tray;
}

void TrayManager::Init(QWidget*)
{
    recorder_.Record(QStringLiteral("Init"));
}

void TrayManager::UpdateIcon()
{
    recorder_.Record(QStringLiteral("UpdateIcon"));
}
