#pragma once

// The upload row that a composer puts over an attachment while that file is sent: a translucent
// grey veil with a thin progress line across it. The attachment list's progress function moves
// the bar (its range is fixed at 0 to 1000) and hands the cancel flag back to the upload; the row
// itself only lays out and paints.
//
// Type 1 (both composers) spans the bar across the row between 5-pixel margins; types 2 and 3 keep
// a 45-pixel bar 30 pixels from the right margin. The filled part is the value times the bar's
// width over the maximum; a maximum of 0 or less paints only the track.

#include "widgets/AttachTransferRow.h"

class QHBoxLayout;
class QSpacerItem;

class AttachFilesTransferWidget : public AttachTransferRow
{
    Q_OBJECT

public:
    explicit AttachFilesTransferWidget(QWidget* parent = nullptr);
    ~AttachFilesTransferWidget() override;

    void SetType(int type);
    int GetType() const { return type_; }

    QProgressBar* GetProgressBar() const override { return transferProgress_; }
    bool IsCancel() const override { return cancel_; }
    void SetCancel(bool cancel) override { cancel_ = cancel; }

    // The filled width of a bar `width` pixels wide at `value` of `maximum`.
    static int FilledWidth(qint64 value, qint64 maximum, int width);

    QProgressBar* transferProgress_ = nullptr;
    // True: the next progress report of the row's upload answers "stop".
    bool cancel_ = false;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int type_ = 0;
    QHBoxLayout* layout_ = nullptr;
    QSpacerItem* leading_ = nullptr;
    QSpacerItem* trailing_ = nullptr;
};
