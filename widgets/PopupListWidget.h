#pragma once

#include <QtWidgets/QDialog>

class QListWidget;
class QListWidgetItem;

// A frameless popup with a list of choices. A click on an enabled row reports the row and closes
// the popup; activating another window closes it without a choice. The owner fills listWidget_.
class PopupListWidget : public QDialog
{
    Q_OBJECT

public:
    explicit PopupListWidget(QWidget* parent = nullptr);

    void SetItemDisabled(int row, bool disabled);

    QListWidget* listWidget_ = nullptr;

signals:
    void sig_itemClicked(int index);

public slots:
    void OnItemClicked(QListWidgetItem* item);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
};
