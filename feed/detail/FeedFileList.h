#pragma once

// The attached files of a post, a reply, a note or the reply input. A row shows a check box, the
// file-type icon, the name, the size or the upload percentage and up to three small buttons
// (download, save to the cloud, remove); an optional header row offers "Select All" and the
// buttons "Save to pc" and "Save to cloud" for the ticked rows. A click on a name opens the file,
// the context menu offers "Open", "Save to pc" and "Save to cloud". Downloads go through the
// host's folder choice and the download dialog; saving to the cloud is the owner's business
// (sig_saveCloudFils). Each owner sets its options before adding rows. GUI thread only.

#include "api/FileRecords.h"
#include "transfer/FileDownloadInfo.h"

#include <QtCore/QModelIndex>
#include <QtCore/QPoint>
#include <QtCore/QStringList>
#include <QtCore/QVector>
#include <QtWidgets/QListWidget>

class FeedFileListItem;
class FeedFileListItemDelegate;
class FeedHost;
class QAction;

class FeedFileList : public QListWidget
{
    Q_OBJECT

public:
    // Two accepted clicks of one list are at least this far apart.
    static constexpr qint64 kClickGuardMs = 1000;

    explicit FeedFileList(QWidget* parent = nullptr);

    // Options, set before rows are added (the header option counts at the first row).
    void SetCheckBoxVisible(bool visible) { checkBoxVisible_ = visible; }
    void SetHeaderVisible(bool visible) { headerVisible_ = visible; }
    void SetDownloadEnabled(bool enabled) { downloadEnabled_ = enabled; }
    void SetOpenOnClick(bool open) { downloadEnabled_ = open; }
    void SetRemoveButtonVisible(bool visible) { removeButtonVisible_ = visible; }
    void SetDownloadButtonVisible(bool visible) { downloadButtonVisible_ = visible; }
    void SetCloudButtonVisible(bool visible) { cloudButtonVisible_ = visible; }
    void SetSaveCloudButtonVisible(bool visible) { cloudButtonVisible_ = visible; }
    bool IsCheckBoxVisible() const { return checkBoxVisible_; }
    bool IsHeaderVisible() const { return headerVisible_; }
    bool IsRemoveButtonVisible() const { return removeButtonVisible_; }
    bool IsDownloadButtonVisible() const { return downloadButtonVisible_; }
    bool IsCloudButtonVisible() const { return cloudButtonVisible_; }
    bool IsSaveCloudButtonVisible() const { return cloudButtonVisible_; }

    // The folder choice and analytics; the feed tab's close (ConnectFeedTabClose) ends dialogs.
    void SetHost(FeedHost* host) { host_ = host; }
    void SetTeamIndex(quint64 team) { team_ = team; }
    void SetTeam(quint64 team) { team_ = team; }
    void SetFeedGroup(quint64 feedGroup) { feedGroup_ = feedGroup; }
    quint64 GetTeam() const { return team_; }
    quint64 GetFeedGroup() const { return feedGroup_; }
    // Occurrences of the text are marked in the names.
    void SetHighlightText(const QString& text);
    void SetKeyword(const QString& keyword) { SetHighlightText(keyword); }
    QString GetHighlightText() const { return highlightText_; }

    // Appends a row (after the header row when the list was empty and shows one); a local path
    // makes it a pending upload.
    void AddFile(const file_info& file, const QString& localPath = QString());
    void Clear() { clear(); }
    // The header row's check box is disabled (no file of the list can be ticked).
    void DisableHeaderCheck(bool disabled = true);
    bool IsHeaderCheckDisabled() const;
    // The files of the file rows, in row order.
    QVector<file_info> Files() const;
    FeedFileListItem* Item(int row) const;
    FeedFileListItem* HeaderItem() const;
    // 35 for the header row, 50 per file row, 5 less for a single row without header; 0 without
    // rows. Scaled for the screen.
    int GetListHeight() const;
    // The server ids of the file rows, in row order; rows without id are left out.
    QStringList GetFileIds() const;
    // The first file row that still waits for its upload, or null.
    FeedFileListItem* NextPendingUpload() const;
    // The sizes of the rows NextPendingUpload would take, in row order, and their sum.
    qint64 GetLocalFileSizes(QVector<qint64>& sizes) const;
    bool HasCheckedFile() const;
    bool IsOnCheckBox(const QPoint& point) const;

    // Actions.
    void SaveCheckedToPc();
    void SaveCheckedToCloud();
    void SaveFile(const QModelIndex& index, bool open);
    void SaveFileToCloud(const QModelIndex& index);
    // sig_ItemUploadCancel first; then a row at 0 or 100 % goes (sig_ItemRemoved follows), a row
    // in the middle of its upload goes back to 0 %.
    // Unless a receiver of sig_ItemUploadCancel answered with KeepRemovedRow (the user declined to
    // stop the running upload): then the row stays as it is.
    void RemoveOrCancel(const QModelIndex& index);
    void KeepRemovedRow() { keepRemovedRow_ = true; }
    void RemoveRow(int row) { RemoveOrCancel(model()->index(row, 0)); }
    void ResetProgress(const QModelIndex& index);
    void DownloadFiles(file_download_info request);

signals:
    void sig_Clicked(QPoint pt);
    // The files the user chose to keep in the cloud; the vector lives only during the emission.
    void sig_saveCloudFils(QVector<file_info>& files);
    void sig_ItemUploadCancel(QModelIndex index);
    void sig_ItemRemoved();

public slots:
    void OnClicked(QPoint pt);
    void OnButtonSaveToPc();
    void OnButtonSaveToCloud();
    void OnOpenFile();
    void OnShowContextMenu(const QPoint& pt);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QVector<file_info> CheckedFiles() const;
    bool NoticeNothingTicked();

    FeedHost* host_ = nullptr;
    FeedFileListItemDelegate* delegate_ = nullptr;
    quint64 team_ = 0;
    quint64 feedGroup_ = 0;
    QPoint leftPressPos_;
    bool checkBoxVisible_ = false;
    bool headerVisible_ = false;
    bool downloadEnabled_ = true;
    bool downloadButtonVisible_ = false;
    bool cloudButtonVisible_ = false;
    bool removeButtonVisible_ = false;
    QString highlightText_;
    QAction* saveToPcAction_ = nullptr;
    QAction* saveToCloudAction_ = nullptr;
    QAction* openAction_ = nullptr;
    QListWidgetItem* contextItem_ = nullptr;
    // The last accepted click (per list) and the operations running (a modal box may run the
    // event loop inside one).
    qint64 lastClickMs_ = -kClickGuardMs - 1;
    bool saving_ = false;
    bool savingCloud_ = false;
    bool removing_ = false;
    bool keepRemovedRow_ = false;
};
