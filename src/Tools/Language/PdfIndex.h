#pragma once

#include "Tools/Language/DocChunk.h"
#include "Tools/Language/RetrievedChunk.h"

#include <QList>
#include <QString>
#include <QStringList>

/// The in-memory index of one PDF's text for questions about it: every page's text cut into chunks of at
/// most 500 characters, found again by the words they share with a question (no sentence-embedding model is
/// available, so retrieval is by keywords). Read-only once built: `retrieve` may be called from any thread.
class PdfIndex {
public:
    static constexpr int kMaxChunkCharacters = 500;

    /// Builds the index of the PDF at `path` on the calling thread (long for a big PDF). Throws ToolError
    /// "Pellovane couldn't read this PDF." when it cannot be opened, the password sentence when it is locked,
    /// and the no-readable-text sentence when no page yields any text.
    explicit PdfIndex(const QString &path);

    /// Every chunk in document order; never empty.
    const QList<DocChunk> &chunks() const { return m_chunks; }
    /// The document's page count, so that cited pages can be checked.
    int pageCount() const { return m_pageCount; }

    /// At most `k` chunks sharing words with `question`, the most shared distinct words first, equal scores in
    /// document order; none when the question has no word of three characters or more.
    QList<RetrievedChunk> retrieve(const QString &question, int k) const;

    /// A page's raw text as chunks: lines trimmed of spaces and tabs, blank ones dropped, joined with single
    /// spaces, then split sentence-first into pieces of at most `maxChars` characters. Empty for blank text.
    static QStringList chunk(const QString &text, int maxChars);

private:
    QList<DocChunk> m_chunks;
    int m_pageCount = 0;
};
