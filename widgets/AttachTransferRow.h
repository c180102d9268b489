#pragma once

#include <QtWidgets/QWidget>

class QProgressBar;

// The upload row that a composer puts on an attachment entry while it sends the entry's file
// (its item widget in the attachment list, chat/ImageAttachList). The list moves the row's bar
// and reads and writes its cancel flag; the composer's row class builds the rest.
//
// A row given to the library as the context of the list's upload progress callback is passed as
// this type: static_cast<AttachTransferRow*>(row).
class AttachTransferRow : public QWidget
{
    Q_OBJECT

public:
    explicit AttachTransferRow(QWidget* parent = nullptr);
    ~AttachTransferRow() override;

    virtual QProgressBar* GetProgressBar() const = 0;
    // True: the next progress report of the row's transfer answers "cancel". False when made.
    virtual bool IsCancel() const = 0;
    virtual void SetCancel(bool cancel) = 0;
};
