#pragma once

#include "config/MCPage.h"

#include <QtCore/QVector>
#include <QtGui/QPixmap>

class QButtonGroup;
class QComboBox;
class QLabel;
class QSkinCheckButton;
class QSkinRadioButton;
class QSpacerItem;
class QVBoxLayout;

// The "General" page: automatic login and start with the system, window layout, the tray icon's
// double click, the side of the feed-group list, the quick window, the automatic lock, the
// language and the text size. Every control stores its setting the moment the user changes it;
// setting a control from code stores nothing.
class MCPageGeneral : public MCPage
{
    Q_OBJECT

public:
    explicit MCPageGeneral(QWidget* parent);

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void LoadConfig() override;

public slots:
    void OnAutoRunOnWinStartCheckClicked();
    void OnAutoLoginOnStartCheckClicked(bool checked = false);
    void OnSaveLastLayoutCheckClicked();
    void OnTrayAllCheck();
    void OnTrayMainCheck();
    void OnTrayChangeViewCheck();
    void OnEnableQuickMain();
    void OnGroupListLeft();
    void OnGroupListRight();
    void OnAutoLockComboIndexChanged(int index);
    void OnLanguageComboIndexChanged(int index);
    void OnTextScaleComboIndexChanged(int index);
    void OnHiddenAction();
    void OnLanguageChanged();

private:
    void BuildForm();
    void SetTexts();
    void LayOutTrayChoices();
    void FillCombos();
    bool PaintComboBox(QObject* watched, QEvent* event);

    QPixmap arrowPixmap_;
    QLabel* autoLabel_ = nullptr;
    QSkinCheckButton* autoLoginCheck_ = nullptr;
    QSkinCheckButton* autoRunCheck_ = nullptr;
    QSpacerItem* startupGap_ = nullptr;
    QVector<QSpacerItem*> rowGaps_;
    QLabel* layoutLabel_ = nullptr;
    QSkinCheckButton* layoutMaintainCheck_ = nullptr;
    QLabel* trayLabel_ = nullptr;
    QVBoxLayout* trayChoices_ = nullptr;
    QSkinRadioButton* trayAllCheck_ = nullptr;
    QSkinRadioButton* trayMainCheck_ = nullptr;
    QSkinRadioButton* trayChangeViewCheck_ = nullptr;
    QButtonGroup* buttonGroupTray_ = nullptr;
    QLabel* groupListSplitLabel_ = nullptr;
    QSkinRadioButton* groupListLeftButton_ = nullptr;
    QSkinRadioButton* groupListRightButton_ = nullptr;
    QButtonGroup* buttonGroupGroupList_ = nullptr;
    QLabel* quickMainLabel_ = nullptr;
    QSkinCheckButton* quickMainCheck_ = nullptr;
    QLabel* autoLockLabel_ = nullptr;
    QLabel* autoLockText_ = nullptr;
    QComboBox* autoLockTimeCombo_ = nullptr;
    QLabel* languageLabel_ = nullptr;
    QComboBox* languageCombo_ = nullptr;
    QLabel* textScaleLabel_ = nullptr;
    QComboBox* textScaleCombo_ = nullptr;
};
