#include "chat/MsgListView.h"

#include "api/FileRecords.h"
#include "app/DpiUtil.h"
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
