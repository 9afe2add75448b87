// Measures the main window's GUI thread under the heaviest everyday loads, for bench/gui-latency/run:
//  - compress <clip>…: the clips dropped on the window and listed, then compressed with the default options:
//    measured from the start of the batch until it has finished;
//  - finalize <clip>…: the same batch, with today's results folder on a file system of its own (a tmpfs
//    mounted there, which needs the right to mount), so that filing each output copies it;
//  - drop <folder>: every file of the folder dropped on the window at once, until every file's facts have
//    been probed;
//  - tool <tool id> <folder>: the tool opened first, then every clip of the folder dropped on the window,
//    until every file is probed, no estimate on screen still reads "Estimating…" and every thumbnail on
//    screen is shown, then on while the window's backdrop fades to the clips' look. The time printed is
//    the time until the files settled.
//  - chat <pdf>: the PDF listed in the chat, indexed, then one question answered by a slow stand-in model
//    (2 s per answer, off the GUI thread): measured from the question until the answer shows;
//  - translate <document>…: the documents translated by the same slow stand-in (0.3 s per batch of twelve):
//    measured from the start until the last one is filed;
//  - duplicates <folder>: the find-duplicates tool opened, every photo of the folder dropped on it: measured
//    until the sets are found and their cards shown;
//  - summarize <document>, removeBg <photo>, upscale <photo>: see AiJobCases.h.
// The run's home, settings, caches and results live in a scratch folder. A 5-ms heartbeat runs throughout; the
// longest gap between two beats is the longest stall, and the most CPU time the GUI thread spent between two
// beats the longest stretch of its own work (which a busy machine does not inflate). Prints one line
// "case|files|elapsed ms|longest stall ms|longest busy stretch ms|" on stdout and, on stderr, a timeline of the
// stalls and of the event deliveries that took 20 ms (or 8 ms of CPU time) or more.

#include "App/AI/ChatPdfModel.h"
#include "App/AI/FindDuplicatesModel.h"
#include "App/AI/TranslateModel.h"
#include "App/AppModel.h"
#include "App/AppServices.h"
#include "App/Settings.h"
#include "App/Updater.h"
#include "Engine/JobRunner.h"
#include "Engine/OutputPolicy.h"
#include "Model/ToolCatalog.h"
#include "Model/ToolIds.h"
#include "Platform/Desktop/Desktop.h"
#include "UI/Shell/ApplicationLook.h"
#include "UI/Shell/MainWindow.h"
#include "UI/Components/MediaBackendWarmup.h"
#include "UI/Components/MediaThumbnail.h"
#include "DesignSystem/Kit/Label.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Language/LanguageModel.h"
#include "Tools/Language/LanguageModelLocation.h"

#include "AiJobCases.h"
#include "StallTimeline.h"
#include "Support/TmpfsMount.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <QThreadPool>
#include <QElapsedTimer>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

class NoDesktop final : public pv::Desktop {
public:
    void open(const QUrl &) override {}
    void reveal(const QList<QUrl> &) override {}
};

void drop(QWidget &window, const QList<QUrl> &urls)
{
    QMimeData data;
    data.setUrls(urls);
    const QPoint middle = window.rect().center();
    QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    // The pointer takes a moment to reach the window and let go: the drag and the drop are two events.
    QTest::qWait(100);
    QDropEvent dropped(QPointF(middle), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &dropped);
}

/// A language model that takes its time: every answer waits `delayMs` (checking the cancel token), then
/// cites page 2, or "translates" a batch by prefixing each text. Any thread.
class SlowLanguageModel final : public LanguageModel {
public:
    explicit SlowLanguageModel(int delayMs) : m_delayMs(delayMs) {}
    LanguageModelAvailability availability() const override { return {}; }
    std::unique_ptr<LanguageSession> makeSession(const QString &instructions) override
    {
        return std::make_unique<Session>(instructions, m_delayMs);
    }

private:
    class Session final : public LanguageSession {
    public:
        Session(QString instructions, int delayMs) : LanguageSession(std::move(instructions)), m_delayMs(delayMs) {}
        QString respond(const QString &prompt, const CancelToken &cancel) override
        {
            wait(cancel);
            if (!prompt.contains(QStringLiteral("Answer with the same keys")))
                return QStringLiteral("The deadline is 5 March [p. 2].");
            QJsonObject texts = QJsonDocument::fromJson(prompt.mid(prompt.indexOf(QStringLiteral("\n\n")) + 2).toUtf8()).object();
            for (auto it = texts.begin(); it != texts.end(); ++it)
                it.value() = QStringLiteral("ES: ") + it.value().toString();
            return QString::fromUtf8(QJsonDocument(texts).toJson(QJsonDocument::Compact));
        }

    protected:
        QString structuredReply(const QString &prompt, const GenerationSchema &, const CancelToken &cancel) override
        {
            return respond(prompt, cancel);
        }

    private:
        void wait(const CancelToken &cancel) const
        {
            for (int waited = 0; waited < m_delayMs; waited += 10) {
                cancel.throwIfCancelled();
                QThread::msleep(10);
            }
        }
        int m_delayMs;
    };
    int m_delayMs;
};

bool probed(const FileItem &file)
{
    switch (file.kind) {
    case FileKind::video:
    case FileKind::audio: return file.durationSeconds.has_value();
    case FileKind::image: return file.pixelSize.has_value();
    case FileKind::pdf: return file.pageCount.has_value();
    case FileKind::document: return true;
    }
    return true;
}

/// Whether what the window shows for the listed files has caught up: no estimate still pending and every
/// preview thumbnail in view shown (or given up).
bool caughtUp(const QWidget &window)
{
    for (const auto *label : window.findChildren<pv::Label *>())
        if (label->isVisible() && label->text() == QStringLiteral("Estimating…"))
            return false;
    for (const auto *thumbnail : window.findChildren<MediaThumbnail *>())
        if (thumbnail->isVisible() && !thumbnail->image() && thumbnail->isLoading())
            return false;
    return true;
}

/// How long the window's backdrop takes to fade to a new look, with a margin.
constexpr int fadeTailMs = 800;

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir scratch;
    for (const char *variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(variable, QFile::encodeName(scratch.path()));
    TimingApplication application(argc, argv);
    ApplicationLook::install(); // as the application does
    StallTimeline timeline;
    application.setTimeline(&timeline);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: %s compress <clip>… | finalize <clip>… | drop <folder> | tool <tool id> <folder> | chat <pdf> | "
                     "translate <document>… | duplicates <folder> | summarize <document> | removeBg <photo> | upscale <photo>\n",
                     argv[0]);
        return 2;
    }
    const QString mode = arguments.first();
    std::optional<TmpfsMount> otherFileSystem;
    if (mode == QLatin1String("finalize")) {
        const QString day = OutputPolicy().datedDirectory(QDateTime::currentDateTime()).toLocalFile();
        QDir().mkpath(day);
        otherFileSystem.emplace(day, "size=512m,mode=0755");
        if (!otherFileSystem->isMounted()) {
            std::fprintf(stderr, "cannot mount a tmpfs on %s: %s\n", qPrintable(day),
                         qPrintable(otherFileSystem->error()));
            return 3;
        }
    }

    // As the application does first thing at start-up.
    const MediaBackendWarmup mediaWarmup;
    // The language tools count as available with a model file in place; the stand-in answers for it.
    const bool language = mode == QLatin1String("chat") || mode == QLatin1String("translate")
                          || AiJobCases::needsLanguageModel(mode);
    if (language) {
        QDir().mkpath(LanguageModelLocation::defaultModelsFolder());
        QFile file(LanguageModelLocation::defaultModelsFolder() + QStringLiteral("/stand-in.gguf"));
        if (file.open(QIODevice::WriteOnly))
            file.write("GGUF");
    }
    SlowLanguageModel slowModel(mode == QLatin1String("chat") || AiJobCases::needsLanguageModel(mode) ? 2000 : 300);
    QThreadPool languagePool;
    AppModelEnvironment environment;
    if (language)
        environment.language = LanguageServices{&slowModel, &languagePool};
    Settings settings(scratch.filePath(QStringLiteral("settings.ini")));
    AppServices services(settings.store());
    NoDesktop desktop;
    AppModel model(settings, std::make_unique<Updater>(), environment);
    MainWindow window(model, services, desktop);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;

    QList<QUrl> urls;
    const bool perTool = mode == QLatin1String("tool");
    if (perTool && arguments.size() < 3) {
        std::fprintf(stderr, "usage: %s tool <tool id> <folder>\n", argv[0]);
        return 2;
    }
    const bool folderMode = mode == QLatin1String("drop") || mode == QLatin1String("duplicates") || perTool;
    if (folderMode) {
        const QDir folder(arguments.at(perTool ? 2 : 1));
        for (const QString &name : folder.entryList(QDir::Files, QDir::Name))
            urls.append(QUrl::fromLocalFile(folder.filePath(name)));
    } else {
        for (const QString &path : arguments.mid(1))
            urls.append(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    }

    QElapsedTimer clock;
    std::optional<qint64> settledMs; // when the files were settled, if the run measures on after that
    bool finished = false;
    qint64 stall = 0;
    qint64 busy = 0;
    if (mode == QLatin1String("compress") || mode == QLatin1String("finalize")) {
        // The batch is what is measured: the clips are dropped and probed first, as a user would see them
        // listed before pressing the button.
        drop(window, urls);
        model.select(*ToolCatalog::tool(QStringLiteral("video.compress")));
        JobRunner *runner = model.runner(QStringLiteral("video.compress"));
        // The dropped files are read on a worker: the list is complete once all of them are listed.
        const bool ready = QTest::qWaitFor(
            [&] {
                return model.files().size() == urls.size()
                       && std::all_of(model.files().begin(), model.files().end(), probed);
            },
            60000);
        QTest::qWait(500); // the first paint of the listed clips and the backdrop's fade
        Heartbeat heartbeat(&timeline);
        timeline.mark(QStringLiteral("batch started"));
        clock.start();
        model.startTool(QStringLiteral("video.compress"));
        finished = ready && QTest::qWaitFor([runner] { return runner->isFinished(); }, 600000)
                   && runner->successCount() == int(urls.size());
        timeline.mark(QStringLiteral("batch finished"));
        stall = heartbeat.longestMs();
        busy = heartbeat.longestBusyMs();
        if (!finished) {
            std::fprintf(stderr, "the batch did not finish: running %d, finished %d\n", runner->isRunning(),
                         runner->isFinished());
            for (const JobRunner::Item &item : runner->items())
                std::fprintf(stderr, "  %s: running %d, done %d, failed %d (%s) %.2f\n",
                             qPrintable(item.source.displayName()), item.state.isRunning(), item.state.isDone(),
                             item.state.isFailed(), qPrintable(item.state.message()), item.state.progress());
        }
    } else if (mode == QLatin1String("chat")) {
        model.select(*ToolCatalog::tool(QStringLiteral("ai.chatPdf")));
        model.receive(urls, false);
        ChatPdfModel &chat = *model.toolModel<ChatPdfModel>(ToolIds::aiChatPdf);
        const bool ready = QTest::qWaitFor([&] { return chat.status().kind() == ChatPdfModel::Status::Kind::ready; }, 60000);
        QTest::qWait(500);
        Heartbeat heartbeat(&timeline);
        timeline.mark(QStringLiteral("asked"));
        clock.start();
        chat.setDraft(QStringLiteral("What are the key dates?"));
        chat.ask();
        finished = ready && QTest::qWaitFor([&] { return chat.messages().size() == 2 && !chat.thinking(); }, 60000);
        QTest::qWait(100); // the answer's bubble and the marked page
        timeline.mark(QStringLiteral("answered"));
        stall = heartbeat.longestMs();
        busy = heartbeat.longestBusyMs();
    } else if (mode == QLatin1String("translate")) {
        model.select(*ToolCatalog::tool(QStringLiteral("ai.translate")));
        model.receive(urls, false);
        TranslateModel &translate = *model.toolModel<TranslateModel>(ToolIds::aiTranslate);
        const bool listed = QTest::qWaitFor([&] { return model.files().size() == urls.size(); }, 60000);
        QTest::qWait(500);
        Heartbeat heartbeat(&timeline);
        timeline.mark(QStringLiteral("started"));
        clock.start();
        translate.start(model.files());
        finished = listed && QTest::qWaitFor([&] { return translate.isFinished(); }, 600000)
                   && translate.successCount() == int(urls.size());
        timeline.mark(QStringLiteral("filed"));
        stall = heartbeat.longestMs();
        busy = heartbeat.longestBusyMs();
    } else if (mode == QLatin1String("duplicates")) {
        model.select(*ToolCatalog::tool(QStringLiteral("ai.findDuplicates")));
        QTest::qWait(300);
        Heartbeat heartbeat(&timeline);
        timeline.mark(QStringLiteral("dropped"));
        clock.start();
        drop(window, urls);
        FindDuplicatesModel &dupes = *model.toolModel<FindDuplicatesModel>(ToolIds::aiFindDuplicates);
        finished = QTest::qWaitFor(
            [&] {
                return model.files().size() == urls.size() && dupes.phase().kind() == FindDuplicatesModel::Phase::Kind::ready
                       && caughtUp(window);
            },
            600000);
        timeline.mark(QStringLiteral("sets found and shown"));
        stall = heartbeat.longestMs();
        busy = heartbeat.longestBusyMs();
        std::fprintf(stderr, "%lld sets, %d duplicates\n", static_cast<long long>(dupes.groups().size()), dupes.duplicateCount());
    } else if (AiJobCases::handles(mode)) {
        const std::optional<AiJobCases::Measure> measure = AiJobCases::run(mode, model, window, urls, timeline);
        if (!measure)
            return 3;
        timeline.print();
        std::printf("%s|%lld|%lld|%lld|%lld|\n", qPrintable(mode), static_cast<long long>(urls.size()),
                    static_cast<long long>(measure->elapsedMs), static_cast<long long>(measure->stallMs),
                    static_cast<long long>(measure->busyMs));
        return measure->finished ? 0 : 1;
    } else if (perTool) {
        model.select(*ToolCatalog::tool(arguments.at(1)));
        QTest::qWait(300); // the tool's empty stage settles before the files arrive
        Heartbeat heartbeat(&timeline);
        timeline.mark(QStringLiteral("dropped"));
        clock.start();
        drop(window, urls);
        finished = QTest::qWaitFor(
            [&] {
                return model.files().size() == urls.size()
                       && std::all_of(model.files().begin(), model.files().end(), probed) && caughtUp(window);
            },
            600000);
        timeline.mark(QStringLiteral("every file listed, probed and shown"));
        settledMs = clock.elapsed();
        // The window's backdrop is still fading to the clips' look: its frames count too.
        QTest::qWait(fadeTailMs);
        timeline.mark(QStringLiteral("the backdrop's fades done"));
        stall = heartbeat.longestMs();
        busy = heartbeat.longestBusyMs();
    } else {
        QTest::qWait(500); // the window's first paints and the backdrop's fade, as for the batch
        Heartbeat heartbeat(&timeline);
        timeline.mark(QStringLiteral("dropped"));
        clock.start();
        drop(window, urls);
        finished = QTest::qWaitFor(
            [&] {
                return model.files().size() == urls.size()
                       && std::all_of(model.files().begin(), model.files().end(), probed);
            },
            600000);
        timeline.mark(QStringLiteral("every file listed and probed"));
        stall = heartbeat.longestMs();
        busy = heartbeat.longestBusyMs();
    }
    timeline.print();
    std::printf("%s|%lld|%lld|%lld|%lld|\n", qPrintable(perTool ? arguments.at(1) : mode),
                static_cast<long long>(urls.size()), static_cast<long long>(settledMs.value_or(clock.elapsed())),
                static_cast<long long>(stall), static_cast<long long>(busy));
    return finished ? 0 : 1;
}
