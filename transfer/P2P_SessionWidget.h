#pragma once

#include "events/TransferEventReceiver.h"

#include <QtWidgets/QWidget>

// The hidden widget of the file transfers. This recording placeholder takes the relay events
// until the real transfer widget replaces it.
class P2P_SessionWidget : public QWidget, public TransferEventReceiver
{
    Q_OBJECT

public:
    static P2P_SessionWidget* GetInstance();
    ~P2P_SessionWidget() override;

public slots:
    void OnEventInfoP2P(const get_events_Ret::Event_Etc* se) override;

private:
    P2P_SessionWidget();
};
