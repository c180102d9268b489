#include "image/PixPool.h"

#include "app/CommonUtilPixmap.h"
#include "app/DpiUtil.h"
#include "base/Log.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

QMap<uint, QPixmap> PixPool::emojiPixmaps_;
QMultiMap<int, QString> PixPool::emojiCategories_;
QHash<QString, QPixmap> PixPool::emojiSizedCache_;
int PixPool::emojiGeneration_ = 0;
PixPool* PixPool::instance_ = nullptr;

PixPool::PixPool()
{
    EmojiPictureSource::Register(this);
}

PixPool::~PixPool()
{
    EmojiPictureSource::Unregister(this);
}

PixPool* PixPool::GetInstance()
{
    if (!instance_)
        instance_ = new PixPool();
    return instance_;
}

void PixPool::ReleaseInstance()
{
    delete instance_;
    instance_ = nullptr;
}

void PixPool::LoadEmoji()
{
    LoadEmojiFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/image/emoji"));
}

void PixPool::LoadEmojiFolder(const QString& folder)
{
    QFile list(folder + QStringLiteral("/emoji.dat"));
    if (!list.open(QIODevice::ReadOnly)) {
        WriteLog(1, "PixPool::LoadEmoji", "no emoji list in %ls", qUtf16Printable(folder));
        return;
    }
    const QStringList lines =
        QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    int category = 0;
    for (const QString& line : lines) {
        if (line.contains(QLatin1Char('['))) {
            QString number = line;
            number.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
            category = number.toInt();
            continue;
        }
        if (category >= 1 && category <= 7)
            emojiCategories_.insert(category, line.simplified());
    }

    const QDir dir(folder);
    const QFileInfoList files = dir.entryInfoList(QDir::Files, QDir::Unsorted);
    for (const QFileInfo& info : files) {
        if (info.fileName() == QLatin1String("emoji.dat"))
            continue;
        bool ok = false;
        const uint code = info.completeBaseName().toUInt(&ok, 16);
        if (!ok)
            continue;
        emojiPixmaps_.insert(code, CommonUtil::LoadPixmap(info.filePath()));
    }
    emojiSizedCache_.clear();
    ++emojiGeneration_;
}

QPixmap PixPool::GetEmojiPixmap(uint code, const QSize& size)
{
    const auto found = emojiPixmaps_.constFind(code);
    if (found == emojiPixmaps_.constEnd() || found->isNull())
        return QPixmap();
    const QString key = QStringLiteral("%1:%2x%3@%4")
                            .arg(code, 0, 16)
                            .arg(size.width())
                            .arg(size.height())
                            .arg(static_cast<double>(DpiUtil::ScaleFactor()));
    const auto sized = emojiSizedCache_.constFind(key);
    if (sized != emojiSizedCache_.constEnd())
        return *sized;
    QPixmap picture = *found;
    if (picture.size() != size)
        picture = picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    picture = CommonUtil::ScalePixmap(picture);
    emojiSizedCache_.insert(key, picture);
    return picture;
}
