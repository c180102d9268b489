#pragma once

#include <QtGui/QPixmap>
#include <QtWidgets/QDialog>

class QEvent;
class QPaintEvent;
class QTextBrowser;
class QWidget;

// The rules for handling company information that the edition of type 3 asks the user to accept,
// at start-up and before files leave the program. Result 1: agreed; 0: refused or closed (the
// close box and Esc refuse). Nothing is stored: each occasion asks again.
class AgreementDlg : public QDialog
{
    Q_OBJECT

public:
    explicit AgreementDlg(QWidget* parent = nullptr);
    ~AgreementDlg() override;

    // Test seam: a result >= 0 ends the dialog with that result as soon as it runs; -1 shows it.
    static void SetResultForTest(int result);

    // The five phrases of the Korean text that are shown in red.
    static QStringList HighlightedPhrases();

public slots:
    void OnAgreeButtonClicked();
    void OnDisagreeButtonClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildForm();

    QPixmap confidentialImage_;
    QPixmap deviceImage_;
    QWidget* subtitleWidget_ = nullptr;
    QWidget* imageWidget_ = nullptr;
    QTextBrowser* agreementText_ = nullptr;
};
