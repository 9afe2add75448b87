/*
 * Checks how documents and recordings are turned into plain text, with the status messages shown
 * on the way. Each test goes through the fixture's extract, which collects statuses and supplies a
 * factory for a fake transcriber, so no speech engine or real audio is needed. failure wraps the
 * same call and returns the error message instead.
 */
#include "Tools/Language/SourceText.h"

#include "Engine/ToolError.h"
#include "Model/FileItem.h"
#include "Platform/Core/CancelToken.h"
#include "Support/TestSandbox.h"
#include "Tools/Speech/Transcriber.h"

#include <QUuid>

#include <gtest/gtest.h>

namespace {

/// A transcriber that reports a preparing and a transcribing phase and returns fixed words.
class FakeTranscriber final : public Transcriber {
public:
    explicit FakeTranscriber(QList<TranscribedWord> words) : m_words(std::move(words)) {}

    TranscriptionEngineKind engineKind() const override { return TranscriptionEngineKind::speech; }

    TranscriptionResult transcribe(const QString &, const TranscriptionLanguage &language, const CancelToken &,
                                   const TranscriptionPhaseHandler &onPhase) const override
    {
        // Extraction must ask for automatic language detection: the id "auto" with no locale.
        EXPECT_EQ(language.localeIdentifier, std::nullopt);
        EXPECT_EQ(language.id, QStringLiteral("auto"));
        onPhase(TranscriptionPhase::preparing(0.5));
        onPhase(TranscriptionPhase::transcribing(1.0));
        return {m_words, QStringLiteral("English")};
    }

private:
    QList<TranscribedWord> m_words;
};

class SourceTextTest : public TestSandbox {
protected:
    FileItem item(const QString &file, FileKind kind) { return FileItem(QUuid::createUuid(), QUrl::fromLocalFile(file), kind, 1); }

    SourceText::Extracted extract(const FileItem &file, const QList<TranscribedWord> &words = {})
    {
        // The factory builds a new transcriber from its own copy of the words whenever it is
        // called.
        return SourceText::extract(file, CancelToken::none(), [this](const QString &text) { statuses.append(text); },
                                   [words] { return std::make_unique<FakeTranscriber>(words); });
    }

    QString failure(const FileItem &file, const QList<TranscribedWord> &words = {})
    {
        try {
            extract(file, words);
        } catch (const ToolError &error) {
            return error.userMessage();
        }
        return QStringLiteral("(no error)");
    }

    // Grows with each extract call in a test and is never cleared, so the order of checks matters.
    QStringList statuses;
};

TEST_F(SourceTextTest, ADocumentIsItsSegmentsJoinedByBlankLines)
{
    // A single line feed inside a paragraph becomes a space, and the longer run of line feeds
    // shrinks to one blank line.
    const QString file = writeFile(QStringLiteral("Notes.txt"), "one\ntwo\n\n\nthree");
    EXPECT_EQ(extract(item(file, FileKind::document)), (SourceText::Extracted{QStringLiteral("one two\n\nthree"), {}}));
    EXPECT_EQ(statuses, QStringList{QStringLiteral("Reading Notes.txt…")});
}

TEST_F(SourceTextTest, ARecordingIsItsWordsJoinedBySpaces)
{
    const QList<TranscribedWord> words{{QStringLiteral(" Hello"), 0, 0.5}, {QStringLiteral("world. "), 0.5, 1}};
    // Talk.m4a is never written, as the fake ignores the path it is given.
    const SourceText::Extracted extracted = extract(item(path(QStringLiteral("Talk.m4a")), FileKind::audio), words);
    // The words keep their own outer spaces: " Hello", a space and "world. " are joined without
    // trimming.
    EXPECT_EQ(extracted.text, QStringLiteral(" Hello world. "));
    EXPECT_EQ(extracted.words, words);
    // The fake reports two phases, so the first message must be sent before transcription begins.
    EXPECT_EQ(statuses, (QStringList{QStringLiteral("Transcribing Talk.m4a…"), QStringLiteral("Getting the transcriber ready…"),
                                     QStringLiteral("Transcribing Talk.m4a…")}));
}

TEST_F(SourceTextTest, ImagesAndSilentRecordingsFail)
{
    EXPECT_EQ(failure(item(path(QStringLiteral("a.png")), FileKind::image)),
              QStringLiteral("This tool works on documents and recordings, not images."));
    // An image is refused before any status is sent. This has to be checked before the recordings
    // below add theirs.
    EXPECT_TRUE(statuses.isEmpty());
    const QString silent = QStringLiteral("Pellovane couldn't find any speech in this recording.");
    EXPECT_EQ(failure(item(path(QStringLiteral("v.mp4")), FileKind::video)), silent);
    // Words that are blank or empty count as silence, just like an empty list.
    EXPECT_EQ(failure(item(path(QStringLiteral("v.mp4")), FileKind::video), {{QStringLiteral(" "), 0, 1}, {QString(), 1, 2}}), silent);
    EXPECT_EQ(failure(item(writeFile(QStringLiteral("blank.txt"), "\n\n"), FileKind::document)),
              QStringLiteral("This document has no text to translate."));
}

} // namespace
