#pragma once

#include <QtCore/QPointer>
#include <QtGui/QPixmap>
#include <QtWidgets/QDialog>

class LicenseDlg;
class QCloseEvent;
class QEvent;
class QPaintEvent;
class QPushButton;
class QShowEvent;

// "Program Info": the edition's artwork with the program version painted over it and a link that
// opens the licence notices (at most one window of them, closed with this one).
class VersionDlg : public QDialog
{
    Q_OBJECT

public:
    explicit VersionDlg(QWidget* parent = nullptr);
    ~VersionDlg() override;

    // What the top bar's menu entry does: raises and activates the open window kept in
    // `current`, or creates one owned by `owner` (deleted on close; `current` clears itself when
    // it goes) and shows it. Returns the window shown.
    static VersionDlg* ShowFor(QWidget* owner, QPointer<VersionDlg>& current);

    // "ver 3.9.17.2"; in the base edition (type 0) only the first part: "ver 3.0".
    static QString VersionText();

    LicenseDlg* GetLicenseDlg() const { return licenseDlg_; }

public slots:
    void OnLicenseButtonClicked();
    void OnDestroyedLisenceDlg(QObject* obj);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildForm();

    QPixmap background_;
    LicenseDlg* licenseDlg_ = nullptr;
    bool firstShow_ = true;
    QWidget* buttonWidget_ = nullptr;
    QPushButton* licenseButton_ = nullptr;
};
