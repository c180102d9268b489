#include "storage/MyCloudDlg.h"

MyCloudDlg::MyCloudDlg(QWidget* owner, quint64 team, QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("MyCloudDlg"));
    recorder_.Record(QStringLiteral("MyCloudDlg:%1,%2").arg(owner ? owner->objectName() : QString()).arg(team));
}

MyCloudDlg::~MyCloudDlg() = default;

QVector<file_info> MyCloudDlg::GetSelectedFiles(bool& folder)
{
    folder = false;
    recorder_.Record(QStringLiteral("GetSelectedFiles"));
    return {};
}
