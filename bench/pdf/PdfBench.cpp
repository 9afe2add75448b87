// Times make-searchable and compress on a generated scanned PDF against the tesseract and qpdf programs
// (medians of three runs each, ours and the program's in turn).

#include "Tools/PDF/Compress/PdfCompressor.h"
#include "Tools/PDF/OCR/PdfOCRProcessor.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace {

// Draws page images, binds them into an image-only PDF, then runs two comparisons through
// medianSeconds, printing a row for each. The inputs are prepared before any timing starts, and
// everything is written to one temporary folder that disappears when main returns. A failed
// comparison is carried as negative seconds, which report turns into a message and main into exit
// status 1.
constexpr int kPages = 10;
constexpr int kRuns = 3;
// Pixels per point at 200 dpi, about 2.78, so the 12-point text becomes 33 pixels high after
// truncation.
constexpr double kScale = 200.0 / 72.0;

// A US Letter page scanned at 200 dpi: a few lines of text on slightly grainy paper.
QImage scannedPage(int number)
{
    // 8.5 by 11 inches at 200 dpi. One byte per pixel is what lets the grain loop below treat each
    // row as plain uchar values.
    QImage image(QSize(1700, 2200), QImage::Format_Grayscale8);
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the pixels are changed directly.
        QPainter painter(&image);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(int(12 * kScale));
        painter.setFont(font);
        painter.setPen(Qt::black);
        for (int line = 0; line < 40; ++line)
            painter.drawText(QPointF(200, 250 + line * 45),
                             QStringLiteral("Invoice %1 line %2: delivered goods, amount %3.00 EUR, paid in full.")
                                 .arg(number)
                                 .arg(line + 1)
                                 .arg((number * 37 + line * 11) % 1000));
    }
    // Seeding with the page number repeats the same grain on every launch while giving each page
    // its own.
    QRandomGenerator random{quint32(number)};
    for (int y = 0; y < image.height(); ++y) {
        uchar *row = image.scanLine(y);
        // Darkens each pixel by 0 to 23, so white ends between 232 and 255. The clamp keeps dark
        // text at 0, where a negative value would wrap round to near white.
        for (int x = 0; x < image.width(); ++x)
            row[x] = uchar(std::max(0, int(row[x]) - int(random.bounded(24))));
    }
    return image;
}

// The one-minute load average, as the system reports it.
QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 0);
}

// Puts one image on each page and draws no text, so the words exist only as pixels.
bool writeScannedPdf(const QString &pdf, const QStringList &images)
{
    QPdfWriter writer(pdf);
    // At 72 units per inch one painter unit is one point, so the 612 by 792 rectangle below covers
    // the whole Letter page.
    writer.setResolution(72);
    writer.setPageLayout(QPageLayout(QPageSize(QSizeF(612, 792), QPageSize::Point), QPageLayout::Portrait, QMarginsF(),
                                     QPageLayout::Point, QMarginsF()));
    QPainter painter(&writer);
    for (int index = 0; index < images.size(); ++index) {
        // The writer already starts on a first page. Calling newPage for index 0 too would leave a
        // blank page in front.
        if (index > 0)
            writer.newPage();
        painter.drawImage(QRectF(0, 0, 612, 792), QImage(images[index]));
    }
    return painter.end();
}

bool runProgram(const QString &program, const QStringList &arguments)
{
    QProcess process;
    // The program's errors show up on our own stderr, while its standard output is kept out of the
    // report.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    // A timeout of -1 waits as long as needed, here and for the finish, so a slow run is measured
    // and not cut off.
    if (!process.waitForStarted(-1)) {
        QTextStream(stderr) << QStringLiteral("%1 could not be started: %2\n").arg(program, process.errorString());
        return false;
    }
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit)
        return false;
    // qpdf exits with 3 when it succeeded with warnings.
    return process.exitCode() == 0 || (program == QLatin1String("qpdf") && process.exitCode() == 3);
}

// Times `ours` and `theirs` in turn, `runs` times each, so that a busy machine slows both alike, and gives
// the median of each in seconds; a negative value when one failed.
std::pair<double, double> medianSeconds(int runs, const std::function<bool()> &ours, const std::function<bool()> &theirs)
{
    std::vector<double> oursTimes;
    std::vector<double> theirTimes;
    for (int run = 0; run < runs; ++run) {
        // The pair holds pointers, so the times land in the vectors outside the loop.
        for (auto [work, times] : {std::pair{&ours, &oursTimes}, std::pair{&theirs, &theirTimes}}) {
            QElapsedTimer timer;
            timer.start();
            if (!(*work)())
                return {-1, -1};
            times->push_back(timer.nsecsElapsed() / 1e9);
        }
    }
    // Sorts its own copy. Three times of 2.0, 3.5 and 2.2 give 2.2, and an even count averages the
    // middle two. There must be at least one time, so runs has to be 1 or more.
    const auto median = [](std::vector<double> times) {
        std::sort(times.begin(), times.end());
        const size_t middle = times.size() / 2;
        return times.size() % 2 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
    };
    return {median(oursTimes), median(theirTimes)};
}

void report(QTextStream &out, const QString &name, double ours, double theirs, const QString &program)
{
    // A failed side has no time to compare: say which one failed instead of printing a negative time.
    if (ours < 0 || theirs < 0) {
        const QString failed = ours < 0 ? QStringLiteral("our %1 failed").arg(name)
                                        : QStringLiteral("the %1 program failed or is not installed").arg(program);
        out << QStringLiteral("%1 | %2 pages | no comparison: %3\n").arg(name, -9).arg(kPages).arg(failed);
        out.flush();
        return;
    }
    // A ratio below 1 means ours was faster: 4 s against 5 s prints 0.80, with 2.50 and 2.00
    // pages/s.
    out << QStringLiteral("%1 | %2 pages | ours %3 s (%4 pages/s) | %5 %6 s (%7 pages/s) | ratio %8\n")
               .arg(name, -9)
               .arg(kPages)
               .arg(ours, 0, 'f', 2)
               .arg(kPages / ours, 0, 'f', 2)
               .arg(program)
               .arg(theirs, 0, 'f', 2)
               .arg(kPages / theirs, 0, 'f', 2)
               .arg(ours / theirs, 0, 'f', 2);
    // Shows the row as soon as its comparison is done, before the next long one begins.
    out.flush();
}

} // namespace

int main(int argc, char **argv)
{
    // Drawing text needs a QGuiApplication for its fonts, so it has to exist before the first page
    // is made.
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    const QDir dir(folder.path());

    QStringList images;
    for (int page = 1; page <= kPages; ++page) {
        const QString path = dir.filePath(QStringLiteral("page %1.png").arg(page, 2, 10, QLatin1Char('0')));
        QImage image = scannedPage(page);
        // PNG stores resolution per metre: 200 / 0.0254 rounds to 7874. The PDF does not depend on
        // it, since the pages are drawn into a fixed rectangle.
        image.setDotsPerMeterX(qRound(200 / 0.0254));
        image.setDotsPerMeterY(qRound(200 / 0.0254));
        if (!image.save(path))
            return 1;
        images.append(path);
    }
    const QString scanned = dir.filePath(QStringLiteral("scanned.pdf"));
    if (!writeScannedPdf(scanned, images))
        return 1;
    // Tesseract accepts a text file of image paths, one per line, and so handles all the pages in
    // one run. The scope below closes the file, which flushes it to disk before tesseract reads
    // it.
    const QString list = dir.filePath(QStringLiteral("pages.txt"));
    {
        QFile file(list);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(images.join(QLatin1Char('\n')).toUtf8() + '\n');
    }

    const QUrl source = QUrl::fromLocalFile(scanned);
    const auto ignore = [](double) {};
    out << QStringLiteral("%1 cores, load average %2; medians of %3 runs, ours and the program's in turn\n")
               .arg(QThread::idealThreadCount())
               .arg(loadAverage())
               .arg(kRuns);
    const auto [ocrOurs, ocrTheirs] = medianSeconds(
        kRuns,
        [&] {
            PdfOCRProcessor::makeSearchable(source, QUrl::fromLocalFile(dir.filePath(QStringLiteral("ocr.pdf"))),
                                            QStringLiteral("en-US"), std::nullopt, ignore, CancelToken::none());
            return true;
        },
        [&] {
            // Tesseract starts from the PNG pages, while our side starts from the PDF. It adds
            // .pdf to the output base name itself.
            return runProgram(QStringLiteral("tesseract"),
                              {list, dir.filePath(QStringLiteral("tesseract")), QStringLiteral("-l"),
                               QStringLiteral("eng"), QStringLiteral("--dpi"), QStringLiteral("200"),
                               QStringLiteral("quiet"), QStringLiteral("pdf")});
        });
    report(out, QStringLiteral("OCR"), ocrOurs, ocrTheirs, QStringLiteral("tesseract"));

    const auto [compressOurs, compressTheirs] = medianSeconds(
        kRuns,
        [&] {
            PdfCompressor::compress(source, QUrl::fromLocalFile(dir.filePath(QStringLiteral("compressed.pdf"))),
                                    PdfCompressLevel::medium, std::nullopt, ignore, CancelToken::none());
            return true;
        },
        [&] {
            // Without --recompress-flate, qpdf would leave streams that are already
            // flate-compressed as they are.
            return runProgram(QStringLiteral("qpdf"), {QStringLiteral("--recompress-flate"),
                                                       QStringLiteral("--object-streams=generate"), scanned,
                                                       dir.filePath(QStringLiteral("qpdf.pdf"))});
        });
    report(out, QStringLiteral("Compress"), compressOurs, compressTheirs, QStringLiteral("qpdf"));
    // The sizes must be read here, while the temporary folder still exists. A missing output
    // counts as 0 bytes.
    out << QStringLiteral("sizes: source %1 bytes, ours (medium) %2, qpdf %3\n")
               .arg(QFileInfo(scanned).size())
               .arg(QFileInfo(dir.filePath(QStringLiteral("compressed.pdf"))).size())
               .arg(QFileInfo(dir.filePath(QStringLiteral("qpdf.pdf"))).size());
    return ocrOurs < 0 || ocrTheirs < 0 || compressOurs < 0 || compressTheirs < 0 ? 1 : 0;
}
