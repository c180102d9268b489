#include "chat/MsgRowDocument.h"

#include "app/CommonUtilEmoji.h"
#include "app/CommonUtilMarkup.h"

#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>

namespace MsgRowDocument {

void Build(QTextDocument* document, const QString& text, bool cut, int emojiSize, QVector<TagRange>& tagRanges)
{
    if (!document)
        return;
    const QString cutMark = QStringLiteral("...");
    // Plain text first: markup in the message is shown as typed.
    document->setPlainText(cut ? text + cutMark : text);
    // Links are found before the tags are shown and without the cut mark, and marked on those
    // characters; the edits below keep the marks (the text of a tag takes the format of the
    // character before it).
    QTextCursor link(document);
    link.beginEditBlock();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QString line = block.text();
        if (cut && block == document->lastBlock() && line.endsWith(cutMark))
            line.chop(cutMark.size());
        for (const QPair<int, int>& url : CommonUtil::FindUrls(line)) {
            link.setPosition(block.position() + url.first);
            link.setPosition(block.position() + url.first + url.second, QTextCursor::KeepAnchor);
            link.mergeCharFormat(CommonUtil::LinkCharFormat(line.mid(url.first, url.second)));
        }
    }
    link.endEditBlock();
    CommonUtil::ReplaceEmojiWithImages(document, emojiSize, emojiSize);
    const int known = tagRanges.size();
    CommonUtil::ParseTagsInDocument(document, tagRanges);
    const QTextCharFormat mention = CommonUtil::MentionCharFormat(true);
    for (int i = known; i < tagRanges.size(); ++i) {
        // A tag inside an address stays part of its link; one that only borrowed the format of
        // the address after it (at the start of a line) does not.
        QTextCursor before(document);
        before.setPosition(tagRanges[i].start);
        const bool inLink = tagRanges[i].start > before.block().position() &&
                            !before.charFormat().anchorHref().isEmpty();
        QTextCharFormat format = mention;
        if (!inLink) {
            format.setAnchor(false);
            format.setAnchorHref(QString());
            format.setFontUnderline(false);
        }
        QTextCursor cursor(document);
        cursor.setPosition(tagRanges[i].start);
        cursor.setPosition(tagRanges[i].end, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(format);
    }
}

}  // namespace MsgRowDocument
