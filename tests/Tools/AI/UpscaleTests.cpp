/*
 * Checks enlarging a picture by 2 or 4, from pure arithmetic up to a full job. The first tests
 * call small functions for the size cap, progress lines, the choice of a detailed square and
 * rounding. UpscalerProgramTest puts a shell script in place of the external program, so the tests
 * can see what UpscaleJob and Upscaler pass on, what they accept back, and how failure and
 * cancelling end. RealUpscalerTest reuses that fixture with the genuine program and is skipped
 * when it cannot be found.
 */
#include "Tools/AI/Upscale/UpscaleJob.h"
#include "Tools/AI/Upscale/Upscaler.h"

#include "Engine/ToolError.h"
#include "Platform/Core/HelperPrograms.h"
#include "Support/ExternalTools.h"
#include "Support/ImageFixtures.h"
#include "Support/TestSandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QPainter>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

FileItem fileItem(const QString &path)
{
    return FileItem(QUuid::createUuid(), QUrl::fromLocalFile(path), FileKind::image, 0);
}

// Returns the user's sentence of a ToolError. A call that does not throw gives a text that matches
// no expected sentence, so the comparison fails readably; other exceptions pass through.
QString sentenceOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const ToolError &error) {
        return error.userMessage();
    }
    return QStringLiteral("(no ToolError)");
}

// A missing stream or field turns into 0, so a failed probe gives 0 × 0 and cannot match an
// expected size.
QSize probedSize(const QString &path)
{
    const QJsonObject video = ExternalTools::firstStream(path, QStringLiteral("video"));
    return QSize(video.value(QStringLiteral("width")).toInt(), video.value(QStringLiteral("height")).toInt());
}

TEST(UpscaleFactorTest, CasesKeepTheirValuesAndTitles)
{
    ASSERT_EQ(UpscaleFactors::allCases(), (QList<UpscaleFactor>{UpscaleFactor::x2, UpscaleFactor::x4}));
    EXPECT_EQ(UpscaleFactors::rawValue(UpscaleFactor::x2), 2);
    EXPECT_EQ(UpscaleFactors::rawValue(UpscaleFactor::x4), 4);
    EXPECT_EQ(UpscaleFactors::fromRawValue(4), UpscaleFactor::x4);
    EXPECT_EQ(UpscaleFactors::fromRawValue(3), std::nullopt);
    EXPECT_EQ(UpscaleFactors::title(UpscaleFactor::x2), QStringLiteral("2×"));
    EXPECT_EQ(UpscaleFactors::title(UpscaleFactor::x4), QStringLiteral("4×"));
    EXPECT_EQ(UpscaleFactors::subtitle(UpscaleFactor::x2), QStringLiteral("Twice the width and height."));
    EXPECT_EQ(UpscaleFactors::subtitle(UpscaleFactor::x4),
              QStringLiteral("Four times the width and height — the most detail."));
    EXPECT_EQ(UpscaleOptions().factor, UpscaleFactor::x2);
}

TEST(UpscaleJobTest, NamesTheOutputWithItsFactor)
{
    // Only the last extension is replaced, so a.b.jpg keeps a.b. The factor is written with a
    // plain letter x here, unlike the × of the titles.
    EXPECT_EQ(UpscaleJob::outputName(fileItem(QStringLiteral("/p/IMG_1.heic")), UpscaleFactor::x4),
              QStringLiteral("IMG_1 4x.png"));
    EXPECT_EQ(UpscaleJob::outputName(fileItem(QStringLiteral("/p/a.b.jpg")), UpscaleFactor::x2),
              QStringLiteral("a.b 2x.png"));
    EXPECT_EQ(UpscaleJob::outputName(fileItem(QStringLiteral("/p/scan")), UpscaleFactor::x2),
              QStringLiteral("scan 2x.png"));
    EXPECT_EQ(UpscaleJob(fileItem(QStringLiteral("/p/a.jpg")), {}, HelperPrograms(QStringList{})).jobClass(),
              JobClass::heavy);
}

TEST(UpscalerTest, CapsTheOutputAt400Megapixels)
{
    struct Row {
        QSize size;
        int factor;
        bool fits;
    };
    // 10000 × 10000 at 2 gives 20000 × 20000, exactly 400 million pixels, and still fits; one more
    // column is over. 46341 squared is past the range of a signed 32-bit integer, and its 16-fold
    // area would wrap in 32 bits to 74128, which would seem to fit, so the product needs a wider
    // type. A zero side is refused.
    const Row rows[] = {{{10000, 10000}, 2, true}, {{10001, 10000}, 2, false}, {{5000, 5000}, 4, true},
                        {{5000, 5001}, 4, false},  {{46341, 46341}, 4, false}, {{0, 100}, 2, false},
                        {{1, 1}, 4, true}};
    for (const Row &row : rows)
        EXPECT_EQ(Upscaler::fitsOutputCap(row.size, row.factor), row.fits)
            << row.size.width() << "x" << row.size.height() << " at " << row.factor;
}

TEST(UpscalerTest, ReadsProgressLinesOnly)
{
    // Only a percentage from 0 to 100 counts, and it comes back as a fraction. A value above that,
    // a lone percent sign and the program's other messages give nullopt rather than a wrong
    // fraction.
    const std::pair<const char *, std::optional<double>> lines[] = {
        {"43.75%", 0.4375}, {"  0.00%", 0.0}, {"100.00%", 1.0},       {"250%", std::nullopt},
        {"vkCreateInstance failed -9", std::nullopt}, {"in.png -> out.png done", std::nullopt}, {"%", std::nullopt}};
    for (const auto &[line, fraction] : lines)
        EXPECT_EQ(Upscaler::progressFromLine(QByteArray(line)), fraction) << line;
}

TEST(UpscalerTest, PicksTheMostDetailedSquare)
{
    // Flat: no cell has energy, the first (top-left) wins, and the square is kept inside the image.
    QImage flat(300, 200, QImage::Format_RGB32);
    flat.fill(Qt::gray);
    EXPECT_EQ(Upscaler::detailedCropRect(flat, 120), QRect(0, 0, 120, 120));
    // A short side of 50 makes the square 50 pixels.
    EXPECT_EQ(Upscaler::detailedCropRect(QImage(400, 50, QImage::Format_RGB32), 205).size(), QSize(50, 50));

    // Fine stripes in one place only: the square goes there.
    QImage detailed = flat.copy();
    // Draws a checkerboard of 2 × 2 pixel squares over a patch of 60 × 40, the one area with any
    // detail.
    for (int y = 140; y < 180; ++y)
        for (int x = 220; x < 280; ++x)
            detailed.setPixelColor(x, y, (x / 2 + y / 2) % 2 ? Qt::white : Qt::black);
    const QRect found = Upscaler::detailedCropRect(detailed, 60);
    EXPECT_EQ(found.size(), QSize(60, 60));
    EXPECT_TRUE(found.intersects(QRect(220, 140, 60, 40))) << found.x() << "," << found.y();
    EXPECT_TRUE(QRect(0, 0, 300, 200).contains(found));
}

TEST(UpscalerTest, ScalesToTheRoundedSize)
{
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    // 20.5 rounds up to 21, while 0.2 would round to 0 and is raised to 1, since an image needs at
    // least one pixel each way.
    EXPECT_EQ(Upscaler::downscale(image, QSizeF(20.5, 0.2)).size(), QSize(21, 1));
}

// A stand-in for the upscaler program: a shell script that logs its arguments and answers as `body` says,
// with its models folder beside it.
class UpscalerProgramTest : public TestSandbox {
protected:
    HelperPrograms standIn(const QString &body, bool withModels = true)
    {
        const QString folder = path(QStringLiteral("helpers"));
        // The arguments are logged before the loop shifts them away, one on each line, replacing
        // the log of an earlier run. The loop leaves in, out and scale set for the body. The body
        // is added after arg(), so a %1 in it is not filled here.
        const QString script = QStringLiteral(
                                   "#!/bin/sh\n"
                                   "printf '%s\\n' \"$@\" > '%1'\n"
                                   "while [ $# -gt 0 ]; do\n"
                                   "  case \"$1\" in -i) in=\"$2\"; shift 2;; -o) out=\"$2\"; shift 2;;"
                                   " -s) scale=\"$2\"; shift 2;; *) shift;; esac\n"
                                   "done\n")
                                   .arg(path(QStringLiteral("argv.txt"))) +
                               body;
        const QString program = writeFile(QStringLiteral("helpers/realcugan-ncnn-vulkan"), script.toUtf8());
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (withModels) {
            // Makes four one-letter files, a pair for each factor. The script never reads them;
            // they only have to be present.
            for (const char *name : {"up2x-conservative", "up4x-conservative"})
                for (const char *extension : {".param", ".bin"})
                    writeFile(QStringLiteral("helpers/models-se/") + QLatin1String(name) + QLatin1String(extension), "m");
        }
        return HelperPrograms(QStringList{folder});
    }

    static QString scaling() // what the real program does to the size, done by ffmpeg
    {
        return QStringLiteral("ffmpeg -v error -y -i \"$in\" -vf scale=iw*$scale:ih*$scale \"$out\"\n");
    }

    QString picture(QSize size, bool halfTransparent = false)
    {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(QColor(200, 120, 40));
        if (halfTransparent) {
            QPainter painter(&image);
            // Source mode overwrites the pixels; under the default mode, painting with a
            // transparent colour would leave them as they are. The rectangle reaches past the
            // right edge and is clipped.
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.fillRect(size.width() / 2, 0, size.width(), size.height(), Qt::transparent);
        }
        const QString file = path(QStringLiteral("source-%1x%2.png").arg(size.width()).arg(size.height()));
        EXPECT_TRUE(ImageFixtures::writeImage(image, file, "png"));
        return file;
    }

    // An empty list means that the program has not run in this test, since the script writes the
    // log first.
    QStringList argv() const
    {
        QFile file(path(QStringLiteral("argv.txt")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    JobOutput runJob(const QString &source, UpscaleFactor factor, const HelperPrograms &programs,
                     QList<double> *fractions = nullptr)
    {
        // A new folder for each run, because output names can repeat and an existing target is
        // refused, as the last case of EveryFailureHasItsSentence shows.
        const QString staging = path(QStringLiteral("staging-%1").arg(++m_runs));
        QDir().mkpath(staging);
        UpscaleOptions options;
        options.factor = factor;
        return UpscaleJob(fileItem(source), options, programs)
            .run(QUrl::fromLocalFile(staging), [&](double f) { if (fractions) *fractions << f; }, CancelToken::none());
    }

    int m_runs = 0;
};

TEST_F(UpscalerProgramTest, WithoutTheProgramOrItsModelsTheModelIsMissing)
{
    const QString source = picture(QSize(40, 30));
    const QString missing = QStringLiteral("The upscaling model is missing from this build.");
    // First the program is absent, then it is there without models. Both give the same sentence,
    // and the missing log shows that the script was not started in the second case.
    EXPECT_EQ(sentenceOf([&] { runJob(source, UpscaleFactor::x2, HelperPrograms(QStringList{root()})); }), missing);
    EXPECT_EQ(sentenceOf([&] { runJob(source, UpscaleFactor::x2, standIn(scaling(), false)); }), missing);
    EXPECT_TRUE(argv().isEmpty());
}

TEST_F(UpscalerProgramTest, RunsTheProgramWithAnArgumentListAndKeepsItsPicture)
{
    const HelperPrograms programs = standIn(scaling());
    const QString source = picture(QSize(40, 30), true);
    for (const UpscaleFactor factor : UpscaleFactors::allCases()) {
        const int f = UpscaleFactors::rawValue(factor);
        QList<double> fractions;
        const JobOutput output = runJob(source, factor, programs, &fractions);
        EXPECT_EQ(output.url.fileName(), QStringLiteral("source-40x30 %1x.png").arg(f));
        EXPECT_EQ(output.byteSize, QFileInfo(output.url.toLocalFile()).size());
        EXPECT_EQ(probedSize(output.url.toLocalFile()), QSize(40 * f, 30 * f));
        EXPECT_EQ(fractions.value(0), 0.05);
        EXPECT_EQ(fractions.last(), 1.0);

        const QStringList args = argv();
        const QString models = QDir(path(QStringLiteral("helpers/models-se"))).absolutePath();
        // The fixed part of the command line, in order. The CPU option below depends on the
        // machine running the test, and QDir::System is needed there because device nodes are not
        // listed without it.
        QStringList expected{QStringLiteral("-s"), QString::number(f), QStringLiteral("-n"), QStringLiteral("-1"),
                             QStringLiteral("-m"), models, QStringLiteral("-f"), QStringLiteral("png"),
                             QStringLiteral("-v")};
        // Without a render device the program is sent straight to the CPU.
        if (QDir(QStringLiteral("/dev/dri")).entryList({QStringLiteral("renderD*")}, QDir::System).isEmpty())
            expected << QStringLiteral("-g") << QStringLiteral("-1");
        // The first four entries hold the input and output with temporary paths, so the fixed list
        // is compared from the fifth on; entries 1 and 3 are the paths checked below.
        EXPECT_EQ(args.mid(4), expected);
        // The program is handed a private copy, never the source itself, and writes into a private file.
        EXPECT_NE(args.value(1), source);
        EXPECT_FALSE(QFile::exists(args.value(1)));
        EXPECT_FALSE(QFile::exists(args.value(3)));

        // Transparency reaches the model as black, so the result is opaque.
        const QImage result = QImage(output.url.toLocalFile());
        EXPECT_EQ(result.pixelColor(result.width() - 4, 4), QColor(Qt::black));
        EXPECT_EQ(qAlpha(result.pixel(result.width() - 4, 4)), 255);
    }
}

TEST_F(UpscalerProgramTest, APhotoStoredTurnedIsUpscaledUpright)
{
    // 160 × 120 upright, stored 120 × 160 with orientation 6.
    const QString source = ImageFixtures::makeJpeg(path(QStringLiteral("turned.jpg")), ImageFixtures::Tags{6});
    ASSERT_FALSE(source.isEmpty());
    const JobOutput output = runJob(source, UpscaleFactor::x2, standIn(scaling()));
    // Had the orientation been ignored, the result would be 240 × 320.
    EXPECT_EQ(probedSize(output.url.toLocalFile()), QSize(320, 240));
    EXPECT_TRUE(ImageFixtures::isUprightPicture(QImage(output.url.toLocalFile())));
    // A leftover orientation tag would make viewers turn the already upright picture once more.
    EXPECT_EQ(ImageFixtures::exivTags(output.url.toLocalFile()).keys(), QStringList());
}

TEST_F(UpscalerProgramTest, EveryFailureHasItsSentence)
{
    const QString source = picture(QSize(40, 30));
    const QString text = writeFile(QStringLiteral("text.png"), "not a picture");
    EXPECT_EQ(sentenceOf([&] { runJob(text, UpscaleFactor::x2, standIn(scaling())); }),
              QStringLiteral("Pellovane couldn't read this image."));

    try {
        // The user gets a fixed sentence, while the program's own error output is kept in the
        // detail.
        runJob(source, UpscaleFactor::x2, standIn(QStringLiteral("echo 'model load failed' >&2\nexit 3\n")));
        ADD_FAILURE() << "a failing program was not reported";
    } catch (const ToolError &error) {
        EXPECT_EQ(error.userMessage(), QStringLiteral("Pellovane couldn't run the upscaler on this image."));
        EXPECT_TRUE(error.detail().contains(QStringLiteral("model load failed")));
    }

    // A program that reports success but writes the wrong size, or nothing, is not trusted.
    EXPECT_EQ(sentenceOf([&] {
                  runJob(source, UpscaleFactor::x4,
                         standIn(QStringLiteral("ffmpeg -v error -y -i \"$in\" -vf scale=iw*2:ih*2 \"$out\"\n")));
              }),
              QStringLiteral("Pellovane couldn't finish upscaling this image."));
    EXPECT_EQ(sentenceOf([&] { runJob(source, UpscaleFactor::x2, standIn(QStringLiteral("exit 0\n"))); }),
              QStringLiteral("Pellovane couldn't finish upscaling this image."));

    const QString taken = writeFile(QStringLiteral("taken.png"), "already here");
    EXPECT_EQ(sentenceOf([&] {
                  Upscaler::upscale(QUrl::fromLocalFile(source), QUrl::fromLocalFile(taken), 2, standIn(scaling()),
                                    CancelToken::none(), {});
              }),
              QStringLiteral("Pellovane couldn't create the PNG file."));
}

// A PNG header that claims `size` with no pixels behind it: enough for the size check, which reads no pixels.
QByteArray pngClaiming(QSize size)
{
    // The CRC that PNG puts after each chunk, worked out one bit at a time. 0u - (crc & 1u) is a
    // mask of all ones when the low bit is set and of zeros otherwise, so the constant is mixed in
    // only then.
    const auto crc32 = [](const QByteArray &bytes) {
        quint32 crc = 0xFFFFFFFFu;
        for (const char byte : bytes) {
            crc ^= quint8(byte);
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    };
    // PNG stores numbers with the high byte first: 12000 becomes 00 00 2E E0.
    const auto be32 = [](quint32 value) {
        QByteArray bytes;
        for (const int shift : {24, 16, 8, 0})
            bytes.append(char((value >> shift) & 0xFF));
        return bytes;
    };
    // The chunk's data is 4 + 4 + 5 = 13 bytes, the length written in front of it; the four
    // letters count for the CRC but not for the length. The explicit 5 is needed because the bytes
    // contain zeros, which would end a C string early.
    const QByteArray ihdr = QByteArray("IHDR") + be32(quint32(size.width())) + be32(quint32(size.height())) +
                            QByteArray("\x08\x02\x00\x00\x00", 5);
    const QByteArray idat("IDAT");
    const QByteArray iend("IEND");
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + be32(13) + ihdr + be32(crc32(ihdr)) + be32(0) + idat +
           be32(crc32(idat)) + be32(0) + iend + be32(crc32(iend));
}

TEST_F(UpscalerProgramTest, RefusesOutputsAboveTheCapBeforeAnyWork)
{
    // 108 million pixels are below the cap by themselves, but doubling both sides gives 432
    // million. The empty argument log then shows that the refusal came before the program was
    // started.
    const QString huge = writeFile(QStringLiteral("huge.png"), pngClaiming(QSize(12000, 9000)));
    EXPECT_EQ(sentenceOf([&] { runJob(huge, UpscaleFactor::x2, standIn(scaling())); }),
              QStringLiteral("This image is too large to upscale on this computer."));
    EXPECT_TRUE(argv().isEmpty());
}

TEST_F(UpscalerProgramTest, CancellingEndsTheProgram)
{
    const QString pidFile = path(QStringLiteral("pid"));
    // exec makes sleep take over the shell's process id, so the id in the file belongs to the
    // process that has to end; without it sleep could be a separate child.
    const HelperPrograms programs = standIn(QStringLiteral("echo $$ > '%1'\nexec sleep 600\n").arg(pidFile));
    const QString source = picture(QSize(40, 30));
    CancelToken cancel;
    std::atomic<bool> cancelled = false;
    std::atomic<bool> finished = false;
    // The call blocks until the program ends, so it gets its own thread. An exception that left
    // the thread function would terminate the whole test program, hence the catches inside.
    std::thread run([&] {
        try {
            Upscaler::upscale(QUrl::fromLocalFile(source), QUrl::fromLocalFile(path(QStringLiteral("out.png"))), 2,
                              programs, cancel, {});
        } catch (const Cancelled &) {
            cancelled = true;
        } catch (const std::exception &error) {
            ADD_FAILURE() << error.what();
        }
        // Releases the waiting loop below when the call ends before the script has written its id.
        finished = true;
    });
    // Wait for the program to have started (it writes its process id), then cancel.
    while (QFileInfo(pidFile).size() == 0 && !finished)
        QThread::msleep(20);
    QFile file(pidFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString pid = QString::fromLatin1(file.readAll()).trimmed();
    ASSERT_TRUE(QFileInfo::exists(QStringLiteral("/proc/") + pid));
    cancel.cancel();
    run.join();
    EXPECT_TRUE(cancelled);
    // A process that was killed but not yet waited for still has its /proc entry, so this also
    // demands that it was reaped before the call returned.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/proc/") + pid));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("out.png"))));
}

// The real program, when scripts/fetch-vision-models has put it beside the tests.
class RealUpscalerTest : public UpscalerProgramTest {
protected:
    void SetUp() override
    {
        UpscalerProgramTest::SetUp();
        if (!Upscaler::locate(HelperPrograms()))
            GTEST_SKIP() << "no upscaler program in this build (scripts/fetch-vision-models)";
    }
};

TEST_F(RealUpscalerTest, MakesExactlyTwiceAndFourTimesTheSize)
{
    // A smooth colour ramp: the largest values are 235, 245 and 246, so the modulo never wraps and
    // no hard edge appears.
    QImage image(48, 36, QImage::Format_RGB32);
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 48; ++x)
            image.setPixelColor(x, y, QColor((x * 5) % 256, (y * 7) % 256, ((x + y) * 3) % 256));
    const QString source = path(QStringLiteral("photo.jpg"));
    ASSERT_TRUE(ImageFixtures::writeImage(image, source, "jpg"));
    for (const UpscaleFactor factor : UpscaleFactors::allCases()) {
        const int f = UpscaleFactors::rawValue(factor);
        const JobOutput output = runJob(source, factor, HelperPrograms());
        EXPECT_EQ(probedSize(output.url.toLocalFile()), QSize(48 * f, 36 * f));
        EXPECT_EQ(ImageFixtures::exivTags(output.url.toLocalFile()).keys(), QStringList());
    }
    const Upscaler::Comparison comparison = Upscaler::comparisonCrop(image, 2, HelperPrograms(), CancelToken::none());
    // The square cannot exceed the short side of 36, and at factor 2 that makes 72 × 72. Before
    // and after share this size, so they can be compared directly.
    EXPECT_EQ(comparison.before.size(), QSize(72, 72));
    EXPECT_EQ(comparison.after.size(), QSize(72, 72));
}

} // namespace
