#pragma once
// A scratch folder whose files are watched with inotify: a test puts markup that names these
// files into what the service sends (names, titles, bodies), drives the windows, and then asks
// which files were opened. Qt's rich-text readers open what <img>, a linked style sheet and an
// @import name, so any opening here means that a text from the service was read as markup.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

class WatchedFolder
{
public:
    WatchedFolder()
    {
        if (!dir_.isValid())
            return;
        // A real picture and real style sheets: a reader that opens them must find something to read.
        static const unsigned char kPng[] = {
            0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
            0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4,
            0x89, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0,
            0x1f, 0x00, 0x05, 0x00, 0x01, 0xff, 0x89, 0x99, 0x3d, 0x1d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45,
            0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
        write(QStringLiteral("i.png"), QByteArray(reinterpret_cast<const char *>(kPng), sizeof(kPng)));
        write(QStringLiteral("s.css"), QByteArrayLiteral("b { color: red; }\n"));
        write(QStringLiteral("t.css"), QByteArrayLiteral("b { font-size: 40px; }\n"));
        write(QStringLiteral("o.html"), QByteArrayLiteral("<p>object</p>\n"));
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ >= 0)
            inotify_add_watch(fd_, QFile::encodeName(dir_.path()).constData(), IN_OPEN | IN_ACCESS);
    }
    ~WatchedFolder()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    WatchedFolder(const WatchedFolder &) = delete;
    WatchedFolder &operator=(const WatchedFolder &) = delete;

    bool isValid() const { return dir_.isValid() && fd_ >= 0; }
    QString path() const { return dir_.path(); }
    QString filePath(const QString &name) const { return QDir(dir_.path()).filePath(name); }

    // The hostile markup: a picture, a linked style sheet, an imported one and a bold tag. Shown as
    // plain text it reads as it stands; read as rich text it opens three files here.
    QString hostile(const QString &text = QString()) const
    {
        const QString w = dir_.path();
        return text + QStringLiteral("<img src=\"%1/i.png\"><link rel=\"stylesheet\" type=\"text/css\" "
                                     "href=\"%1/s.css\"><style>@import url(%1/t.css);</style><b>B</b>")
                          .arg(w);
    }

    // The names of the files of the folder opened or read since the last call (the folder itself,
    // listed by a file chooser, does not count).
    QStringList takeOpened()
    {
        QStringList names;
        if (fd_ < 0)
            return names;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(fd_, buffer, sizeof(buffer));
            if (got <= 0)
                break;
            for (ssize_t at = 0; at < got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                if (event->len > 0 && !(event->mask & IN_ISDIR)) {
                    const QString name = QFile::decodeName(event->name);
                    if (!names.contains(name))
                        names.append(name);
                }
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return names;
    }

private:
    void write(const QString &name, const QByteArray &bytes)
    {
        QFile file(filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }

    QTemporaryDir dir_;
    int fd_ = -1;
};
