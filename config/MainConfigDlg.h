#pragma once

#include <QtCore/QMap>
#include <QtWidgets/QDialog>

class FGConfigTabButton;
class QAbstractButton;
class QButtonGroup;
class QWidget;

// The preferences window ("Settings"): a row of five tabs over the page area, one page per tab,
// all built with the window; a page reads its settings at its first show. There is no OK or Apply:
// each page stores a change the moment it is made. Fixed size; Esc closes it.
class MainConfigDlg : public QDialog
{
    Q_OBJECT

public:
    explicit MainConfigDlg(QWidget* parent = nullptr);

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void OnTabButtonClicked(QAbstractButton* button);
    void OnLanguageChanged();

private:
    void SetTexts();

    QMap<QAbstractButton*, QWidget*> pageMap_;
    QWidget* currentPage_ = nullptr;
    QWidget* buttonWidget_ = nullptr;
    QWidget* pageWidget_ = nullptr;
    QButtonGroup* buttonGroup_ = nullptr;
    FGConfigTabButton* selButtons_[5] = {};
};
