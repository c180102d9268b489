#pragma once

#include "config/MCPage.h"

#include <QtGui/QPixmap>

#include <memory>

class Holvikapi;
class QButtonGroup;
class QComboBox;
class QLabel;
class QSkinCheckButton;
class QSkinRadioButton;
struct put_user_alert_Ret;

// The "Notifications" page: the idle minutes after which notifications go to the mobile devices,
// the notice on that switch, the message sound, how popups move in, whether feed, message and
// note popups show their text, and the account's note alert, which the service keeps. The page
// reads its settings when it is built; every change applies at once. The note alert has one
// request at a time: its box is disabled until the answer, and a failure puts it back.
class MCPageNotice : public MCPage
{
    Q_OBJECT

public:
    explicit MCPageNotice(QWidget* parent);
    ~MCPageNotice() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void LoadConfig() override;

public slots:
    void OnMsgSoundOnCheckClicked();
    void OnNotifyPCStatusCheckClicked();
    void OnSystemIdleComboIndexChanged(int index);
    void OnAnimation1();
    void OnAnimation2();
    void OnShowFeedCheck();
    void OnShowChattingCheck();
    void OnUseNoteCheck();
    void OnShowNoteCheck();
    void OnLanguageChanged();

private:
    void BuildForm();
    void SetTexts();
    void LoadSettings();
    void OnPutUserAlert(const put_user_alert_Ret& result);
    // The note alert change failed: the box and "View" go back, and the user is told.
    void RevertNoteAlert();

    QPixmap arrowPixmap_;
    std::unique_ptr<Holvikapi> api_;

    QLabel* alertLabel_ = nullptr;
    QLabel* alertMobileLabel_ = nullptr;
    QComboBox* alertSystemIdleCombo_ = nullptr;
    QSkinCheckButton* notiPCStatusCheck_ = nullptr;
    QLabel* soundLabel_ = nullptr;
    QSkinCheckButton* soundMsgCheck_ = nullptr;
    QLabel* pushWidgetLabel_ = nullptr;
    QLabel* animationLabel_ = nullptr;
    QSkinRadioButton* animation1Button_ = nullptr;
    QSkinRadioButton* animation2Button_ = nullptr;
    QButtonGroup* animationButtonGroup_ = nullptr;
    QLabel* showFeedLabel_ = nullptr;
    QSkinCheckButton* showFeedCheck_ = nullptr;
    QLabel* showChattingLabel_ = nullptr;
    QSkinCheckButton* showChattingCheck_ = nullptr;
    QLabel* showNoteLabel_ = nullptr;
    QSkinCheckButton* useNoteCheck_ = nullptr;
    QSkinCheckButton* showNoteCheck_ = nullptr;
};
