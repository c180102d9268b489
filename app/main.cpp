#include "app/EditionConfig.h"
#include "app/Log.h"
#include "resources/HolvikResources.h"

#include <QtWidgets/QApplication>

int main(int argc, char* argv[])
{
    HolvikInitResources();
    QApplication app(argc, argv);
    EditionConfig::CreateInstance();
    EditionConfig* edition = EditionConfig::GetInstance();
    QCoreApplication::setOrganizationName(edition->GetOrganizationName());
    QCoreApplication::setApplicationName(edition->GetApplicationName());
    QCoreApplication::setApplicationVersion(QStringLiteral("3.9.17.2"));
    LoadTraceSettings();
    WriteLog(1, "main", "start %ls", qUtf16Printable(EditionConfig::GetProductName()));
    return 0;
}
