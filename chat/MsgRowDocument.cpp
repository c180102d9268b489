#include "chat/MsgRowDocument.h"

#include "app/CommonUtilEmoji.h"
#include "app/CommonUtilMarkup.h"
#include "app/TextScan.h"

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
    // character before it). An address ends where a post tag starts: the tag stays a tag, and a
    // link's text is always the address it opens.
    QTextCursor link(document);
    link.beginEditBlock();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QString line = block.text();
        if (cut && block == document->lastBlock() && line.endsWith(cutMark))
            line.chop(cutMark.size());
        const QVector<TextScan::Marker> tags = TextScan::ReadMarkers(line, TextScan::PostTags);
        int nextTag = 0;
        for (QPair<int, int> url : CommonUtil::FindUrls(line)) {
            while (nextTag < tags.size() && tags[nextTag].position <= url.first)
                ++nextTag;
            if (nextTag < tags.size() && tags[nextTag].position < url.first + url.second)
                url.second = tags[nextTag].position - url.first;
            link.setPosition(block.position() + url.first);
            link.setPosition(block.position() + url.first + url.second, QTextCursor::KeepAnchor);
            link.mergeCharFormat(CommonUtil::LinkCharFormat(line.mid(url.first, url.second)));
        }
    }
    link.endEditBlock();
    CommonUtil::ReplaceEmojiWithImages(document, emojiSize, emojiSize);
    const int known = tagRanges.size();
    CommonUtil::ParseTagsInDocument(document, tagRanges);
    // No tag lies inside an address: a tag right after one borrowed its link and loses it.
    QTextCharFormat format = CommonUtil::MentionCharFormat(true);
    format.setAnchor(false);
    format.setAnchorHref(QString());
    format.setFontUnderline(false);
    for (int i = known; i < tagRanges.size(); ++i) {
        QTextCursor cursor(document);
        cursor.setPosition(tagRanges[i].start);
        cursor.setPosition(tagRanges[i].end, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(format);
    }
}

}  // namespace MsgRowDocument
