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

private:
    bool firstShow_ = true;
};
