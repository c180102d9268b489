#pragma once

#include "feed/groupsettings/FGConfigPage.h"

class QSkinButton;
struct delete_feedgroup_user_prepare_Ret;
struct delete_feedgroup_user_Ret;

// The leave page (everybody): an explanation and one button. Leaving asks first, then asks the
// service what it would mean (administrator, last administrator, last member), asks what fits and
// removes the signed-in user; the notification panel reloads, the dialog ends and the feed tab
// drops the group. One exchange at a time.
class FGConfigQuitPage : public FGConfigPage
{
    Q_OBJECT

public:
    FGConfigQuitPage(const feedgroup_info* group, QWidget* parent);

    QSkinButton* QuitButton() const { return quitButton_; }

public slots:
    void OnQuitButtonClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PaintNoticeWidget();
    void OnPrepared(const delete_feedgroup_user_prepare_Ret& ret);
    void OnLeft(const delete_feedgroup_user_Ret& ret);
    void SendLeave();

    QWidget* w1_ = nullptr;
    QSkinButton* quitButton_ = nullptr;
};
