// Emoji replacement: every character with a picture becomes that picture (a pair taken as one
// character, a broken pair passed over with the unit after it), reading each picture back as its
// name gives the body, and one undo step gives the body back.

#include "FuzzSupport.h"
#include "support/DocumentText.h"

#include "app/CommonUtilEmoji.h"
#include "image/PixPool.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QImage>
#include <QtGui/QTextDocument>

namespace {

// "A" and "b" have pictures too, so that plain text meets them often.
const QVector<uint> kPictures{0x41, 0x62, 0x263A, 0x1F44D, 0x1F600};

void LoadPictures()
{
    const QString folder = QDir::home().filePath(QStringLiteral("emoji"));
    QDir().mkpath(folder);
    QFile list(folder + QStringLiteral("/emoji.dat"));
    if (!list.open(QIODevice::WriteOnly))
        std::abort();
    list.write("[1]\n263a\n");
    list.close();
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::yellow);
    for (uint code : kPictures)
        picture.save(folder + QStringLiteral("/%1.png").arg(code, 0, 16));
    PixPool::GetInstance()->LoadEmojiFolder(folder);
}

// The walk over the body as the document holds it, on the string: the text expected after the
// replacement.
QString Expected(const QString& body)
{
    const QString image(QChar::ObjectReplacementCharacter);
    QString out;
    int i = 0;
    const int n = body.size();
    while (i < n) {
        const QChar c = body.at(i);
        if (!c.isSurrogate()) {
            out += kPictures.contains(c.unicode()) ? image : QString(c);
            ++i;
        } else if (i + 1 >= n) {
            out += c;
            ++i;
        } else {
            const QChar d = body.at(i + 1);
            const bool pair = c.isHighSurrogate() && d.isLowSurrogate();
            if (pair && kPictures.contains(QChar::surrogateToUcs4(c, d)))
                out += image;
            else
                out += body.mid(i, 2);
            i += 2;
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = [] {
        Fuzz::StartQt(true);
        LoadPictures();
        return true;
    }();
    Q_UNUSED(started);
    const QString body = Fuzz::AsDocumentText(Fuzz::Text(data, size));
    QTextDocument document;
    document.setPlainText(body);
    FUZZ_CHECK(DocumentText(document) == body, body);

    const qint64 start = Fuzz::CpuMicroseconds();
    const bool replaced = CommonUtil::ReplaceEmojiWithImages(&document, 18, 18);
    // Timed on long bodies only: the first picture of a size is scaled once, which a short body
    // does not pay back.
    if (body.size() >= 1024)
        Fuzz::CheckLinearTime("ReplaceEmojiWithImages", body.size(), Fuzz::CpuMicroseconds() - start, 200000, 50);

    const QString expected = Expected(body);
    FUZZ_CHECK(DocumentText(document) == expected, body + QStringLiteral(" -> ") + DocumentText(document));
    FUZZ_CHECK(replaced == (expected != body), body);
    FUZZ_CHECK(DocumentText(document, true) == body, body + QStringLiteral(" read back ") + DocumentText(document, true));
    if (replaced) {
        document.undo();
        FUZZ_CHECK(DocumentText(document) == body, body);
    }
    return 0;
}
