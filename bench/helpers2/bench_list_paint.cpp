// List-row painting with the shared painting helpers, against the budget of a 30-row list at
// 60 frames per second (1800 rows per second). Prints its figures; run it offscreen.

#include "app/CommonUtil.h"
#include "app/DpiUtil.h"
#include "app/ItemColors.h"
#include "image/PixPool.h"
#include "resources/HolvikResources.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPixmapCache>
#include <QtWidgets/QApplication>

#include <cstdio>
#include <functional>

namespace {

// 30 rows at 60 frames per second is 1800 rows per second.
const int rowBudgetPerSecond = 30 * 60;

// Appends whole copies until the text is at least length long, then cuts it: a 30-character piece
// with length 50 gives two copies cut to 50. A length of 0 returns an empty string.
QString Repeat(const QString& piece, int length)
{
    QString text;
    while (text.size() < length)
        text += piece;
    return text.left(length);
}

struct Row
{
    QString name;
    QString preview;
    int unread;
    int presence;
};

// Paints one list row in the same order each time: background, round photo with the presence icon
// over it, an icon near the right edge, the name, the elided preview line and the unread badge.
void PaintRow(QPainter& painter, const QRect& r, const Row& row, const QPixmap& photo)
{
    painter.fillRect(r, COLOR_LIST_ITEM_BG);
    const QRect photoRect(r.left() + 10, r.top() + 10, 40, 40);
    CommonUtil::DrawCircularPixmap(&painter, photoRect, photo);
    CommonUtil::DrawPresenceIcon(&painter, photoRect, row.presence);
    // Delegates fetch their skins on every paint.
    const QPixmap alarm = CommonUtil::LoadScaledPixmap(":/Holvik/image/file_icon/icon_file_etc.png");
    painter.drawPixmap(r.right() - 30, r.top() + 8, alarm);
    CommonUtil::DrawText(&painter, QRect(r.left() + 60, r.top() + 8, r.width() - 110, 18),
                         Qt::AlignLeft | Qt::AlignVCenter, row.name, 9, true, Qt::black, true);
    QFont font = painter.font();
    font.setPointSize(9);
    const QRect line(r.left() + 60, r.top() + 30, r.width() - 110, 20);
    // The preview is 500 characters long, so eliding it to the line's width leaves the emoji line
    // only the visible part to lay out.
    const QString shown = QFontMetrics(font).elidedText(row.preview, Qt::ElideRight, line.width());
    CommonUtil::DrawEmojiTextLine(&painter, line, font, QColor(112, 112, 112), shown, 16, 16);
    CommonUtil::DrawCountBadge(&painter, 8, QPoint(r.right() - 40, r.top() + 32), row.unread, 5);
}

// Paints 50 rows untimed to warm the caches, then paints for 1.5 s and returns rows * 1000 /
// elapsed ms: 3000 rows in 1500 ms gives 2000 rows/s. before runs inside the timed loop, so its
// cost counts against the rate.
double RowsPerSecond(const Row& row, const QPixmap& photo, const std::function<void()>& before = {})
{
    QImage image(360, 60, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    for (int i = 0; i < 50; ++i)  // warm caches
        PaintRow(painter, image.rect(), row, photo);
    QElapsedTimer timer;
    timer.start();
    int rows = 0;
    while (timer.elapsed() < 1500) {
        if (before)
            before();
        PaintRow(painter, image.rect(), row, photo);
        ++rows;
    }
    return rows * 1000.0 / timer.elapsed();
}

// The callers turn this rate into microseconds per call as 1e6 / rate: 200000 calls/s is 5 us.
double CallsPerSecond(const std::function<void()>& call)
{
    QElapsedTimer timer;
    timer.start();
    int calls = 0;
    while (timer.elapsed() < 1000) {
        call();
        ++calls;
    }
    return calls * 1000.0 / timer.elapsed();
}

}  // namespace

int main(int argc, char** argv)
{
    // A platform that is already set is kept; otherwise the offscreen one is used.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    HolvikInitResources();

    // Builds an emoji folder: a list file with a "[1]" header line and one hex code per line, plus
    // a 64 x 64 picture named by each of the 32 codes.
    QTemporaryDir emojiDir;
    {
        QFile list(emojiDir.filePath("emoji.dat"));
        list.open(QIODevice::WriteOnly);
        list.write("[1]\n");
        QImage picture(64, 64, QImage::Format_ARGB32);
        for (uint code = 0x1F600; code < 0x1F620; ++code) {
            picture.fill(QColor::fromHsv(int(code % 32) * 11, 200, 230));
            picture.save(emojiDir.filePath(QString::number(code, 16) + ".png"));
            list.write(QByteArray::number(code, 16) + "\n");
        }
    }
    // The folder is loaded before any painting, so the emoji preview lines can find their
    // pictures.
    PixPool::GetInstance()->LoadEmojiFolder(emojiDir.path());

    QPixmap photo(160, 160);
    photo.fill(QColor(90, 140, 200));
    const QString emoji = QString::fromUcs4(U"\U0001F600") + QString::fromUcs4(U"\U0001F60A");
    const Row plain{Repeat("Marguerite Oyelaran-Lindqvist ", 50),
                    Repeat("The quarterly figures are in the shared folder, please check. ", 500), 42, 1};
    const Row withEmoji{Repeat("Marguerite " + emoji + " Oyelaran ", 50),
                        Repeat("Figures are in " + emoji + " the shared folder " + emoji + ", check. ", 500),
                        7, 2};

    std::printf("budget: %d rows/s (30 rows at 60 frames/s)\n", rowBudgetPerSecond);
    {
        QImage image(360, 60, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        QFont font = painter.font();
        font.setPointSize(9);
        const QRect line(60, 30, 250, 20);
        const QString shownPlain = QFontMetrics(font).elidedText(plain.preview, Qt::ElideRight, line.width());
        const QString shownEmoji = QFontMetrics(font).elidedText(withEmoji.preview, Qt::ElideRight, line.width());
        const auto us = [](double perSecond) { return 1e6 / perSecond; };
        std::printf("per call: circular photo %.1f us, name %.1f us, elide preview %.1f us, preview line %.1f us, "
                    "preview line with emoji %.1f us, badge %.1f us, presence %.1f us\n",
                    us(CallsPerSecond([&] { CommonUtil::DrawCircularPixmap(&painter, QRect(10, 10, 40, 40), photo); })),
                    us(CallsPerSecond([&] {
                        CommonUtil::DrawText(&painter, QRect(60, 8, 250, 18), Qt::AlignLeft, plain.name, 9, true,
                                             Qt::black, true);
                    })),
                    us(CallsPerSecond([&] { QFontMetrics(font).elidedText(plain.preview, Qt::ElideRight, 250); })),
                    us(CallsPerSecond([&] {
                        CommonUtil::DrawEmojiTextLine(&painter, line, font, Qt::gray, shownPlain, 16, 16);
                    })),
                    us(CallsPerSecond([&] {
                        CommonUtil::DrawEmojiTextLine(&painter, line, font, Qt::gray, shownEmoji, 16, 16);
                    })),
                    us(CallsPerSecond([&] { CommonUtil::DrawCountBadge(&painter, 8, QPoint(300, 30), 42, 5); })),
                    us(CallsPerSecond([&] { CommonUtil::DrawPresenceIcon(&painter, QRect(10, 10, 40, 40), 1); })));
    }
    for (float factor : {1.0f, 1.5f}) {
        // The scale factor is set before each set of rows, so every figure on a line belongs to
        // that factor.
        DpiUtil::SetScaleFactorForTest(factor);
        const double a = RowsPerSecond(plain, photo);
        const double b = RowsPerSecond(withEmoji, photo);
        std::printf("factor %.2f: rows without emoji %8.0f/s (%.1fx budget), with emoji %8.0f/s (%.1fx budget)\n",
                    double(factor), a, a / rowBudgetPerSecond, b, b / rowBudgetPerSecond);
        const double uncachedRows = RowsPerSecond(plain, photo, [] { QPixmapCache::clear(); });
        std::printf("factor %.2f: rows without emoji, picture cache cleared before each row %8.0f/s\n",
                    double(factor), uncachedRows);

        const QString path = ":/Holvik/image/bg_noti.png";
        const double cached = CallsPerSecond([&] { CommonUtil::LoadScaledPixmap(path); });
        // The uncached rate includes the cost of QPixmapCache::clear itself.
        const double uncached = CallsPerSecond([&] {
            QPixmapCache::clear();
            CommonUtil::LoadScaledPixmap(path);
        });
        std::printf("factor %.2f: LoadScaledPixmap cached %10.0f calls/s (%.2f us), uncached %8.0f calls/s "
                    "(%.2f us)\n",
                    double(factor), cached, 1e6 / cached, uncached, 1e6 / uncached);
    }
    return 0;
}
