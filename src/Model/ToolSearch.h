#pragma once

#include "Model/FileKind.h"
#include "Model/Tool.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

/// Turns the text typed into the tool search field into a ranked, grouped list of available tools, each with
/// a one-line reason. Pure functions over the catalogue: any thread.
namespace ToolSearch {

/// One listed tool.
struct Result {
    Tool tool;
    /// The name shown, from `title(tool)`.
    QString title;
    /// One line saying why the tool is listed.
    QString reason;

    /// The identity of a result: its tool's identifier.
    const QString &id() const { return tool.id; }

    bool operator==(const Result &) const = default;
};

struct Groups {
    std::optional<Result> best;
    /// Further tools for the current file's kind.
    QList<Result> alsoForFile;
    /// Further hits.
    QList<Result> other;

    /// `best` when present, then `alsoForFile`, then `other`.
    QList<Result> all() const;

    bool operator==(const Groups &) const = default;
};

/// Supplies the most used available tools, at most `limit` of them (the usage counts live above this layer).
using MostUsedTools = std::function<QList<Tool>(int limit)>;

/// The whole search for `query`, favouring tools that accept `fileKind` (the first input file's kind, or
/// nothing). `mostUsed` is consulted only for an empty query without a file kind. Never fails.
Groups search(const QString &query, std::optional<FileKind> fileKind, const MostUsedTools &mostUsed);

/// The name a tool is listed and matched under: its name, with " Video", " Audio", " Image" or " PDF" after
/// it when another available tool has exactly the same name (nothing is added for AI tools).
QString title(const Tool &tool);

/// The query's words: lower-cased without regard to locale, split into maximal runs of letters and numbers.
QStringList words(const QString &query);

/// A tool's total mark for `words` and the first synonym that earned a mark, or nothing when some word
/// earns nothing for it. Exposed so the scoring can be checked on its own; `search` adds the file-kind bonus.
struct Score {
    int total = 0;
    std::optional<QString> matched;
    bool operator==(const Score &) const = default;
};
std::optional<Score> score(const Tool &tool, const QStringList &words);

/// The reason line of a ranked tool: its summary without a matched synonym, else
/// Matches “<shown form>” with ": <detail>" where the tool has a detail for that synonym.
QString reason(const Tool &tool, const std::optional<QString> &synonym);

} // namespace ToolSearch
