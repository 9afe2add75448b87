/*
 * Turns an RTF document into plain text in a single pass over its bytes. Reading a file checks its
 * size and hands the bytes on to the extractor, which walks groups, control words and literal
 * characters. Literal bytes and hex escapes collect in a buffer and are decoded through the
 * document's code page, while characters given by control words or Unicode escapes go straight to
 * the text. The buffer must therefore be emptied before each such character and before the code
 * page changes, or text would come out in the wrong order or the wrong encoding.
 */
#include "Platform/Language/RichText.h"

#include "Platform/Core/Error.h"

#include <QFile>
#include <QSet>
#include <QStringDecoder>

#include <unicode/ucnv.h>

#include <memory>
#include <vector>

namespace {

[[noreturn]] void fail(const QString &path, const QString &detail)
{
    throw Error(QStringLiteral("read"), path, QStringLiteral("read the RTF file"), detail);
}

/// Groups whose content is never text.
bool isHiddenDestination(const QByteArray &word)
{
    static const QSet<QByteArray> hidden{
        "fonttbl", "colortbl", "stylesheet", "info", "pict", "object", "header", "footer", "headerl", "headerr",
        "headerf", "footerl", "footerr", "footerf", "footnote", "fldinst", "themedata", "colorschememapping",
        "latentstyles", "datastore", "xmlnstbl", "listtable", "listoverridetable", "rsidtbl", "generator",
        "filetbl", "revtbl", "pgdsctbl", "operator", "author", "title", "subject", "keywords", "comment",
        "bkmkstart", "bkmkend", "nonshppict", "shpinst", "mmathPr", "wgrffmtfilter", "fchars", "lchars"};
    return hidden.contains(word);
}

// Lets a unique_ptr own an ICU converter, which has to be released with ucnv_close and not with
// delete.
struct ConverterClose {
    void operator()(UConverter *converter) const { ucnv_close(converter); }
};

/// Bytes of the document's ANSI code page (\'hh escapes) into text.
class CodePage {
public:
    // Number 1251 opens \"windows-1251\", and 65001 opens UTF-8. The current converter is replaced
    // only when ICU knows the new name, so an unknown number leaves the earlier code page in
    // force.
    void set(int number)
    {
        UErrorCode status = U_ZERO_ERROR;
        const QByteArray name = number == 65001 ? QByteArray("UTF-8") : "windows-" + QByteArray::number(number);
        std::unique_ptr<UConverter, ConverterClose> converter(ucnv_open(name.constData(), &status));
        if (U_SUCCESS(status))
            m_converter = std::move(converter);
    }

    QString decode(const QByteArray &bytes)
    {
        // A document that names no usable code page is read as windows-1252, and as Latin-1 if ICU
        // cannot open even that.
        if (!m_converter)
            set(1252);
        if (!m_converter)
            return QString::fromLatin1(bytes);
        UErrorCode status = U_ZERO_ERROR;
        // ICU writes UTF-16 units directly into the string, so it starts with room for two units
        // per byte and two more (10 bytes give 22) and is cut to the real length afterwards.
        // Should ICU report a failure, the bytes are read as Latin-1 instead.
        QString text(bytes.size() * 2 + 2, Qt::Uninitialized);
        const int32_t length = ucnv_toUChars(m_converter.get(), reinterpret_cast<UChar *>(text.data()),
                                             static_cast<int32_t>(text.size()), bytes.constData(),
                                             static_cast<int32_t>(bytes.size()), &status);
        if (U_FAILURE(status))
            return QString::fromLatin1(bytes);
        text.truncate(length);
        return text;
    }

private:
    std::unique_ptr<UConverter, ConverterClose> m_converter;
};

// Real documents nest a few dozen groups; a file of nothing but braces must not grow the stack without end.
constexpr size_t kMaxGroupDepth = 1000;

// What a group passes on to the groups inside it. Changes end with the group's closing brace,
// which brings the outer state back.
struct GroupState {
    bool hidden = false;
    int unicodeSkip = 1; // \ucN: how many fallback characters follow each \u
};

class Extractor {
public:
    Extractor(const QByteArray &rtf, const QString &path) : m_rtf(rtf), m_path(path) {}

    QString run()
    {
        if (!m_rtf.startsWith("{\\rtf"))
            fail(m_path, QStringLiteral("the file is not an RTF document"));
        // The first entry stands for the level outside all braces and is never removed, so
        // `groups.back()` is valid even after a surplus closing brace.
        std::vector<GroupState> groups{GroupState{}};
        int skipFallback = 0;
        while (m_at < m_rtf.size()) {
            const char c = m_rtf.at(m_at);
            if (c == '{') {
                flushBytes();
                // The outer entry is counted too, so 1000 nested groups are accepted and the
                // 1001st fails.
                if (groups.size() > kMaxGroupDepth)
                    fail(m_path, QStringLiteral("the groups are nested more than %1 deep").arg(kMaxGroupDepth));
                // The copy makes every group inside a hidden one hidden as well, and carries the
                // fallback count inward.
                groups.push_back(groups.back());
                ++m_at;
                // {\*\destination ...} is hidden unless we know it, which we do not need to.
                if (m_rtf.mid(m_at, 2) == "\\*")
                    groups.back().hidden = true;
                continue;
            }
            if (c == '}') {
                flushBytes();
                if (groups.size() > 1)
                    groups.pop_back();
                ++m_at;
                continue;
            }
            // Bare line breaks only wrap the RTF source. They are neither text nor fallback
            // characters, and the pending bytes stay together across them.
            if (c == '\r' || c == '\n') {
                ++m_at;
                continue;
            }
            GroupState &group = groups.back();
            if (c != '\\') {
                ++m_at;
                if (skipFallback > 0) {
                    --skipFallback;
                    continue;
                }
                if (!group.hidden)
                    m_bytes.append(c);
                continue;
            }
            // A control symbol or word.
            ++m_at;
            if (m_at >= m_rtf.size())
                break;
            const char symbol = m_rtf.at(m_at);
            // The cast matters: isalpha is undefined for negative values, which a byte above 127
            // gives where char is signed.
            if (!std::isalpha(static_cast<unsigned char>(symbol))) {
                ++m_at;
                if (symbol == '\'') {
                    // Both hex digits must be present. The byte is only collected here, not
                    // decoded, so that a character spread over two escapes in a multi-byte code
                    // page is decoded whole.
                    const bool ok = m_at + 2 <= m_rtf.size();
                    const char byte = ok ? static_cast<char>(m_rtf.mid(m_at, 2).toInt(nullptr, 16)) : '\0';
                    m_at += 2;
                    if (skipFallback > 0) {
                        --skipFallback;
                    } else if (!group.hidden && ok) {
                        m_bytes.append(byte);
                    }
                    continue;
                }
                if (skipFallback > 0) {
                    --skipFallback;
                    continue;
                }
                if (group.hidden)
                    continue;
                // An escaped backslash or brace joins the pending bytes like a literal character.
                // A backslash before a line break is a paragraph break; for CR LF the CR gives the
                // newline and the LF is then skipped as a bare line break.
                if (symbol == '\\' || symbol == '{' || symbol == '}')
                    m_bytes.append(symbol);
                else if (symbol == '~')
                    emit(QChar(0x00A0));
                else if (symbol == '_')
                    emit(QChar(0x2011));
                else if (symbol == '\n' || symbol == '\r')
                    emit(QLatin1Char('\n'));
                continue;
            }
            const qsizetype wordStart = m_at;
            while (m_at < m_rtf.size() && std::isalpha(static_cast<unsigned char>(m_rtf.at(m_at))))
                ++m_at;
            const QByteArray word = m_rtf.mid(wordStart, m_at - wordStart);
            const qsizetype numberStart = m_at;
            if (m_at < m_rtf.size() && m_rtf.at(m_at) == '-')
                ++m_at;
            while (m_at < m_rtf.size() && std::isdigit(static_cast<unsigned char>(m_rtf.at(m_at))))
                ++m_at;
            const QByteArray number = m_rtf.mid(numberStart, m_at - numberStart);
            const bool hasNumber = !number.isEmpty() && number != "-";
            const int value = hasNumber ? number.toInt() : 0;
            if (m_at < m_rtf.size() && m_rtf.at(m_at) == ' ')
                ++m_at; // the delimiter belongs to the control word

            if (isHiddenDestination(word)) {
                group.hidden = true;
                continue;
            }
            if (word == "ansicpg" && hasNumber) {
                // Bytes read so far belong to the old code page and must be decoded before it
                // changes.
                flushBytes();
                m_codePage.set(value);
                continue;
            }
            if (word == "uc") {
                group.unicodeSkip = std::max(0, value);
                continue;
            }
            if (word == "u" && hasNumber) {
                // The number is a signed 16-bit value, so negative ones are shifted up by 65536:
                // -10179 becomes 55357 (0xD83D), and with a following -8704 (0xDE00) it forms the
                // pair for U+1F600.
                if (!group.hidden)
                    emitUnit(static_cast<char16_t>(value < 0 ? value + 65536 : value));
                // Set in hidden groups too, so the fallback characters are counted off there just
                // the same.
                skipFallback = group.unicodeSkip;
                continue;
            }
            // Code page, fallback count and Unicode escapes are handled above because they matter
            // in hidden groups as well; what follows only produces text. A word not listed, such
            // as `\\b`, has no effect, and the text after it is kept.
            if (group.hidden)
                continue;
            if (word == "par" || word == "line" || word == "sect" || word == "row")
                emit(QLatin1Char('\n'));
            else if (word == "tab" || word == "cell")
                emit(QLatin1Char('\t'));
            else if (word == "emdash")
                emit(QChar(0x2014));
            else if (word == "endash")
                emit(QChar(0x2013));
            else if (word == "bullet")
                emit(QChar(0x2022));
            else if (word == "lquote")
                emit(QChar(0x2018));
            else if (word == "rquote")
                emit(QChar(0x2019));
            else if (word == "ldblquote")
                emit(QChar(0x201C));
            else if (word == "rdblquote")
                emit(QChar(0x201D));
        }
        // Text at the very end has no later brace or control word to flush it.
        flushBytes();
        return m_text;
    }

private:
    void flushBytes()
    {
        if (!m_bytes.isEmpty())
            m_text.append(m_codePage.decode(m_bytes));
        m_bytes.clear();
    }
    void emit(QChar c)
    {
        flushBytes();
        m_text.append(c);
    }
    // \u gives UTF-16 code units; a pair arrives as two \u words.
    void emitUnit(char16_t unit)
    {
        flushBytes();
        m_text.append(QChar(unit));
    }

    // References, not copies: the caller's bytes and path must outlive the extractor, which holds
    // for the temporary made in `plainText`.
    const QByteArray &m_rtf;
    const QString &m_path;
    qsizetype m_at = 0;
    QByteArray m_bytes; // text bytes in the code page, not yet decoded
    QString m_text;
    CodePage m_codePage;
};

} // namespace

QString RichText::plainText(const QByteArray &rtf, const QString &path)
{
    return Extractor(rtf, path).run();
}

QString RichText::readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(path, file.errorString());
    // Checked before reading, so an oversized file is never taken into memory.
    if (file.size() > kMaxFileBytes)
        fail(path, QStringLiteral("the file is larger than %1 bytes").arg(kMaxFileBytes));
    return plainText(file.readAll(), path);
}
