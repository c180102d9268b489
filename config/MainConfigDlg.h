#pragma once

#include <QtWidgets/QDialog>

// The preferences dialog. This placeholder is an empty dialog until the real one, with its
// general, chat, file, group and notice pages, replaces it.
class MainConfigDlg : public QDialog
{
    Q_OBJECT

public:
    explicit MainConfigDlg(QWidget* parent = nullptr);
};
