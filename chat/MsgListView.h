#pragma once

// PLACEHOLDER until the chat message list view is built: a list that owns its message model and
// row delegate and holds what the delegate reads of it (the thumbnails of picture messages, the
// text selection, the space under the last row, the owning chat window), recording the calls it
// gets. Scrolling, mouse handling, picture loading and the menu come with the real view.

#include "app/CallRecorder.h"

#include <QtCore/QMap>
#include <QtCore/QStringList>
#include <QtGui/QPixmap>
#include <QtWidgets/QListView>

class ChattingDlg;
class MsgListItemDelegate;
class MsgListModel;
struct file_info;

class MsgListView : public QListView
{
    Q_OBJECT

public:
    explicit MsgListView(QWidget* parent = nullptr);
    ~MsgListView() override;

    MsgListModel* GetModel() const { return model_; }
    MsgListItemDelegate* GetDelegate() const { return delegate_; }

    // Extra height under the last row (the chat window's bottom button bar while it shows).
    void SetBottomSpace(int space);
    void SetHighlightText(const QString& text);

    // Thumbnails of picture messages by file id; the 31st evicts the first one cached.
    void CachePixmap(const QString& key, const QPixmap& pixmap);
    bool HasPixmap(const QString& key) const;
    // What a picture message shows: the cached thumbnail, a light grey stand-in of the
    // thumbnail's size while it loads, or the missing-picture image for deleted or expired files.
    QPixmap GetPixmap(const file_info& file) const;

    // E.g. "SetBottomSpace:40", "SetHighlightText:word", "CachePixmap:F1".
    QStringList RecordedCalls() const { return recorder_.Calls(); }

    // The text selection inside one row's message document; -1 when none.
    QModelIndex textSelIndex_;
    int textSelStart_ = -1;
    int textSelEnd_ = -1;
    int bottomSpace_ = 0;
    // Set by the chat window that owns the list; null in the search read view.
    ChattingDlg* chatWindow_ = nullptr;
    bool readViewMode_ = false;

private:
    static const int kMaxCachedPixmaps = 30;

    MsgListModel* model_;
    MsgListItemDelegate* delegate_;
    QMap<QString, QPixmap> pixmapCache_;
    QStringList pixmapOrder_;
    QPixmap emptyPixmap_;
    CallRecorder recorder_{"MsgListView"};
};
