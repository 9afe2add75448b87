#pragma once

#include "Engine/JobRunner.h"
#include "Model/FileItem.h"
#include "Util/PdfUnlockPrompt.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <deque>
#include <optional>

/// Helpers of the PDF tool model tests.
namespace PdfModelTestSupport {

/// A prompt that answers every question at once from a script (nothing = Cancel) and records the files it
/// was asked about, in order. Running out of answers cancels.
class ScriptedPrompt final : public PdfUnlockPrompt {
public:
    explicit ScriptedPrompt(std::deque<std::optional<QString>> answers = {}) : m_answers(std::move(answers)) {}

    void promptPassword(const QUrl &file, bool wasWrong, Answer answer) override;
    void announceWrongPassword(const QUrl &file, std::function<void()> dismissed) override;

    QList<QUrl> askedFiles;

private:
    std::deque<std::optional<QString>> m_answers;
};

/// A file item of `kind` for the file at `path` with its current size.
FileItem item(const QString &path, FileKind kind = FileKind::pdf);

/// Writes a one-page PDF whose page carries one annotation of `subtype` ("Text", "Highlight", …), built
/// object by object with a correct cross-reference table. Adds a test failure and returns false when it
/// cannot be written or qpdf finds it unsound.
bool writeAnnotatedPdf(const QString &path, const QByteArray &subtype);

/// Records the runner's items the moment its batch starts (all pending then); `calledAtStart` runs right
/// after, while the batch is running.
class BatchWatch {
public:
    explicit BatchWatch(JobRunner &runner, std::function<void()> calledAtStart = {});
    std::optional<QList<JobRunner::Item>> firstBatch;
    int batches = 0;

private:
    QObject m_context; // ends the connection with the watch
};

/// Waits for the runner's batch to end; false when it does not within the test's patience.
bool waitUntilFinished(JobRunner &runner);

} // namespace PdfModelTestSupport
