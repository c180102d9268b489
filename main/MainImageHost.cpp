/*
 * Installs itself as the ImageViewerHost for its lifetime and forwards each request to the top
 * bar, the push notifier or a new download window. Without a top bar, a download reports failure
 * and a shared-files request does nothing.
 */
#include "main/MainImageHost.h"

#include "events/PushNotifier.h"
#include "feed/tab/MainFeedWidget.h"
#include "main/HeadWidget.h"
#include "transfer/FileDownloadDlg.h"
#include "transfer/FileDownloadInfo.h"

MainImageHost::MainImageHost()
{
    ImageViewerHost::Set(this);
}

MainImageHost::~MainImageHost()
{
    // The global host is cleared only while it still points here, so a host installed later stays
    // in place.
    if (ImageViewerHost::Get() == this)
        ImageViewerHost::Set(nullptr);
}

bool MainImageHost::DownloadFiles(QWidget* parent, quint64 team, quint64 room, bool open,
                                  const QVector<file_info>& files)
{
    HeadWidget* head = HeadWidget::GetInstance();
    if (!head)
        return false;
    file_download_info request;
    request.team = team;
    request.room = room;
    request.open = open;
    request.files = files;
    QString folder;
    // A cancelled or failed folder choice ends here, before any window is made.
    if (!head->SelectDownloadFolder(parent, request, &folder))
        return false;
    // The window has no parent and is deleted when it closes; closing the feed tab closes it too.
    auto* dialog = new FileDownloadDlg(nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (MainFeedWidget* feedTab = head->GetFeedTab())
        QObject::connect(feedTab, &MainFeedWidget::sig_close, dialog, &QWidget::close);
    dialog->SetDownloadInfo(request);
    // A refused path means the window was never shown, so it is deleted at once and the caller
    // gets false.
    if (!dialog->SetDownloadPath(folder)) {
        delete dialog;
        return false;
    }
    dialog->show();
    return true;
}

void MainImageHost::ShowTrayMessage(const QString& title, const QString& text)
{
    PushNotifier::GetInstance()->ShowTrayMessage(title, text);
}

void MainImageHost::ShowSharedFiles(quint64 team, quint64 feedGroup, quint64 room, const QString& fileId)
{
    if (HeadWidget* head = HeadWidget::GetInstance())
        head->ShowSharedFiles(team, feedGroup, room, fileId);
}
