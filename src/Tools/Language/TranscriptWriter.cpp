/*
 * Joins captions into paragraphs that close only at the end of a sentence.
 */
#include "Tools/Language/TranscriptWriter.h"

#include "Platform/Language/TextBoundaries.h"

#include <QStringList>

const QString &TranscriptWriter::sentenceEnders()
{
    static const QString enders = QStringLiteral(".!?\u2026\u3002\uFF01\uFF1F");
    return enders;
}

QString TranscriptWriter::plainText(const QList<Caption> &captions)
{
    const QChar space = QLatin1Char(' ');
    QStringList paragraphs;
    QStringList current;
    for (const Caption &caption : captions) {
        const QString line = caption.lines().join(space).trimmed();
        if (line.isEmpty())
            continue;
        current.append(line);
        // Taking the last character is valid because blank lines were skipped above. A caption
        // that stops mid-sentence never closes a paragraph, so one may grow well past the minimum
        // length.
        if (!sentenceEnders().contains(line.back()))
            continue;
        const QString paragraph = current.join(space);
        if (TextBoundaries::graphemeCount(paragraph) >= paragraphLength) {
            paragraphs.append(paragraph);
            current.clear();
        }
    }
    // Keeps the captions left over when the transcript ends in a short paragraph or mid-sentence.
    if (!current.isEmpty())
        paragraphs.append(current.join(space));
    if (paragraphs.isEmpty())
        return {};
    return paragraphs.join(QStringLiteral("\n\n")) + QLatin1Char('\n');
}
