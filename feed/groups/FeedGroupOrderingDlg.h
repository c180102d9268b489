#pragma once

#include "api/FeedGroupRecords.h"

#include <QtCore/QVector>
#include <QtWidgets/QDialog>

#include <memory>

class FeedGroupOrderingList;
class Holvikapi;
class QPushButton;
class QVBoxLayout;

// The dialog that puts the favourite feed groups in order: the favourites one row each, moved by
// dragging; "Save" sends the order (PUT /feedgroups/star). Once the service took it the dialog
// reports sig_OrderSaved (the top bar reloads the favourites) and closes; on any failure it says
// so and stays open with the user's order, so "Save" can be pressed again.
class FeedGroupOrderingDlg : public QDialog
{
    Q_OBJECT

public:
    explicit FeedGroupOrderingDlg(QWidget* parent = nullptr);
    ~FeedGroupOrderingDlg() override;

    void SetFeedGroups(const QVector<feedgroups_info>& groups);
    FeedGroupOrderingList* GetList() const { return groupListWidget_; }

signals:
    void sig_OrderSaved();

public slots:
    void OnSaveButtonClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void OnStarOrderSaved(const put_feedgroups_star_Ret& ret);
    void ShowFailure();

    std::unique_ptr<Holvikapi> api_;
    QVBoxLayout* verticalLayout = nullptr;
    FeedGroupOrderingList* groupListWidget_ = nullptr;
    QPushButton* saveButton_ = nullptr;
};
