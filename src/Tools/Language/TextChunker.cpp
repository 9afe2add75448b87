/*
 * Cuts text in two steps: it first collects trimmed paragraphs, splitting those over the limit,
 * then packs these pieces in order into chunks. Lengths are counted in graphemes throughout, so
 * the limit means the same in both steps.
 */
#include "Tools/Language/TextChunker.h"

#include "Platform/Language/TextBoundaries.h"
#include "Tools/Language/DocumentTranslator.h"

QStringList TextChunker::chunks(const QString &text, int maxChars)
{
    QStringList pieces;
    for (const QString &part : text.split(QStringLiteral("\n\n"))) {
        const QString paragraph = part.trimmed();
        if (paragraph.isEmpty())
            continue;
        if (TextBoundaries::graphemeCount(paragraph) > maxChars)
            pieces.append(DocumentTranslator::splitLong(paragraph, maxChars));
        else
            pieces.append(paragraph);
    }

    QStringList result;
    QString current;
    int currentLength = 0;
    for (const QString &piece : pieces) {
        const int length = TextBoundaries::graphemeCount(piece);
        if (current.isEmpty()) {
            current = piece;
            currentLength = length;
        } else if (currentLength + 2 + length > maxChars) {
            // The 2 stands for the blank line between pieces. With a limit of 100, pieces of 40
            // and 50 share a chunk of 92; a following 20 would make 114 and starts the next one.
            result.append(current);
            current = piece;
            currentLength = length;
        } else {
            current += QStringLiteral("\n\n") + piece;
            currentLength += 2 + length;
        }
    }
    if (!current.isEmpty())
        result.append(current);
    if (result.isEmpty()) {
        const QString whole = text.trimmed();
        if (!whole.isEmpty())
            result.append(whole);
    }
    return result;
}
