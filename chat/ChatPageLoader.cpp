/*
 * The loader builds the room timeline, shows its model in the view and hands it two callbacks: one
 * prepares each page of messages before it goes in, the other keeps the rows on screen in place.
 * PreparePage takes thumbnails already held in the pixmap pool, and for edition type 3 splits
 * file-link messages into spare fields. KeepPlace records an anchor message and its offset before
 * a change and returns a closure that scrolls it back afterward. StartUploadPreview decodes on the
 * thread pool and posts the result back to the GUI thread.
 */
#include "chat/ChatPageLoader.h"

#include "app/EditionConfig.h"
#include "app/TextPatterns.h"
#include "chat/MsgListItemDelegate.h"
#include "chat/MsgListView.h"
#include "image/PixPool.h"
#include "rooms/MsgListModel.h"
#include "rooms/RoomStore.h"
#include "rooms/RoomTimeline.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QRegExp>
#include <QtCore/QRunnable>
#include <QtCore/QThreadPool>
#include <QtGui/QImageReader>
#include <QtWidgets/QScrollBar>

namespace {

// The thumbnail size is part of the pool key, so it must match the size the thumbnails were stored
// under.
const int kPageThumbSize = 500;

// The document-store link card of an edition of type 3: text line, download link, "[name]", open
// link (the shared pattern, over the whole message).
bool IsFileLinkMessage(const QString& text)
{
    // exactMatch needs the whole text to match, not just a part of it.
    return QRegExp(REGEXP_VORN_FILE_LINK, Qt::CaseInsensitive, QRegExp::RegExp).exactMatch(text);
}

}  // namespace

ChatPageLoader::ChatPageLoader(Holvikapi* api, MsgListView* view, quint64 team, QObject* parent)
    : QObject(parent),
      view_(view),
      timeline_(new RoomTimeline(api, this))
{
    // Room 0 stands until Timeline is called with an actual room.
    timeline_->SetRoom(team, 0);
    view_->SetModel(timeline_->Model());
    timeline_->SetPagePreparer([this](QVector<msg_info>& msgs) { PreparePage(msgs); });
    timeline_->SetPlaceKeeper([this] { return KeepPlace(); });
    connect(timeline_, &RoomTimeline::sig_PictureRowInserted, view_, &MsgListView::RefreshImageViewer);
    // Sets the batch size to the row count, at least 1, since an empty model has 0 rows.
    connect(timeline_->Model(), &QAbstractItemModel::rowsInserted, view_,
            [this] { view_->setBatchSize(qMax(1, Model()->rowCount())); });
}

ChatPageLoader::~ChatPageLoader() = default;

MsgListModel* ChatPageLoader::Model() const
{
    return timeline_->Model();
}

int ChatPageLoader::AddNoticeAtEnd(const QString& text)
{
    // Inserting at the row count puts the notice after every existing row.
    return timeline_->AddNoticeRow(text, Model()->rowCount());
}

RoomTimeline* ChatPageLoader::Timeline(const room_info& room)
{
    timeline_->SetRoom(room.team, room.room);
    return timeline_;
}

void ChatPageLoader::ClearForReload()
{
    timeline_->ClearForReload();
}

void ChatPageLoader::ApplyReadCounts(const get_messages_status_Ret& ret, bool read, RoomStore* store,
                                     const room_info& room)
{
    timeline_->SetReadCounts(ret);
    // Only when the user read the room and a store is given; a copy with both unread fields zeroed
    // is written, and the caller's record is left as it is.
    if (read && store) {
        room_info unread = room;
        unread.newcount = 0;
        unread.newmsg = 0;
        store->Update(unread, RoomStore::Unread);
        store->ReportUnreadChanged(unread.room);
    }
    // Repaints so rows show the new read counts.
    view_->viewport()->update();
}

void ChatPageLoader::PreparePage(QVector<msg_info>& msgs)
{
    for (msg_info& msg : msgs) {
        // Only type 2 messages with a thumbnail path that the view does not already hold are
        // looked up.
        if (msg.type == 2 && !msg.file.thumbnail.path.isEmpty() && !view_->HasPixmap(msg.file.id)) {
            const QString key = PixPool::MakeThumbUrl(msg.file.thumbnail.host, msg.file.thumbnail.path, kPageThumbSize);
            // An empty key skips the lookup; a miss leaves the row to fetch its picture later.
            const QPixmap cached = key.isEmpty() ? QPixmap() : PixPool::GetThumbPixmap(key, false);
            if (!cached.isNull())
                view_->CachePixmap(msg.file.id, cached);
        }
    }
    EditionConfig* edition = EditionConfig::GetInstance();
    // The thumbnail step above runs for every edition; only this card parsing depends on type 3.
    if (!edition || edition->editionType_ != 3)
        return;
    for (msg_info& msg : msgs) {
        if (msg.type != 1 || msg.cut || !IsFileLinkMessage(msg.content))
            continue;
        const QStringList parts = msg.content.split(QLatin1Char('\n'));
        // The card must be exactly four lines, and a first line that is itself a link is left
        // alone.
        if (parts.size() != 4 || parts.first().startsWith(QLatin1String("http://")) ||
            parts.first().startsWith(QLatin1String("https://")))
            continue;
        msg.spare.spare_text1 = parts.at(0);
        msg.spare.spare_text2 = parts.at(3);
        msg.spare.spare_text3 = parts.at(1);
    }
}

std::function<void()> ChatPageLoader::KeepPlace()
{
    int top = 0;
    // Taken now, before the timeline changes rows, because afterward the rows on screen are no
    // longer the same.
    const quint64 anchor = VisibleAnchor(&top);
    return [this, anchor, top] {
        // Looked up by message id, since the row number shifts when rows are inserted or trimmed
        // above; if the row is gone, nothing scrolls.
        const QModelIndex kept = Model()->FindIndex(anchor);
        if (kept.isValid())
            ScrollRowToTop(kept.row(), top);
    };
}

quint64 ChatPageLoader::VisibleAnchor(int* offset)
{
    MsgListModel* model = Model();
    // The layout is brought up to date first so indexAt and visualRect match the current model.
    view_->doItemsLayout();
    // When no row is under the top-left point the row is invalid (-1), and the search starts at
    // row 0.
    const QModelIndex top = view_->indexAt(QPoint(1, 1));
    for (int row = qMax(0, top.row()); row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row);
        const msg_info* msg = model->GetMessage(index);
        // Rows with type 0 or below are passed over as anchors.
        if (msg && msg->type > 0) {
            *offset = view_->visualRect(index).top();
            return msg->msg;
        }
    }
    *offset = 0;
    return 0;
}

void ChatPageLoader::ScrollRowToTop(int row, int offset)
{
    view_->doItemsLayout();
    const QRect rect = view_->visualRect(Model()->index(row));
    QScrollBar* bar = view_->verticalScrollBar();
    // If the anchor was at 40 and sits at 640 after 600 pixels of rows were inserted above it, the
    // value grows by 600 and the anchor is back at 40.
    bar->setValue(bar->value() + rect.top() - offset);
}

// The upload row's preview, the picture scaled to its thumbnail size, is decoded on a worker (a
// picture of 50 megapixels takes seconds): the row shows the file icon until it is there, then
// takes the preview's size. It is stored under the row's content, the local path, which the
// row's painting looks up.
void ChatPageLoader::StartUploadPreview(const QString& path, quint64 key)
{
    // The size comes from the file header without decoding; an unreadable file gives an invalid
    // size and no target.
    const QSize full = QImageReader(path).size();
    const QSize target = full.isValid() ? MsgListItemDelegate::ThumbnailSize(full) : QSize();
    const QPointer<ChatPageLoader> self(this);
    QThreadPool::globalInstance()->start(QRunnable::create([self, path, key, full, target] {
        QImageReader reader(path);
        // Scaling during the read lets the decoder skip the full-size image; it is skipped when
        // the target is unknown or already full size.
        if (target.isValid() && target != full)
            reader.setScaledSize(target);
        QImage preview = reader.read();
        if (preview.isNull()) {
            // The suffix may lie about the contents: let the data decide the format.
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly) || !preview.loadFromData(file.readAll()))
                return;
        }
        // Recomputed from the decoded size, since the fallback decode or an unknown header size
        // leaves the image at full size.
        const QSize thumbnail = MsgListItemDelegate::ThumbnailSize(preview.size());
        if (preview.size() != thumbnail)
            preview = preview.scaled(thumbnail, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Queued on the application object, so the pixmap is made and the model touched on the GUI
        // thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, path, key, preview] {
                // The loader may have been deleted, or its timeline closed, while the worker ran.
                if (!self || self->timeline_->IsClosing())
                    return;
                PixPool::SetPreviewPixmap(path, QPixmap::fromImage(preview));
                const QModelIndex index = self->Model()->FindIndex(key);
                const msg_info* row = self->Model()->GetMessage(index);
                // The preview is stored either way, but only a row still of upload type -5 is
                // repainted.
                if (row && row->type == -5)
                    self->Model()->RowChanged(index);
            },
            Qt::QueuedConnection);
    }));
}
