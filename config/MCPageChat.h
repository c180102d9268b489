#pragma once

#include "config/MCPage.h"

#include <QtCore/QPointer>

class QLabel;
class QSkinCheckButton;
class QTimer;
class QWidget;
class UserConfig;

// The "Messages" page: quick chat, the rooms the user has left, what the colleague tree shows, the
// favourites tree and opening a chat straight from the colleague search. A click stores its option
// at once and tells the window it changes.
//
// Turning favourites off first sends the favourites being edited to the server, without waiting in
// a nested event loop: the box is disabled, and the option is stored on the save's answer or after
// FavoritesWaitMs, whichever comes first. Nothing is stored when the page or the signed-in user's
// settings are gone by then.
class MCPageChat : public MCPage
{
    Q_OBJECT

public:
    explicit MCPageChat(QWidget* parent);

    static int FavoritesWaitMs();
    // Test seam: the wait for the favourites' save (3000 ms).
    static void SetFavoritesWaitMsForTest(int ms);

protected:
    void LoadConfig() override;

public slots:
    void OnSaveEnableQuickChat();
    void OnSaveShowExitRoom();
    void OnShowDutyCheck();
    void OnShowRankCheck();
    void OnShowStatusMsgCheck();
    void OnShowUserFavoritesCheck();
    void OnOrgSuggestChattingCheck();
    void OnLanguageChanged();

private:
    void BuildForm();
    void SetTexts();
    void FinishUserFavorites();

    QWidget* widget_2_ = nullptr;
    QLabel* chattQuickLabel_ = nullptr;
    QSkinCheckButton* chattQuickCheck_ = nullptr;
    QLabel* roomShowExitLabel_ = nullptr;
    QSkinCheckButton* roomShowExitCheck_ = nullptr;
    QLabel* departmentTreeLabel_ = nullptr;
    QSkinCheckButton* showDutyCheck_ = nullptr;
    QSkinCheckButton* showRankCheck_ = nullptr;
    QSkinCheckButton* showStatusMsgCheck_ = nullptr;
    QSkinCheckButton* showUserFavoritesCheck_ = nullptr;
    QSkinCheckButton* orgSuggestChatting_ = nullptr;

    // The favourites' save being waited for: the settings it belongs to and the wait's timer.
    QPointer<UserConfig> favoritesConfig_;
    QTimer* favoritesTimer_ = nullptr;
    QMetaObject::Connection favoritesAnswer_;
};
