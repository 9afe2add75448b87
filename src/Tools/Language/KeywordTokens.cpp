/*
 * Cuts lower-cased text into words in one pass over its graphemes, collecting letters and numbers
 * until another character ends the word. For example, "Don't stop" gives "don" and "stop", as the
 * lone "t" is too short.
 */
#include "Tools/Language/KeywordTokens.h"

#include <QTextBoundaryFinder>

namespace {

constexpr int kMinimumLength = 3;

bool isWordCharacter(const QString &grapheme)
{
    // The first code point decides for the whole grapheme, so a letter followed by combining marks
    // still counts as a letter.
    const char32_t first = grapheme.toUcs4().value(0);
    return QChar::isLetter(first) || QChar::isNumber(first);
}

} // namespace

QStringList KeywordTokens::words(const QString &text)
{
    const QString lower = text.toLower();
    QStringList result;
    QString current;
    int length = 0;
    const auto close = [&] {
        if (length >= kMinimumLength)
            result.append(current);
        current.clear();
        length = 0;
    };
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, lower);
    qsizetype from = 0;
    while (finder.toNextBoundary() != -1) {
        const QString grapheme = lower.mid(from, finder.position() - from);
        from = finder.position();
        if (isWordCharacter(grapheme)) {
            current += grapheme;
            ++length;
        } else {
            close();
        }
    }
    // The text may end inside a word, which no separator has closed yet.
    close();
    return result;
}
