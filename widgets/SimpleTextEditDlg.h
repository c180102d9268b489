#pragma once

// PLACEHOLDER until the one-line text dialog of the widget kit is built: the same name and the
// members its callers use, on a plain line edit. exec() gives 1024 when Apply is pressed.

#include <QtCore/QString>
#include <QtWidgets/QDialog>

class QLineEdit;
class QPushButton;

class SimpleTextEditDlg : public QDialog
{
    Q_OBJECT

public:
    explicit SimpleTextEditDlg(QWidget* parent = nullptr);

    // Presets the text, the cursor at its end, the input focused.
    void SetText(const QString& text);
    QString GetText() const;

    // The prompt shown in the empty input.
    QString guideText_;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* textEdit_ = nullptr;
    QPushButton* applyButton_ = nullptr;
};
