#pragma once

#include "storage/StorageListViewBase.h"

class AttachFileListHeaderView;

// The list of the attached-files manager: a loading picture (state 0), an empty picture with
// "No results were found." (1), or the rows (any other state), painted by
// AttachFileListItemDelegate from the roles of AttachFileModel.
class AttachFileListView : public StorageListViewBase
{
    Q_OBJECT

public:
    explicit AttachFileListView(QWidget* parent = nullptr);

    void SetHeaderView(AttachFileListHeaderView* header);
    AttachFileListHeaderView* GetHeaderView() const { return header_; }
    void SetKeyword(const QString& keyword) { keyword_ = keyword; }
    QString GetKeyword() const { return keyword_; }
    QString CurrentKeyword() const override { return keyword_; }
    void SetDisplayState(int state) { displayState_ = state; }
    int DisplayState() const { return displayState_; }
    // The rows the model holds; `count` is left alone without a model.
    void GetFileCount(qint64& count) const;
    // From one row above the row at the probe point to the rows on screen below it; nothing is
    // written when no row lies at the probe point.
    void GetVisibleRange(int& first, int& count) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    int displayState_ = 0;
    AttachFileListHeaderView* header_ = nullptr;
    QString keyword_;
};
