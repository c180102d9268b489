#pragma once

// The file list of the shared-files window, in list mode (one row per file under the separate
// header) or icon mode (190-pixel tiles). Instead of rows it paints "Select a Feedgroup or
// Chatting room." (load state 0), a loading picture (1), the empty picture with a notice (2) or
// with "unknown error." (4).
// It sizes the window's page requests (two screens of items, at most the limit, ending on a full
// icon row) and gives the rows on screen for the thumbnails.
//
// Of the model it reads the rows (StorageFileRoles::FileRole and the four columns) and the
// properties named in storage/StorageFileRoles.h.

#include "storage/StorageListViewBase.h"

class StorageFileListHeaderView;

class StorageFileListView : public StorageListViewBase
{
    Q_OBJECT

public:
    explicit StorageFileListView(QWidget* parent = nullptr);

    // 0 list mode, 1 icon mode; keeps the item at the probe point at the top; always emits
    // sig_OnViewModeChanged.
    virtual void SetViewMode(int mode);
    int GetColumnCount() const { return ItemsPerRow(); }
    // Offset and count of the next page; a count of 0 or less asks for nothing.
    void GetPageRequest(int limit, qint64& offset, int& count) const;
    // What is still missing up to the end of the visible range.
    void GetVisibleRequest(int limit, qint64& offset, int& count) const;
    // From one row of items above the probe point to the rows below the viewport's bottom; nothing
    // is written without an item at the probe point.
    void GetVisibleRange(int& first, int& count) const;

    void SetHeaderView(StorageFileListHeaderView* header);
    StorageFileListHeaderView* GetHeaderView() const { return header_; }
    QString GetSearchKeyword() const { return searchKeyword_; }
    QString CurrentKeyword() const override { return searchKeyword_; }

    // 0 idle, 1 loading, 2 empty, 3 rows, 4 the listing failed; the window sets it and repaints.
    int loadState_ = 0;
    // Not empty while the list shows search results; highlighted in names.
    QString searchKeyword_;

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    // Offset and loaded count; false when everything is loaded.
    bool PageStart(qint64& offset, int& count) const;
    qint64 ModelNumber(const char* name) const;

    StorageFileListHeaderView* header_ = nullptr;
};
