#include "config/MCPage.h"

#include "app/FontHelper.h"

MCPage::MCPage(QWidget* parent)
    : QDialog(parent)
{
    setWindowFlags((windowFlags() & ~Qt::Window) | Qt::FramelessWindowHint);
    setFont(FontHelper(this).SetPointSize(9, true).SetBold(true).Font());
}

void MCPage::LoadConfig()
{
}

void MCPage::showEvent(QShowEvent* event)
{
    if (firstShow_) {
        LoadConfig();
        firstShow_ = false;
    }
    QDialog::showEvent(event);
}
