#pragma once

// The text of a document as its characters, one "\n" between blocks and nothing else converted
// (toPlainText also turns non-breaking spaces and line separators into plain ones). With
// `imageNames`, every picture reads as its image name, as the editor exports emoji.

#include <QtCore/QStringList>
#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>

inline QString DocumentText(const QTextDocument& document, bool imageNames = false)
{
    QStringList blocks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString text;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            // Equal pictures side by side share one fragment.
            if (imageNames && format.isImageFormat())
                text += format.toImageFormat().name().repeated(fragment.length());
            else
                text += fragment.text();
        }
        blocks.append(text);
    }
    return blocks.join(QLatin1Char('\n'));
}
