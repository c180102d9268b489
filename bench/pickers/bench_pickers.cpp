// The pickers as users feel them: opening the emoji picker on a category of 1,500 pictures and the
// emoticon picker on a tab of 100 full-size pictures (1,000 x 1,000). For each: the time from the
// opening click to the picker's first painted frame, the time until every cell is filled, and the
// longest the GUI thread went without turning (a 1 ms timer's longest gap) meanwhile.
//
// Usage: bench_pickers [emoji count] [emoticon count]
// Targets: first frame <= 100 ms, all cells filled, no GUI-thread stall > 50 ms.

#include "app/DpiUtil.h"
#include "bench/support/StallWatch.h"
#include "app/ResourceFolders.h"
#include "image/EmojiPickWidget.h"
#include "image/EmoticonPickWidget.h"
#include "image/PixPool.h"
#include "resources/HolvikResources.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QListWidget>

#include <cstdio>
#include <functional>

namespace {

// Encodes the image as PNG into an in-memory byte array; the QBuffer writes straight into `bytes`,
// so the returned array holds the whole file once save returns.
QByteArray Png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Draws a coloured disc with two white dots on a transparent square, with the hue spread by index:
// index 1 gives hue 47, index 8 gives 376 % 360 = 16.
QImage Drawing(int side, int index)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor::fromHsv((index * 47) % 360, 180, 230));
    // The disc is inset by side / 20 and spans nine tenths of the side; for 72 pixels that is x 3
    // to 67, and for 1,000 pixels it is 50 to 950.
    painter.drawEllipse(QRect(side / 20, side / 20, side * 9 / 10, side * 9 / 10));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRect(side / 3, side / 3, side / 8, side / 8));
    painter.drawEllipse(QRect(side * 3 / 5, side / 3, side / 8, side / 8));
    return image;
}

// Succeeds only if the file opens and every byte is written; a short write counts as failure.
bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Notes when the watched window paints first.
class FirstPaint : public QObject
{
public:
    // Keeps a reference to the clock, so the clock must outlive this filter; in Open it is
    // declared first, and so it is destroyed last.
    explicit FirstPaint(const QElapsedTimer& clock) : clock_(clock) {}
    qint64 at_ = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only paint events sent to the watched object itself arrive here, not those of its
        // children; once `at_` is set, later paints leave it unchanged.
        if (event->type() == QEvent::Paint && at_ < 0)
            at_ = clock_.elapsed();
        // The base filter returns false, so the picker still handles its own paint.
        return QObject::eventFilter(watched, event);
    }

private:
    const QElapsedTimer& clock_;
};

// Runs the event loop in slices of up to 5 ms until the condition holds or the time runs out. It
// returns a final check, so a condition met on the last slice still counts; with an always-false
// condition it acts as a fixed pause that keeps events flowing.
bool WaitFor(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// Times are in milliseconds from the opening; -1 means the point was never reached.
struct Figures
{
    qint64 firstFrame = -1;
    qint64 filled = -1;
    double stall = 0;
    int cells = 0;
};

template <typename Picker>
Figures Open(const std::function<QListWidget*(Picker*)>& list, int expected)
{
    Figures figures;
    QElapsedTimer clock;
    FirstPaint painted(clock);
    StallWatch watch;
    // Let the watch start from a quiet loop.
    WaitFor([] { return false; }, 20);
    // The clock starts before the picker is constructed, so construction time is part of the first
    // frame.
    clock.start();
    auto* picker = new Picker;
    picker->installEventFilter(&painted);
    picker->show();
    // If no paint arrives within 5 s, firstFrame stays -1.
    WaitFor([&] { return painted.at_ >= 0; }, 5000);
    figures.firstFrame = painted.at_;
    // A full list counts as filled only once the picker also reports that it is no longer filling.
    // If 120 s pass first, `filled` records the elapsed time anyway, so `cells` is the figure that
    // shows the failure.
    WaitFor([&] { return list(picker) && list(picker)->count() >= expected && !picker->IsFilling(); }, 120000);
    figures.filled = clock.elapsed();
    figures.cells = list(picker) ? list(picker)->count() : 0;
    // The longest gap covers everything since the watch was made: the quiet pause, the
    // construction, the show and the whole fill.
    figures.stall = watch.LongestMs();
    delete picker;
    return figures;
}

void Report(const char* what, const Figures& figures, int expected)
{
    std::printf("%s: first frame %lld ms, %d of %d cells filled after %lld ms, longest GUI-thread stall %.1f ms\n", what,
                static_cast<long long>(figures.firstFrame), figures.cells, expected, static_cast<long long>(figures.filled),
                figures.stall);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    HolvikInitResources();
    DpiUtil::SetScaleFactorForTest(1.0f);
    // atoi gives 0 for text that is not a number, and qMax raises that to 1.
    const int emojiCount = argc > 1 ? qMax(1, atoi(argv[1])) : 1500;
    const int emoticonCount = argc > 2 ? qMax(1, atoi(argv[2])) : 100;

    // The temporary folder and all the files written below are removed when main returns.
    QTemporaryDir root;
    const QString emoji = root.filePath(QStringLiteral("image/emoji"));
    const QString tab = root.filePath(QStringLiteral("image/custom/sorba_1"));
    if (!QDir().mkpath(emoji) || !QDir().mkpath(tab))
        return 1;
    QByteArray list("[1]\n");
    const QByteArray emojiPng = Png(Drawing(72, 1));
    for (int i = 0; i < emojiCount; ++i) {
        // Codes are hexadecimal from f0000 upward; with the default count of 1,500 the last one is
        // f05db. Every code gets the same PNG bytes.
        const QString code = QString::number(0xf0000 + i, 16);
        list += code.toLatin1() + '\n';
        if (!WriteFile(emoji + QLatin1Char('/') + code + QStringLiteral(".png"), emojiPng))
            return 1;
    }
    if (!WriteFile(emoji + QStringLiteral("/emoji.dat"), list))
        return 1;
    for (int i = 0; i < emoticonCount; ++i) {
        // Names are padded to three digits (0 becomes 000.png, 99 becomes 099.png); counts above
        // 1,000 give longer names.
        if (!WriteFile(tab + QStringLiteral("/%1.png").arg(i, 3, 10, QLatin1Char('0')), Png(Drawing(1000, i))))
            return 1;
    }
    // The roots must point at the temporary folder before LoadEmoji, so the pool reads the files
    // made above.
    ResourceFolders::SetRootsForTest({root.path()});
    QElapsedTimer load;
    load.start();
    PixPool::GetInstance()->LoadEmoji();
    std::printf("emoji set of %d pictures loaded in %lld ms\n", emojiCount, static_cast<long long>(load.elapsed()));

    const Figures emojiFigures = Open<EmojiPickWidget>(
        [](EmojiPickWidget* picker) { return picker->findChild<QListWidget*>(QStringLiteral("iconList1_")); }, emojiCount);
    Report("emoji picker, one category", emojiFigures, emojiCount);
    const Figures emoticonFigures = Open<EmoticonPickWidget>(
        [](EmoticonPickWidget* picker) { return picker->findChild<QListWidget*>(QStringLiteral("iconList1_")); },
        emoticonCount);
    Report("emoticon picker, one tab", emoticonFigures, emoticonCount);
    // Every target must hold for both pickers, and a first frame of -1 fails through the >= 0
    // check.
    const bool met = emojiFigures.firstFrame >= 0 && emojiFigures.firstFrame <= 100 && emojiFigures.cells == emojiCount &&
                     emojiFigures.stall <= 50 && emoticonFigures.firstFrame >= 0 && emoticonFigures.firstFrame <= 100 &&
                     emoticonFigures.cells == emoticonCount && emoticonFigures.stall <= 50;
    std::printf("targets (first frame <= 100 ms, all cells, stall <= 50 ms): %s\n", met ? "met" : "NOT met");
    // The exit status depends only on the cell counts; the time and stall targets are only
    // printed.
    return emojiFigures.cells == emojiCount && emoticonFigures.cells == emoticonCount ? 0 : 1;
}
