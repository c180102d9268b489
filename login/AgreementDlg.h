#pragma once

#include <QtWidgets/QDialog>

// The terms the user must accept before the first use in editions that require it. Result 0:
// refused.
class AgreementDlg : public QDialog
{
    Q_OBJECT

public:
    explicit AgreementDlg(QWidget* parent = nullptr);

    // Test seam: a result >= 0 ends the dialog with that result as soon as it runs.
    static void SetResultForTest(int result);
};
