// Measures the GUI-thread cost of the PDF tool models over a large selection: one size estimate, and the
// longest lateness of a 10 ms timer while the OCR model analyses the selection and while the compress model
// prepares a batch (lock check on the look-up pool, prompts for the locked files on the GUI thread).

#include "App/ToolModels/PdfCompressModel.h"
#include "App/ToolModels/PdfOCRModel.h"
#include "Util/PdfUnlockPrompt.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFont>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include <unistd.h>

namespace {

const QString kPassword = QStringLiteral("bench-secret");

/// A small PDF of `pages` pages, each with a line of text unless `blank`.
bool writePdf(const QString &path, int pages, bool blank)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A5));
    QPainter painter(&writer);
    if (!painter.isActive())
        return false;
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            writer.newPage();
        if (!blank)
            painter.drawText(QPointF(200, 400), QStringLiteral("Page %1 of a benchmark document").arg(page + 1));
    }
    return painter.end();
}

bool encrypt(const QString &input, const QString &output)
{
    const int code = QProcess::execute(QStringLiteral("qpdf"), {QStringLiteral("--encrypt"), kPassword, kPassword,
                                                                QStringLiteral("256"), QStringLiteral("--"), input,
                                                                output});
    return code == 0;
}

/// Answers every password question at once with the right password.
class KnowingPrompt final : public PdfUnlockPrompt {
public:
    void promptPassword(const QUrl &, bool, Answer answer) override { answer(kPassword); }
    void announceWrongPassword(const QUrl &, std::function<void()> dismissed) override { dismissed(); }
};

/// The longest lateness of a 10 ms timer while `work` runs until `done` says so, in milliseconds.
double longestStall(const std::function<void()> &work, const std::function<bool()> &done, double *wallMs)
{
    QElapsedTimer wall;
    QElapsedTimer sinceTick;
    double longest = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longest = std::max(longest, double(sinceTick.nsecsElapsed()) / 1e6 - 10.0);
        sinceTick.restart();
    });
    ticker.start();
    sinceTick.start();
    wall.start();
    work();
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    *wallMs = double(wall.nsecsElapsed()) / 1e6;
    // The last stretch counts too: the stall may end with the work.
    longest = std::max(longest, double(sinceTick.nsecsElapsed()) / 1e6 - 10.0);
    return std::max(0.0, longest);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    int fileCount = 2000;
    const QStringList arguments = application.arguments();
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--files")); at > 0 && at + 1 < arguments.size())
        fileCount = std::max(1, arguments.at(at + 1).toInt());

    QTemporaryDir work;
    const QDir folder(work.path());
    const QString text = folder.filePath(QStringLiteral("text.pdf"));
    const QString blank = folder.filePath(QStringLiteral("blank.pdf"));
    const QString locked = folder.filePath(QStringLiteral("locked.pdf"));
    if (!work.isValid() || !writePdf(text, 3, false) || !writePdf(blank, 2, true) || !encrypt(text, locked)) {
        std::fputs("cannot make the fixtures (is qpdf installed?)\n", stderr);
        return 1;
    }

    // Every 500th file is locked; the others alternate between a text and a blank document.
    QList<FileItem> files;
    int lockedCount = 0;
    for (int index = 0; index < fileCount; ++index) {
        const bool isLocked = index % 500 == 499;
        lockedCount += isLocked ? 1 : 0;
        const QString original = isLocked ? locked : (index % 2 ? blank : text);
        const QString link = folder.filePath(QStringLiteral("file %1.pdf").arg(index, 4, 10, QLatin1Char('0')));
        if (::link(QFile::encodeName(original).constData(), QFile::encodeName(link).constData()) != 0) {
            std::fputs("cannot make the hard links\n", stderr);
            return 1;
        }
        files << FileItem(QUuid::createUuid(), QUrl::fromLocalFile(link), FileKind::pdf, QFileInfo(link).size());
    }

    PdfCompressModel compress;
    std::vector<double> estimates;
    qint64 predicted = 0;
    for (int run = 0; run < 7; ++run) {
        QElapsedTimer timer;
        timer.start();
        predicted = compress.estimate(files).after;
        estimates.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(estimates.begin(), estimates.end());

    // What the machine itself costs: the same timer over an idle event loop.
    QElapsedTimer idle;
    double idleMs = 0;
    const double idleStall = longestStall([&] { idle.start(); }, [&] { return idle.elapsed() >= 2000; }, &idleMs);

    PdfOCRModel ocr;
    bool analysed = false;
    double analyseMs = 0;
    const double analyseStall =
        longestStall([&] { ocr.analyze(files, [&] { analysed = true; }); }, [&] { return analysed; }, &analyseMs);

    KnowingPrompt prompt;
    compress.setUnlockPrompt(&prompt);
    double startMs = 0;
    const double startStall = longestStall([&] { compress.start(files); },
                                           [&] { return !compress.isPreparing(); }, &startMs);
    const qsizetype batched = compress.runner()->items().size();
    compress.cancel();
    while (compress.runner()->isRunning())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);

    std::printf("%d PDFs (%d locked), hard links of two small documents\n\n", fileCount, lockedCount);
    std::printf("| measure | result | wall time |\n|---|---|---|\n");
    std::printf("| one Compress PDF estimate (median of 7) | %.2f ms | predicted %lld bytes |\n", estimates[3],
                static_cast<long long>(predicted));
    std::printf("| longest stall of an idle event loop (the machine's noise) | %.1f ms | %.0f ms |\n", idleStall,
                idleMs);
    std::printf("| longest GUI stall during Make Searchable analysis | %.1f ms | %.0f ms (%d pages, %d to read) |\n",
                analyseStall, analyseMs, ocr.totalPages(), ocr.pagesToOCR());
    std::printf("| longest GUI stall during a Compress PDF start | %.1f ms | %.0f ms (%lld jobs) |\n", startStall,
                startMs, static_cast<long long>(batched));
    const bool met = analyseStall < 50 && startStall < 50;
    std::printf("\ntarget: every stall below 50 ms: %s\n", met ? "met" : "NOT met");
    return met ? 0 : 3;
}
