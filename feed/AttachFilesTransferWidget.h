#pragma once

// The upload progress row that the composers put on an attachment entry while its file is sent:
// a progress bar and a cancel flag. This small stand-in has the bar and the flag and records
// the flag's changes until the real row replaces it.

#include "app/CallRecorder.h"
#include "widgets/AttachTransferRow.h"

class AttachFilesTransferWidget : public AttachTransferRow
{
    Q_OBJECT

public:
    explicit AttachFilesTransferWidget(QWidget* parent = nullptr);
    ~AttachFilesTransferWidget() override;

    QProgressBar* GetProgressBar() const override { return progressBar_; }
    bool IsCancel() const override { return cancel_; }
    void SetCancel(bool cancel) override;

    QStringList RecordedCalls() const { return recorder_.Calls(); }

private:
    QProgressBar* progressBar_ = nullptr;
    bool cancel_ = false;
    CallRecorder recorder_{"AttachFilesTransferWidget"};
};
