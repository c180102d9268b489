#pragma once

#include <QtCore/QPoint>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVector>
#include <QtGui/QPixmap>
#include <QtWidgets/QListWidget>

class ImageAttachListItem;
class ImageAttachListItemDelegate;
class QMouseEvent;
class QPaintEvent;
class QResizeEvent;
struct file_info;

// The strip of attachments under the body of a post or note being written: one tile per local
// file or file of the service, each with a close button that removes it. It refuses a file it
// already holds (one notice per batch), opens the file dialog of the composer's attach button,
// reports the height it needs, and while the composer uploads hides the close buttons and hands
// each tile's cancel answer to the upload.
//
// Composers: add entries; resize on sig_NeedToAdjust with GetContentHeight; before an upload set
// uploading_, call SetRemoveEnabled(false), put an AttachTransferRow on each local entry
// (setItemWidget) and pass it as the progress context of Holvikapi::post_files with
// OnUploadProgress; afterwards, or when the user cancels, clear uploading_ and call
// SetRemoveEnabled(true).
class ImageAttachList : public QListWidget
{
    Q_OBJECT

public:
    explicit ImageAttachList(QWidget* parent = nullptr);
    ~ImageAttachList() override;

    // False for an empty vector (nothing emitted); otherwise adds what is new, shows one notice
    // for the duplicates, emits sig_NeedToAdjust and returns true.
    bool AddServerFiles(const QVector<file_info>& files);
    void AddServerFile(const file_info& file, const QPixmap& thumbnail, bool& duplicate);
    // One notice for the duplicates; emits nothing.
    void AddLocalFiles(const QStringList& paths);
    void AddLocalFile(const QString& path, bool& duplicate);
    // The file dialog; true when files were chosen (then sig_NeedToAdjust was emitted).
    bool SelectFiles();
    void RemoveServerFiles();
    int GetServerFileCount() const;
    int GetLocalFileCount() const;
    // The entries of a known kind, in list order.
    QVector<ImageAttachListItem*> GetItems() const;
    // The height that shows every entry at the current width; 0 for an empty list.
    int GetContentHeight();
    // Writes the flag into the cancel flag of every entry's upload row.
    void SetRemoveEnabled(bool enabled);

    // The progress callback of the composers' uploads; the context is the entry's row as an
    // AttachTransferRow. The bar runs from 0 to 1000 whatever the sizes.
    static void OnUploadProgress(void* context, QString filePath, qint64 sent, qint64 total, bool& cancel);

    // Set by the owner while its upload runs: no close buttons, clicks remove nothing.
    bool uploading_ = false;

signals:
    // A mouse button was released where it was pressed.
    void sig_Clicked(QPoint position);
    // Content or size changed: the owner recomputes the height with GetContentHeight.
    void sig_NeedToAdjust();
    // Emitted and connected by the owners.
    void sig_Show();

public slots:
    void OnClicked(QPoint position);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    ImageAttachListItem* Entry(int row) const;
    void AppendEntry(ImageAttachListItem* entry, const QString& toolTip);
    // Decodes the tile of a pending local image on a worker; the entry takes it on the GUI thread
    // if it is still in the list then.
    void StartTileDecode(ImageAttachListItem* entry, const QString& path);
    void OnTileDecoded(ImageAttachListItem* entry, const QString& path, const QImage& picture);
    void ShowDuplicateNotice();

    QPoint pressPosition_;
    ImageAttachListItemDelegate* delegate_ = nullptr;
};
