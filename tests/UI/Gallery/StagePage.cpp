#include "UI/Gallery/StagePage.h"

#include "UI/Stage/CompareSlider.h"
#include "UI/Stage/FailedResult.h"
#include "UI/Stage/FilePill.h"
#include "UI/Stage/FilePreview.h"
#include "UI/Stage/JobQueueModel.h"
#include "UI/Stage/ProgressRing.h"
#include "UI/Stage/QueueCard.h"
#include "UI/Stage/ResultHero.h"
#include "UI/Stage/StageEditor.h"
#include "UI/Stage/StageRules.h"
#include "UI/Stage/TwoPanelStage.h"

#include "Model/ToolCatalog.h"
#include "Platform/Desktop/Desktop.h"
#include "Util/ThumbnailCache.h"
#include "Util/WaveformCache.h"

#include <QDir>

#include <QGridLayout>
#include <QPainter>
#include <QThreadPool>
#include <QVBoxLayout>

namespace {

/// What the page's views use, kept alive as long as the page.
class StageSources final : public QObject {
public:
    explicit StageSources(QObject *parent) : QObject(parent) {}
    // Stops the work before the members go. They are destroyed in reverse order, caches first and
    // pool last, so a job still running at that point could reach a cache that is gone. Cancelling
    // comes before waiting, so that the wait need not last for work nobody wants any more.
    ~StageSources() override
    {
        thumbnails.cancelAll();
        waveforms.cancelAll();
        pool.waitForDone();
    }
    // Ignores requests to open or reveal files, as the paths under /gallery are made up.
    struct InertDesktop final : pv::Desktop {
        void open(const QUrl &) override {}
        void reveal(const QList<QUrl> &) override {}
    } desktop;
    // Declared before the caches because both take it in their initialisers.
    QThreadPool pool;
    ThumbnailCache thumbnails{pool};
    WaveformCache waveforms{pool};
    StageServices services() { return {desktop, thumbnails, waveforms}; }
};

// Only a video gets a picture size, a length (65 s, that is 1:05) and a codec; for another kind,
// such as the PDF in the file pill, these fields keep their defaults.
FileItem item(const QString &name, qint64 bytes, FileKind kind = FileKind::video)
{
    FileItem file(QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/gallery/") + name), kind, bytes);
    if (kind == FileKind::video) {
        file.pixelSize = QSizeF(1920, 1080);
        file.durationSeconds = 65;
        file.codecSummary = QStringLiteral("H.264");
    }
    return file;
}

/// A flat swatch with a word in it, for the compare slider's two sides.
class Swatch final : public QWidget {
public:
    Swatch(QColor color, QString word, QWidget *parent) : QWidget(parent), m_color(color), m_word(std::move(word))
    {
        // Reads the member, not the parameter: word has been moved from by now and may be empty.
        setAccessibleName(m_word);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_color);
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, m_word);
    }

private:
    QColor m_color;
    QString m_word;
};

} // namespace

QWidget *stagePage()
{
    auto *page = new QWidget;
    auto *sources = new StageSources(page);
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(24, 24, 24, 24);
    grid->setSpacing(24);

    const FileItem running = item(QStringLiteral("holiday.mp4"), 48'000'000);
    const FileItem done = item(QStringLiteral("interview.mov"), 120'000'000);
    const FileItem failed = item(QStringLiteral("protected-trailer.m4v"), 9'000'000);
    const FileItem waiting = item(QStringLiteral("a very long file name that needs to be cut in the middle.mp4"), 3'000'000);
    const FileResult output{QUrl::fromLocalFile(QStringLiteral("/gallery/interview-small.mp4")), 31'000'000};
    // One row for each of four states: running at 42 %, done, failed and pending. The finished and
    // the failed row leave the last field unset, while the other two give a number there.
    const QList<QueueRow> rows{{running, JobState::running(0.42), 12'000'000},
                               {done, JobState::done(output), std::nullopt},
                               {failed, JobState::failed(QStringLiteral("This video is DRM protected.")), std::nullopt},
                               {waiting, JobState::pending(), 900'000}};
    // Repeats the rows as a batch, in the same order and with the same states, so that the figures
    // computed below from both agree. Nothing runs it, so isRunning is set by hand.
    BatchView batch;
    batch.isRunning = true;
    for (const QueueRow &row : rows)
        batch.items << JobRunner::Item{QUuid::createUuid(), row.file, row.state, std::nullopt, std::nullopt};
    auto *queueRows = new JobQueueModel(nullptr, {}, page);
    queueRows->setListedRows(rows);
    auto *queue = new QueueCard(sources->services(), *queueRows,
                                {StageRules::figures(rows, batch, true), {}, QStringLiteral("Couldn't finish"),
                                 QStringLiteral("Compress")},
                                page);
    queue->setFixedSize(820, 420);
    grid->addWidget(queue, 0, 0);

    ResultHero::Spec hero;
    // These figures stand apart from the files: the source has 120,000,000 bytes and the output
    // 31,000,000. Going from 800 to 700 saves 100 of 800, or 12.5 %, which falls between two whole
    // percentages.
    hero.beforeBytes = 800;
    hero.afterBytes = 700;
    hero.showsSaving = true; // the gallery's hero is a compression
    hero.output = output;
    hero.source = done;
    hero.keepGoing = {*ToolCatalog::tool(QStringLiteral("video.trim")), *ToolCatalog::tool(QStringLiteral("video.gif"))};
    hero.reduceMotion = true;
    auto *heroView = new ResultHero(sources->services(), hero, page);
    heroView->setFixedSize(620, 620);
    grid->addWidget(heroView, 0, 1, 2, 1);

    auto *preview = new FilePreview(sources->services(),
                                    {running, {}, true, [](QWidget *parent) {
                                         // The overlay is made with the parent passed in, which
                                         // then owns it, and its layout keeps the ring centred at
                                         // whatever size the overlay gets. The ring's 0.125 is an
                                         // eighth of a turn, independent of the 0.42 in the queue.
                                         auto *overlay = new QWidget(parent);
                                         auto *column = new QVBoxLayout(overlay);
                                         column->addWidget(new ProgressRing(0.125, ProgressRing::defaultSize, overlay),
                                                           0, Qt::AlignCenter);
                                         return overlay;
                                     }},
                                    page);
    preview->setFixedSize(820, 300);
    grid->addWidget(preview, 1, 0);

    // The two sides are passed as functions that build a swatch for the parent they are given.
    // Flat colours with a word make it plain which side is which and where the split falls.
    auto *compare = new CompareSlider(
        3.0, [] {}, [](QWidget *parent) { return new Swatch(QColor(0x5E5CE6), QStringLiteral("Before"), parent); },
        [](QWidget *parent) { return new Swatch(QColor(0x30B0C7), QStringLiteral("After"), parent); }, page);
    compare->setSplit(0.3);
    compare->setFixedSize(820, 280);
    grid->addWidget(compare, 2, 0);

    auto *side = new QWidget(page);
    auto *column = new QVBoxLayout(side);
    column->setSpacing(16);
    auto *pill = new FilePill(sources->services(), item(QStringLiteral("deck.pdf"), 2'000'000, FileKind::pdf), side);
    // The pill and the note are aligned left and keep their own width; the placeholder and the
    // failed result below have no alignment and fill the column.
    column->addWidget(pill, 0, Qt::AlignLeft);
    column->addWidget(new StageNote(QStringLiteral("Subtitles are burnt into the picture."), QStringLiteral("info.circle"),
                                    side),
                      0, Qt::AlignLeft);
    column->addWidget(new OutputPlaceholder(QStringLiteral("doc.text"), QStringLiteral("Summary"),
                                            QStringLiteral("The model stopped before it finished."), false, [] {}, side));
    column->addWidget(new FailedResult(QStringLiteral("The file is damaged."), [] {}, side));
    side->setFixedWidth(620);
    grid->addWidget(side, 2, 1);

    // A result that is no smaller version of its source (a clip's frames, a folder): no saving, and no
    // invitation to drag a folder into a chat.
    const QString frames = QDir::temp().filePath(QStringLiteral("gallery/interview frames"));
    // Unlike the paths under /gallery, this folder is really created. mkpath() also makes missing
    // parents and succeeds if the folder is already there, so the page can be built repeatedly.
    QDir().mkpath(frames);
    ResultHero::Spec folderHero;
    // The byte counts do fall, by 64,000,000, so they alone would suggest a saving; showsSaving is
    // left at its default here, whereas the first hero sets it.
    folderHero.beforeBytes = 120'000'000;
    folderHero.afterBytes = 56'000'000;
    folderHero.output = FileResult{QUrl::fromLocalFile(frames), 56'000'000};
    folderHero.source = done;
    folderHero.reduceMotion = true;
    auto *folderView = new ResultHero(sources->services(), folderHero, page);
    folderView->setFixedSize(620, 520);
    grid->addWidget(folderView, 3, 1);
    return page;
}
