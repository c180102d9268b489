#include "image/ProfileImageViewer.h"

ProfileImageViewer::ProfileImageViewer(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ProfileImageViewer"));
}

ProfileImageViewer::~ProfileImageViewer() = default;

void ProfileImageViewer::ShowPixmap(const file_info& file, const QPixmap& pixmap)
{
    pixmap_ = pixmap;
    setWindowTitle(file.name);
    recorder_.Record(QStringLiteral("ShowPixmap:%1,%2x%3").arg(file.name).arg(pixmap.width()).arg(pixmap.height()));
}
