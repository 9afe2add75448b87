/*
 * Splits a query into words, marks the catalogue's built tools against them and sorts the hits
 * into a best match and two lists. A tool stays in only if every word earns a mark from its title,
 * synonyms, accepted kinds or category; the marks add up, and accepting the current file's kind
 * adds a bonus. The first synonym that was hit travels with the ranked tool and becomes its reason
 * line. A query without words skips the scoring and lists suggested or most used tools.
 */
#include "Model/ToolSearch.h"

#include "Model/ToolCatalog.h"

#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ToolSearch {
namespace {

// Added once per tool, not per word. With a one-word query it lifts a mark of 80 to 95, past a
// bare synonym hit of 90 but still below an exact title's 100.
constexpr int kFileKindBonus = 15;
constexpr int kMostUsedCount = 5;
constexpr int kOtherWithoutKind = 6;
// Applies only to a query with words; the suggestions for an empty query are listed in full.
constexpr int kAlsoForFileLimit = 3;
constexpr int kOtherWithKind = 4;

/// How a stored synonym is written in a reason; a synonym not listed is shown as it is.
QString shownForm(const QString &synonym)
{
    static const QHash<QString, QString> display{
        {u"whatsapp"_s, u"WhatsApp"_s}, {u"discord"_s, u"Discord"_s}, {u"heic"_s, u"HEIC"_s},
        {u"pdf"_s, u"PDF"_s},           {u"jpg"_s, u"JPG"_s},         {u"mp4"_s, u"MP4"_s},
        {u"gif"_s, u"GIF"_s},           {u"srt"_s, u"SRT"_s},         {u"vtt"_s, u"VTT"_s},
        {u"ocr"_s, u"OCR"_s},           {u"gps"_s, u"GPS"_s},         {u"exif"_s, u"EXIF"_s},
    };
    return display.value(synonym, synonym);
}

/// The detail a tool adds to the reason for one synonym, keyed by identifier and synonym.
std::optional<QString> reasonDetail(const QString &toolId, const QString &synonym)
{
    static const QHash<QString, QString> details{
        {u"video.compress\nwhatsapp"_s, u"fits under 16 MB"_s},
        {u"video.compress\ndiscord"_s, u"fits under 10 MB"_s},
        {u"video.compress\nemail"_s, u"fits under 25 MB"_s},
        {u"image.convert\nheic"_s, u"converts to JPG"_s},
        {u"pdf.compress\nsmaller"_s, u"shrinks the file"_s},
        {u"pdf.password\nlock"_s, u"adds a password"_s},
        {u"pdf.password\nunlock"_s, u"removes a password"_s},
    };
    // The line break joins identifier and synonym into one key. The synonym must be lower case, as
    // those coming from score() are.
    const auto found = details.constFind(toolId + u'\n' + synonym);
    if (found == details.cend())
        return std::nullopt;
    return *found;
}

QStringList kindWords(FileKind kind)
{
    switch (kind) {
    case FileKind::video: return {u"video"_s, u"movie"_s, u"clip"_s};
    case FileKind::audio: return {u"audio"_s, u"sound"_s, u"music"_s};
    case FileKind::image: return {u"image"_s, u"photo"_s, u"picture"_s};
    case FileKind::pdf: return {u"pdf"_s};
    case FileKind::document: return {u"document"_s, u"text"_s};
    }
    return {};
}

QString categorySuffix(ToolCategory category)
{
    switch (category) {
    case ToolCategory::video: return u" Video"_s;
    case ToolCategory::audio: return u" Audio"_s;
    case ToolCategory::images: return u" Image"_s;
    case ToolCategory::pdf: return u" PDF"_s;
    case ToolCategory::ai: return {};
    }
    return {};
}

// Counts a character outside the basic plane as one, where QString's own size would count two.
qsizetype codePointCount(const QString &text)
{
    return text.toUcs4().size();
}

struct Ranked {
    Tool tool;
    int position = 0;
    int score = 0;
    std::optional<QString> matched;
};

Result rankedResult(const Ranked &ranked)
{
    return Result{ranked.tool, title(ranked.tool), reason(ranked.tool, ranked.matched)};
}

Result summaryResult(const Tool &tool)
{
    return Result{tool, title(tool), tool.summary};
}

bool containsTool(const QList<Result> &results, const QString &id)
{
    return std::any_of(results.begin(), results.end(), [&id](const Result &result) { return result.id() == id; });
}

} // namespace

QList<Result> Groups::all() const
{
    QList<Result> flat;
    if (best)
        flat.append(*best);
    flat.append(alsoForFile);
    flat.append(other);
    return flat;
}

QStringList words(const QString &query)
{
    QStringList found;
    QString current;
    // Going by code points keeps letters stored as surrogate pairs whole. "MP4-to GIF" gives mp4,
    // to and gif.
    for (const char32_t codePoint : query.toLower().toUcs4()) {
        if (QChar::isLetterOrNumber(codePoint)) {
            current.append(QString::fromUcs4(&codePoint, 1));
        } else if (!current.isEmpty()) {
            found.append(current);
            current.clear();
        }
    }
    if (!current.isEmpty())
        found.append(current);
    return found;
}

QString title(const Tool &tool)
{
    // A namesake must have another identifier, so the tool does not count as its own double.
    const QList<Tool> &built = ToolCatalog::builtTools();
    const bool shared = std::any_of(built.begin(), built.end(), [&tool](const Tool &other) {
        return other.id != tool.id && other.name == tool.name;
    });
    return shared ? tool.name + categorySuffix(tool.category) : tool.name;
}

// The best mark of each word counts, not the sum of its hits. For a tool titled "Compress Video"
// with the synonym "whatsapp", the words "comp" and "what" give 80 for the title's start plus 70
// for the synonym's start, 150 in total, with whatsapp as the match. An empty word list yields a
// total of 0 rather than nothing.
std::optional<Score> score(const Tool &tool, const QStringList &words)
{
    const QString lowerTitle = title(tool).toLower();
    const QStringList titleParts = lowerTitle.split(u' ', Qt::SkipEmptyParts);
    QStringList synonyms;
    for (const QString &synonym : tool.synonyms)
        synonyms.append(synonym.toLower());
    QStringList matchWords;
    for (const FileKind kind : tool.acceptedKinds)
        matchWords.append(kindWords(kind));
    matchWords.append(ToolCategories::displayName(tool.category).toLower());

    Score result;
    for (const QString &word : words) {
        int titleMark = 0;
        if (lowerTitle == word)
            titleMark = 100;
        else if (lowerTitle.startsWith(word))
            titleMark = 80;
        else if (std::any_of(titleParts.begin(), titleParts.end(),
                             [&word](const QString &part) { return part.startsWith(word); }))
            titleMark = 60;

        int mark = titleMark;
        std::optional<QString> synonymHit;
        const auto equal = std::find(synonyms.begin(), synonyms.end(), word);
        if (equal != synonyms.end()) {
            // An exact title hit already says it all; the synonym then earns and explains nothing.
            if (titleMark != 100) {
                mark = std::max(mark, 90);
                synonymHit = *equal;
            }
        } else if ((titleMark == 60 || titleMark == 0) && codePointCount(word) >= 3) {
            // A prefix hit is worth 70, so it is tried only where the title gave less; the minimum
            // of three characters keeps one or two letters from matching the start of a synonym.
            const auto prefix = std::find_if(synonyms.begin(), synonyms.end(),
                                             [&word](const QString &synonym) { return synonym.startsWith(word); });
            if (prefix != synonyms.end()) {
                mark = std::max(mark, 70);
                synonymHit = *prefix;
            }
        }
        if (std::any_of(matchWords.begin(), matchWords.end(),
                        [&word](const QString &matchWord) { return matchWord.startsWith(word); }))
            mark = std::max(mark, 40);

        // One word without a mark drops the tool, however well the others fit.
        if (mark == 0)
            return std::nullopt;
        result.total += mark;
        if (!result.matched && synonymHit)
            result.matched = synonymHit;
    }
    return result;
}

QString reason(const Tool &tool, const std::optional<QString> &synonym)
{
    if (!synonym)
        return tool.summary;
    const QString matches = u"Matches \u201C"_s + shownForm(*synonym) + u"\u201D"_s;
    if (const std::optional<QString> detail = reasonDetail(tool.id, *synonym))
        return matches + u": "_s + *detail;
    return matches;
}

Groups search(const QString &query, std::optional<FileKind> fileKind, const MostUsedTools &mostUsed)
{
    const QStringList queryWords = words(query);
    Groups groups;

    if (queryWords.isEmpty()) {
        // The best match stays empty here, since nothing is ranked. An unset mostUsed gives an
        // empty list instead of being called.
        const QList<Tool> listed = fileKind ? ToolCatalog::suggested(*fileKind)
                                            : (mostUsed ? mostUsed(kMostUsedCount) : QList<Tool>{});
        for (const Tool &tool : listed)
            groups.alsoForFile.append(summaryResult(tool));
        return groups;
    }

    QList<Ranked> ranking;
    const QList<Tool> &built = ToolCatalog::builtTools();
    for (int position = 0; position < built.size(); ++position) {
        const Tool &tool = built.at(position);
        const std::optional<Score> marks = score(tool, queryWords);
        if (!marks)
            continue;
        // The bonus comes after the word test, so accepting the file's kind cannot bring in a tool
        // that failed a word.
        int total = marks->total;
        if (fileKind && tool.acceptedKinds.contains(*fileKind))
            total += kFileKindBonus;
        ranking.append(Ranked{tool, position, total, marks->matched});
    }
    // Without a hit the suggestions for the file are left out too, and first() below needs an
    // entry.
    if (ranking.isEmpty())
        return groups;
    // Higher scores come first; ties keep catalogue order.
    std::stable_sort(ranking.begin(), ranking.end(), [](const Ranked &a, const Ranked &b) {
        return a.score != b.score ? a.score > b.score : a.position < b.position;
    });

    groups.best = rankedResult(ranking.first());
    const QList<Ranked> rest = ranking.mid(1);
    if (!fileKind) {
        for (const Ranked &ranked : rest.mid(0, kOtherWithoutKind))
            groups.other.append(rankedResult(ranked));
        return groups;
    }

    for (const Ranked &ranked : rest) {
        // Hits that accept the file's kind are collected without limit here; of the rest, those
        // after the fourth are dropped.
        if (ranked.tool.acceptedKinds.contains(*fileKind))
            groups.alsoForFile.append(rankedResult(ranked));
        else if (groups.other.size() < kOtherWithKind)
            groups.other.append(rankedResult(ranked));
    }
    // Suggestions line up behind the hits even if they match no word. With one hit in the list,
    // the cut to three leaves room for two of them.
    for (const Tool &tool : ToolCatalog::suggested(*fileKind)) {
        if (tool.id != groups.best->id() && !containsTool(groups.alsoForFile, tool.id))
            groups.alsoForFile.append(summaryResult(tool));
    }
    groups.alsoForFile = groups.alsoForFile.mid(0, kAlsoForFileLimit);
    return groups;
}

} // namespace ToolSearch
