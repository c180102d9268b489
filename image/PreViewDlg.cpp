#include "image/PreViewDlg.h"

PreViewDlg::PreViewDlg(const QPixmap& pixmap, QWidget* parent)
    : QDialog(parent)
    , pixmap_(pixmap)
{
    setObjectName(QStringLiteral("PreViewDlg"));
    recorder_.Record(QStringLiteral("PreViewDlg:%1x%2").arg(pixmap.width()).arg(pixmap.height()));
}

PreViewDlg::~PreViewDlg() = default;
