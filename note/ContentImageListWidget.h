#pragma once

#include <QtWidgets/QListWidget>

class ContentImageListItemDelegate;
struct file_info;

// The images and videos of a note in the note viewer: one column of square cells, each the
// file's thumbnail from the pixmap pool centred on grey (a placeholder for a deleted file, a play
// mark over a video). It fetches nothing: the viewer loads the thumbnails of the rows whose empty
// row widget is visible and repaints.
class ContentImageListWidget : public QListWidget
{
    Q_OBJECT

public:
    explicit ContentImageListWidget(QWidget* parent = nullptr);
    ~ContentImageListWidget() override;

    // Appends a row for an image (type 2) or video (type 3) with its empty row widget.
    void AddImageItem(const file_info& info);
    // The height that shows every row without scrolling.
    int GetListHeight() const;

    int itemSize_;

private:
    ContentImageListItemDelegate* delegate_ = nullptr;
};
