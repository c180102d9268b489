#pragma once

#include "api/EventRecords.h"

#include <QtWidgets/QWidget>

// The notification panel. This recording placeholder takes the calls the event channel and the
// main window make until the real panel replaces it.
class NotifyWidget : public QWidget
{
    Q_OBJECT

public:
    explicit NotifyWidget(QWidget* parent = nullptr);

    void Refresh();
    void ForceClose();

public slots:
    void OnEventNotify(const get_events_Ret::Event* e);

signals:
    void sig_updateNews(int count);
};
