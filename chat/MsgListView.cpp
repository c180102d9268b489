#include "chat/MsgListView.h"

#include "api/FileRecords.h"
#include "app/DpiUtil.h"
#include "chat/ChattingDlg.h"
#include "chat/MsgListItemDelegate.h"
#include "chat/MsgListModel.h"

MsgListView::MsgListView(QWidget* parent)
    : QListView(parent),
      model_(new MsgListModel(this)),
      delegate_(nullptr)
{
    setObjectName(QStringLiteral("MsgListView"));
    setModel(model_);
    delegate_ = new MsgListItemDelegate(this);
    setItemDelegate(delegate_);
    const QPixmap none(QStringLiteral(":/Holvik/image/img_none.png"));
    if (!none.isNull())
        emptyPixmap_ = none.scaledToWidth(DpiUtil::Scale(80), Qt::FastTransformation);
}

MsgListView::~MsgListView() = default;

void MsgListView::SetBottomSpace(int space)
{
    recorder_.Record(QStringLiteral("SetBottomSpace:%1").arg(space));
    bottomSpace_ = space;
}

void MsgListView::SetHighlightText(const QString& text)
{
    recorder_.Record(QStringLiteral("SetHighlightText:%1").arg(text));
    delegate_->SetHighlightText(text);
}

void MsgListView::CachePixmap(const QString& key, const QPixmap& pixmap)
{
    recorder_.Record(QStringLiteral("CachePixmap:%1").arg(key));
    pixmapCache_.insert(key, pixmap);
    pixmapOrder_.append(key);
    if (pixmapCache_.size() > kMaxCachedPixmaps)
        pixmapCache_.remove(pixmapOrder_.takeFirst());
}

bool MsgListView::HasPixmap(const QString& key) const
{
    return pixmapCache_.contains(key);
}

QPixmap MsgListView::GetPixmap(const file_info& file) const
{
    if (file.owner == kAllOnesId || file.id == QLatin1String("AA"))
        return emptyPixmap_;
    const auto cached = pixmapCache_.constFind(file.id);
    if (cached != pixmapCache_.constEnd())
        return cached.value();
    if (file.thumbnail.width != 0 && file.thumbnail.height != 0) {
        QPixmap loading(file.thumbnail.width, file.thumbnail.height);
        loading.fill(Qt::lightGray);
        return loading;
    }
    return emptyPixmap_;
}

void MsgListView::ScrollToBottom()
{
    updateGeometry();
    viewport()->updateGeometry();
    scrollToBottom();
}

void MsgListView::ClearMessages()
{
    recorder_.Record(QStringLiteral("ClearMessages"));
    model_->Clear();
}

quint64 MsgListView::FirstMessageId(bool withMemberEvents) const
{
    const msg_info* first = model_->FirstMessage(withMemberEvents);
    return first && first->type > 0 ? first->msg : 0;
}

quint64 MsgListView::LastMessageId(bool withMemberEvents) const
{
    const msg_info* last = model_->LastMessage(withMemberEvents);
    return last && last->type > 0 ? last->msg : 0;
}

const msg_info* MsgListView::LastShownMessage() const
{
    const int rows = model_->rowCount();
    for (int row = rows - 1; row >= 0 && row >= rows - 20; --row) {
        const msg_info* msg = model_->GetMessage(model_->index(row));
        if (msg && (msg->type == 1 || msg->type == 2 || msg->type == 5))
            return msg;
    }
    return nullptr;
}

void MsgListView::StartUpdateTimer()
{
    recorder_.Record(QStringLiteral("StartUpdateTimer"));
}

void MsgListView::CloseImageViewer()
{
    recorder_.Record(QStringLiteral("CloseImageViewer"));
}

void MsgListView::RefreshImageViewer()
{
    recorder_.Record(QStringLiteral("RefreshImageViewer"));
}

void MsgListView::MarkDeleted(quint64 msg)
{
    recorder_.Record(QStringLiteral("MarkDeleted:%1").arg(msg));
    const QModelIndex index = model_->FindIndex(msg);
    if (msg_info* record = model_->GetMessageAt(index)) {
        record->type = 5;
        record->content.clear();
        record->file = file_info();
        record->extras = extra_info();
        update(index);
    }
    if (chatWindow_)
        chatWindow_->UpdateInputMode();
}

void MsgListView::HandleBotButton(const extra_button_info& button)
{
    recorder_.Record(QStringLiteral("HandleBotButton:%1").arg(button.button_text));
}
