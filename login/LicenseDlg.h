#pragma once

#include <QtWidgets/QDialog>

class QPlainTextEdit;

// The attribution notices of the libraries the program is built with, read-only, with the
// versions that are running.
class LicenseDlg : public QDialog
{
    Q_OBJECT

public:
    explicit LicenseDlg(QWidget* parent = nullptr);

    // The whole notice text.
    static QString NoticeText();

private:
    QPlainTextEdit* licenseEdit_ = nullptr;
};
