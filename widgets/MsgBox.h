#pragma once

#include <QtCore/QString>
#include <QtGui/QPixmap>
#include <QtGui/QTextDocument>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMessageBox>

#include <functional>

class QAbstractButton;
class QButtonGroup;
class QHBoxLayout;
class QVBoxLayout;

// What a static function of MsgBox would show, handed to the test hook instead.
struct msgbox_call
{
    QWidget* parent = nullptr;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    QString yes_text;  // QuestionWithTexts only
    QString no_text;   // QuestionWithTexts only
    bool modeless = false;  // ShowModeless
};

// The program's modal message box: an icon row, the message centred below it and a centred row
// of skinned buttons. The static functions run it and return the clicked button's standard
// value, Cancel when it was closed otherwise. No button is the default: Enter presses the one
// that has the focus, the first when the box opens. Ctrl+C copies title and text.
//
// The static functions block in a local event loop: code running inside a library callback
// opens the box after the callback has returned.
class MsgBox : public QDialog
{
    Q_OBJECT

public:
    explicit MsgBox(QWidget* parent = nullptr);
    ~MsgBox() override;

    // The default button is accepted and not applied.
    static QMessageBox::StandardButton Information(
        QWidget* parent, const QString& title, const QString& text,
        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton Question(
        QWidget* parent, const QString& title, const QString& text,
        QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No);
    // A null icon shows the default alert icon.
    static QMessageBox::StandardButton InformationWithIcon(
        QWidget* parent, const QString& title, const QString& text,
        QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton,
        const QPixmap& icon);
    // Yes labelled with `yesText`, No with `noText`, shown as given.
    static QMessageBox::StandardButton QuestionWithTexts(QWidget* parent, const QString& title,
                                                         const QString& text,
                                                         const QString& yesText,
                                                         const QString& noText);

    // Test seam: while set, the static functions and ShowModeless hand their call to the hook
    // and return its answer without showing a window. An empty function removes it.
    using Hook = std::function<QMessageBox::StandardButton(const msgbox_call&)>;
    static void SetHookForTest(Hook hook);

    // A text that is blank once trimmed leaves the message as it was.
    void SetText(const QString& text);
    void SetIcon(const QPixmap& icon);
    // One button per flag, from Ok up to Apply in ascending order whatever the caller's order.
    void AddStandardButtons(QMessageBox::StandardButtons buttons);
    void AddStandardButton(QMessageBox::StandardButton id);
    void AddButton(QAbstractButton* button, int id);
    void RemoveButton(int id);
    void ShowModeless(const QString& title, const QString& text);

public slots:
    void OnTextCopy();
    // Ends the box with the clicked button's id.
    virtual void OnButtonClicked(int buttonID);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    static QMessageBox::StandardButton Run(const msgbox_call& call, const QPixmap* icon);
    void BuildForm();
    QAbstractButton* MakeButton(const QString& label, int id);
    void PlaceButtonInRow(QAbstractButton* button);
    void FitToText();
    void PaintIcon(QWidget* row);
    void PaintText(QWidget* area);

    QVBoxLayout* verticalLayout_ = nullptr;
    QWidget* iconWidget_ = nullptr;
    QWidget* textWidget_ = nullptr;
    QWidget* buttonWidget_ = nullptr;
    QHBoxLayout* horizontalLayout_ = nullptr;
    QButtonGroup* buttonGroup_ = nullptr;
    QPixmap defaultIcon_;
    QPixmap icon_;
    QTextDocument document_;
};
