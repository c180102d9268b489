#pragma once

// The viewer of one profile picture. This small stand-in records what it is asked and shows an
// empty window until the real viewer replaces it.

#include "api/FileRecords.h"
#include "app/CallRecorder.h"

#include <QtGui/QPixmap>
#include <QtWidgets/QDialog>

class ProfileImageViewer : public QDialog
{
    Q_OBJECT

public:
    explicit ProfileImageViewer(QWidget* parent = nullptr);
    ~ProfileImageViewer() override;

    void ShowPixmap(const file_info& file, const QPixmap& pixmap);

    // E.g. "ShowPixmap:Mina Park,120x120".
    QStringList RecordedCalls() const { return recorder_.Calls(); }
    QPixmap Pixmap() const { return pixmap_; }

private:
    CallRecorder recorder_{"ProfileImageViewer"};
    QPixmap pixmap_;
};
