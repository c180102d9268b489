// Emoji replacement: every character with a picture becomes that picture (a pair taken as one
// character, a broken pair passed over with the unit after it), reading each picture back as its
// name gives the body, and one undo step gives the body back.

#include "FuzzSupport.h"
#include "support/DocumentText.h"

#include "app/CommonUtilEmoji.h"
#include "app/EmojiPictureSource.h"

#include <QtGui/QPixmap>
#include <QtGui/QTextDocument>

namespace {

// "A" and "b" have pictures too, so that plain text meets them often.
const QVector<uint> kPictures{0x41, 0x62, 0x263A, 0x1F44D, 0x1F600};

// The pictures, from memory: the replacement only asks whether a code point has one.
class FuzzPictures : public EmojiPictureSource
{
public:
    QPixmap GetEmojiPixmap(uint code, const QSize& size) override
    {
        if (!kPictures.contains(code))
            return QPixmap();
        QPixmap picture(size.isValid() ? size : QSize(8, 8));
        picture.fill(Qt::yellow);
        return picture;
    }
    int EmojiSetGeneration() const override { return 1; }
};

void LoadPictures()
{
    static FuzzPictures pictures;
    EmojiPictureSource::Register(&pictures);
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
