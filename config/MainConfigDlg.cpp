#include "config/MainConfigDlg.h"

MainConfigDlg::MainConfigDlg(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("MainConfigDlg"));
}
