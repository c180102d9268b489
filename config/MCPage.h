#pragma once

#include <QtWidgets/QDialog>

// Base of the preference pages: a frameless child of the dialog's page area with the page font,
// which reads its settings once, at its first show (LoadConfig). A page whose tab is never selected
// reads nothing; a value changed elsewhere later is not read again.
class MCPage : public QDialog
{
    Q_OBJECT

public:
    explicit MCPage(QWidget* parent);

protected:
    // Fills the page's controls from the settings; storing happens only on the user's changes.
    virtual void LoadConfig();
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    // A check box or choice narrower than its text (a wider font, a longer translation) gets its
    // text on more lines, broken between words, so that none is cut at the page's edge; a caption
    // on more lines gets their height.
    void FitOptionTexts();

    bool firstShow_ = true;
};
