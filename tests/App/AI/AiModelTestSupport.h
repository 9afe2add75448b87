#pragma once

#include "App/Intelligence/LanguageServices.h"
#include "Model/FileItem.h"
#include "Support/ScriptedLanguageModel.h"
#include "Support/TestSandbox.h"

#include <QSemaphore>
#include <QTest>
#include <QThreadPool>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <memory>

/// A sandbox with a scripted language model and a pool of its own for the language tools' runs; the pool is
/// waited for before the model goes.
class LanguageToolTest : public TestSandbox {
public:
    /// An item for the file at `path` (which need not exist) of `kind`.
    static FileItem item(const QString &path, FileKind kind, std::optional<double> duration = std::nullopt)
    {
        FileItem file(QUuid::createUuid(), QUrl::fromLocalFile(path), kind, 1000);
        file.durationSeconds = duration;
        return file;
    }

protected:
    void TearDown() override
    {
        pool.waitForDone();
        TestSandbox::TearDown();
    }

    LanguageServices language() { return {&model, &pool}; }

    /// Drives the event loop until `done` holds (generously: real transcription and OCR run on a busy machine).
    static bool waitFor(const std::function<bool()> &done) { return QTest::qWaitFor(done, 120'000); }

    /// Free text gets `text`, a structured request an empty record (every field empty).
    static ScriptedLanguageModel::Responder answering(const QString &text)
    {
        return [text](const ScriptedLanguageModel::Request &request) {
            return request.schema ? QStringLiteral("{}") : text;
        };
    }

    ScriptedLanguageModel model{answering(QStringLiteral("The gist of it."))};
    QThreadPool pool;
};

/// Lets a scripted answer wait until the test opens the gate; `reached` is released when a request arrives.
struct AnswerGate {
    std::shared_ptr<QSemaphore> reached = std::make_shared<QSemaphore>();
    std::shared_ptr<QSemaphore> open = std::make_shared<QSemaphore>();

    ScriptedLanguageModel::Responder holding(const ScriptedLanguageModel::Responder &then) const
    {
        return [reached = reached, open = open, then](const ScriptedLanguageModel::Request &request) {
            reached->release();
            open->acquire();
            return then(request);
        };
    }
    bool waitUntilReached() const { return QTest::qWaitFor([this] { return reached->tryAcquire(); }, 60'000); }
};
