#pragma once

#include "api/FeedGroupRecords.h"

#include <QtCore/QMap>
#include <QtCore/QPointer>
#include <QtGui/QPixmap>
#include <QtWidgets/QDialog>

class FeedHost;
class FGConfigTabButton;
class QAbstractButton;
class QButtonGroup;

// The settings window of one feed group: a blue header (name, team badge, member count), a row of
// tabs and below them one settings page at a time. An administrator (membertype 2) gets the pages
// for notifications, leaving, name and cover, automatic invitation (where the edition offers it),
// permissions, administrators and removing members; everybody else notifications and leaving.
// The dialog holds the group record the pages point to and sends nothing itself; each page makes
// its own requests and ends the dialog when it is done. The top bar's services reach the pages
// through the host the group page passes on (none in a bare dialog: the pages then reach nothing).
class FGConfigDlg : public QDialog
{
    Q_OBJECT

public:
    FGConfigDlg(const feedgroup_info& info, QWidget* parent = nullptr, FeedHost* host = nullptr);

    const feedgroup_info& Group() const { return info_; }
    FeedHost* Host() const { return host_; }
    // The page behind a tab ("alarmButton_", "quitButton_", ...); null for a tab without one.
    QWidget* PageOf(const QString& tabName) const;
    QWidget* CurrentPage() const { return currentPage_; }

signals:
    // The group's name or cover changed: the group page reloads the group.
    void sig_GroupChanged();

public slots:
    void OnTabButtonClicked(QAbstractButton* button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildForm();
    void AddPage(QAbstractButton* button, QWidget* page);
    void FitMemberTabs();
    void FitTabs();
    void PaintHeader();
    void PaintTabBar();

    feedgroup_info info_;
    FeedHost* host_;
    QMap<QAbstractButton*, QWidget*> pages_;
    QPointer<QWidget> currentPage_;
    QPixmap teamLabelPixmap_;

    QWidget* groupInfoWidget_ = nullptr;
    QWidget* buttonWidget_ = nullptr;
    QWidget* pageWidget_ = nullptr;
    QButtonGroup* buttonGroup_ = nullptr;
    FGConfigTabButton* alarmButton_ = nullptr;
    FGConfigTabButton* quitButton_ = nullptr;
    FGConfigTabButton* nameCoverButton_ = nullptr;
    FGConfigTabButton* autoJoinButton_ = nullptr;
    FGConfigTabButton* permissionButton_ = nullptr;
    FGConfigTabButton* managerButton_ = nullptr;
    FGConfigTabButton* banishButton_ = nullptr;
};
