#pragma once

// Prepares the pictures of a picker's list off the GUI thread: each source is decoded (a file) or
// taken as it is (an image), scaled to the list's cell and handed back on the GUI thread in
// source order, a batch at a time, so that the list fills while it is already shown.
//
//     loader_->Start(sources, QSize(cell, cell), true);
//     connect(loader_, &CellPictureLoader::sig_Pictures, this, &Picker::OnPictures);
//
// Destroying the loader abandons its jobs: nothing is delivered afterwards.

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QVector>
#include <QtGui/QIcon>
#include <QtGui/QImage>

#include <atomic>
#include <memory>

class CellPictureLoader : public QObject
{
    Q_OBJECT

public:
    // A file to decode, or an image already decoded when the path is empty.
    struct Source
    {
        QString path;
        QImage image;
    };

    explicit CellPictureLoader(QObject* parent = nullptr);
    ~CellPictureLoader() override;

    // Starts a job and returns its number. Every picture is fitted into `cell` keeping its aspect
    // ratio: made smaller when it is larger, and also larger when `enlarge` is set.
    int Start(const QVector<Source>& sources, const QSize& cell, bool enlarge);
    bool IsRunning() const { return !running_.isEmpty(); }
    bool IsRunning(int job) const { return running_.contains(job); }

    // A picture file measured before it is decoded: null when it is no picture or wider or higher
    // than PickerStyle::kMaxPictureSide. The format is recognised by the content unless it is
    // named (then only that format's reader is asked, and no plugin is loaded for a built-in
    // one). Any thread.
    static QImage ReadPicture(const QString& path, const QByteArray& format = QByteArray());
    // The icon of a cell: the picture also for the selected state, which the list would tint.
    static QIcon Icon(const QImage& image);

signals:
    // The pictures that loaded, with the indexes of their sources.
    void sig_Pictures(int job, const QVector<int>& indexes, const QVector<QImage>& images);
    void sig_Finished(int job);

private:
    void Deliver(int job, const QVector<int>& indexes, const QVector<QImage>& images, bool last);

    int lastJob_ = 0;
    QHash<int, std::shared_ptr<std::atomic<bool>>> running_;
};
