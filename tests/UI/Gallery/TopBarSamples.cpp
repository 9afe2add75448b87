/*
 * Stacks five top bars over one ambient backdrop, each bar reading its own fake shell context. The
 * contexts are filled with hand-made files, selections and results before any bar is built. A
 * helper object parented to the returned widget holds the contexts along with the caches, thread
 * pool and inert desktop the bars share. Positions are computed by hand, without a layout, from
 * the bar height and a fixed gap.
 */
#include "UI/Gallery/TopBarSamples.h"

#include "UI/Shell/FakeShellContext.h"

#include "UI/Shell/AmbientBackground.h"
#include "UI/Shell/TopBar.h"

#include "App/Previews/AmbientWash.h"
#include "Platform/Desktop/Desktop.h"
#include "Util/ThumbnailCache.h"
#include "Util/WaveformCache.h"

#include <QThreadPool>
#include <QUuid>

#include <array>

namespace {

/// What the bars use, alive as long as the samples.
class BarSources final : public QObject {
public:
    explicit BarSources(QObject *parent) : QObject(parent) {}
    // Cancelling first keeps the wait short; waiting then ensures that no pool task is still
    // running when the caches are destroyed.
    ~BarSources() override
    {
        thumbnails.cancelAll();
        waveforms.cancelAll();
        pool.waitForDone();
    }
    struct InertDesktop final : pv::Desktop {
        void open(const QUrl &) override {}
        void reveal(const QList<QUrl> &) override {}
    } desktop;
    // Declared before the caches because their initialisers take it, which also means it is
    // destroyed after them.
    QThreadPool pool;
    ThumbnailCache thumbnails{pool};
    WaveformCache waveforms{pool};
    AmbientWash washes;
    std::array<FakeShellContext, 5> contexts;
};

FileItem item(const QString &name, FileKind kind, qint64 bytes, std::optional<int> pages = std::nullopt)
{
    FileItem file(QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/gallery/") + name), kind, bytes);
    file.pageCount = pages;
    return file;
}

} // namespace

QWidget *topBarSamples(QWidget *parent)
{
    constexpr int width = 960;
    constexpr int gap = 12;
    auto *host = new QWidget(parent);
    auto *sources = new BarSources(host);
    // Names the array's elements by reference, so the assignments below fill the contexts
    // themselves. The order of the names is the order of the bars from top to bottom, and their
    // number must match the array's size to compile.
    auto &[home, sorting, finished, model, single] = sources->contexts;

    home.fileList = {item(QStringLiteral("a.pdf"), FileKind::pdf, 1'200'000, 3),
                     item(QStringLiteral("b.pdf"), FileKind::pdf, 800'000, 12)};
    sorting.selectedId = QStringLiteral("video.compress");
    sorting.fileList = {item(QStringLiteral("beach.mp4"), FileKind::video, 31'000'000),
                        item(QStringLiteral("dinner.mov"), FileKind::video, 16'400'000)};
    finished.selectedId = QStringLiteral("video.compress");
    finished.fileList = {item(QStringLiteral("beach.mp4"), FileKind::video, 31'000'000)};
    finished.finishedRun = true;
    finished.status = ResultStatus{QStringLiteral("Compressed"), QStringLiteral("in 1:05")};
    model.selectedId = QStringLiteral("ai.chatPdf");
    model.languageModelReady = true;
    // The name holds something that looks like an HTML tag, so a label that read it as rich text
    // would visibly differ from one that shows it as typed.
    model.fileList = {item(QStringLiteral("<img src=x> annual report.pdf"), FileKind::pdf, 2'400'000, 48)};
    single.selectedId = QStringLiteral("pdf.compress");
    single.fileList = {item(QStringLiteral("invoice.pdf"), FileKind::pdf, 90'000, 1)};

    const int count = int(sources->contexts.size());
    // One gap above each bar and one below the last: five bars and six gaps, so 72 pixels more
    // than the bars alone.
    host->setFixedSize(width, count * TopBar::barHeight + (count + 1) * gap);
    // Made before the bars because later siblings are stacked above earlier ones; created last, it
    // would cover them.
    auto *backdrop = new AmbientBackground(sources->washes, sources->thumbnails, host);
    backdrop->setGeometry(host->rect());
    for (int index = 0; index < count; ++index) {
        auto *bar = new TopBar(sources->contexts[size_t(index)], {sources->desktop, sources->thumbnails,
                                                                   sources->waveforms},
                               host);
        bar->setGeometry(0, gap + index * (TopBar::barHeight + gap), width, TopBar::barHeight);
    }
    return host;
}
