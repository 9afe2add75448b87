/*
 * Checks how a picture becomes a WebP file through a separate helper program. The pixels are laid
 * out as PAM bytes, put in a hand-off file in the temporary folder, and the helper is started with
 * that file and the output path. The argument and PAM steps are called directly; the whole path
 * runs through the fixture's `encode`, with either the installed cwebp or a shell script put in
 * its place. Tests of the whole path also look for leftover hand-off files, because success,
 * failure and cancellation must each remove theirs.
 */
#include "Tools/Images/WebPEncoder.h"

#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Core/HelperPrograms.h"

#include "Support/ExternalTools.h"
#include "Support/ImageFixtures.h"
#include "Support/TestSandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include <atomic>
#include <signal.h>
#include <thread>

using namespace ImageFixtures;

namespace {

QStringList handOffFiles()
{
    // Matches by name prefix only, so a hand-off file left in the same temporary folder by any
    // other run would be counted too.
    return QDir(QDir::tempPath()).entryList({QStringLiteral("pellovane-webp-*")}, QDir::Files);
}

class WebPEncoderTest : public TestSandbox {
protected:
    /// A stand-in for cwebp: a shell script with `body`, executable, used by `encode` from now on.
    void useStandIn(const QByteArray &body)
    {
        // The script sees the helper's arguments by position: `$4` is the PAM hand-off file and
        // `$6` the output path.
        const QString file = writeFile(QStringLiteral("cwebp"), "#!/bin/sh\n" + body);
        // The script is started directly as a program, so it needs its execute bit.
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        programs.setOverrideURL(WebPEncoder::programName(), file);
    }

    void encode(const QString &source, const QString &output, double quality, bool stripGPS,
                const CancelToken &cancel = CancelToken::none())
    {
        WebPEncoder::encode(QUrl::fromLocalFile(source), QUrl::fromLocalFile(output), quality, stripGPS, programs,
                            cancel);
    }

    // Tests either override the one program or assign a whole new object to change the search
    // folders.
    HelperPrograms programs{QStringList{QStringLiteral("/usr/bin")}};
};

TEST(WebPEncoderArgumentsTest, qualityIsAWholePercentRoundedHalfAwayFromZero)
{
    EXPECT_EQ(WebPEncoder::qualityArgument(0.85), 85);
    // 0.005 gives 0.5 percent and must become 1, and 0.125 below gives 12.5 and must become 13;
    // rounding halves to even would give 0 and 12.
    EXPECT_EQ(WebPEncoder::qualityArgument(0.005), 1);
    EXPECT_EQ(WebPEncoder::qualityArgument(0.0), 0);
    EXPECT_EQ(WebPEncoder::qualityArgument(1.0), 100);
    EXPECT_EQ(WebPEncoder::qualityArgument(0.125), 13);
    // Each path stays one list element, so its space needs no quoting.
    EXPECT_EQ(WebPEncoder::arguments(0.85, QStringLiteral("/tmp/a b.pam"), QStringLiteral("/out/x y.webp")),
              (QStringList{QStringLiteral("-quiet"), QStringLiteral("-q"), QStringLiteral("85"),
                           QStringLiteral("/tmp/a b.pam"), QStringLiteral("-o"), QStringLiteral("/out/x y.webp")}));
}

TEST(WebPEncoderPamTest, threeByTwoPictureHasTheExactLayout)
{
    QImage image(3, 2, QImage::Format_ARGB32);
    // Every channel gets its own formula, so swapped channels, rows or columns change the bytes
    // read below.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            image.setPixel(x, y, qRgba(10 * x, 100 + y, 200, 255 - x));
    const QByteArray pam = WebPEncoder::pamBytes(image);
    const QByteArray header = "P7\nWIDTH 3\nHEIGHT 2\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    ASSERT_TRUE(pam.startsWith(header));
    // 3 × 2 pixels of 4 bytes make 24. The assertion also stops the test before the pointer
    // arithmetic below could read past a shorter buffer.
    ASSERT_EQ(pam.size(), header.size() + 24);
    const auto *pixels = reinterpret_cast<const uchar *>(pam.constData() + header.size());
    // Second row, third pixel: R, G, B, A.
    const uchar *p = pixels + (1 * 3 + 2) * 4;
    EXPECT_EQ(p[0], 20);
    EXPECT_EQ(p[1], 101);
    EXPECT_EQ(p[2], 200);
    EXPECT_EQ(p[3], 253);
}

TEST(WebPEncoderPamTest, premultipliedPixelsAreStoredWithStraightAlpha)
{
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    // `setPixel` stores the value as it is in this format, so red 128 is already multiplied by
    // alpha 128. Undoing that gives 128 × 255 / 128 = 255, with a tolerance of 1 for rounding.
    image.setPixel(0, 0, qRgba(128, 0, 0, 128));
    const QByteArray pam = WebPEncoder::pamBytes(image);
    // The only pixel is the last four bytes, so the header's length doesn't matter here.
    const auto *p = reinterpret_cast<const uchar *>(pam.constData() + pam.size() - 4);
    EXPECT_NEAR(p[0], 255, 1);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], 0);
    EXPECT_EQ(p[3], 128);
}

TEST(WebPEncoderPamTest, aPictureThatCannotBeConvertedIsRefused)
{
    try {
        WebPEncoder::pamBytes(QImage());
        FAIL();
    } catch (const ToolError &error) {
        EXPECT_EQ(error.userMessage(), QStringLiteral("Pellovane couldn't prepare this image for WebP."));
    }
}

TEST_F(WebPEncoderTest, aHelperThatCannotStartFailsAndLeavesNoHandOff)
{
    // Found by the override (no check is made), but not a program.
    programs.setOverrideURL(WebPEncoder::programName(), writeFile(QStringLiteral("cwebp"), "not a program"));
    const QString source = makeJpeg(path(QStringLiteral("in.jpg")));
    EXPECT_THROW(encode(source, path(QStringLiteral("o.webp")), 0.8, false), std::runtime_error);
    EXPECT_TRUE(handOffFiles().isEmpty());
}

TEST_F(WebPEncoderTest, writesAnUprightWebPWithoutMetadata)
{
    // This test runs the real encoder, so it stops here if none is installed.
    ASSERT_TRUE(WebPEncoder::isAvailable(programs)) << "the webp package provides /usr/bin/cwebp";
    const QString source =
        makeJpeg(path(QStringLiteral("turned.jpg")), Tags{.orientation = 6, .gps = true, .cameraModel = QStringLiteral("Cam")});
    const QString output = path(QStringLiteral("turned.webp"));
    encode(source, output, 0.85, false);

    // A missing stream gives an empty object, which fails the comparisons below instead of
    // crashing.
    const QJsonObject stream = ExternalTools::ffprobe(output).value(QStringLiteral("streams")).toArray().at(0).toObject();
    EXPECT_EQ(stream.value(QStringLiteral("codec_name")).toString(), QStringLiteral("webp"));
    EXPECT_EQ(stream.value(QStringLiteral("width")).toInt(), 160);
    EXPECT_EQ(stream.value(QStringLiteral("height")).toInt(), 120);
    QImage decoded(output, "webp");
    EXPECT_TRUE(isUprightPicture(decoded));
    // GPS stripping was not asked for and the source has a location, yet the output must carry
    // none. The rotation therefore has to be in the pixels, as no orientation tag is left to tell
    // a viewer about it.
    EXPECT_FALSE(hasAnyLocation(output));
    EXPECT_TRUE(exivTags(output).isEmpty());
    EXPECT_TRUE(handOffFiles().isEmpty());
}

TEST_F(WebPEncoderTest, handsOverAPrivatePamAndRemovesIt)
{
    // The stand-in records the hand-off file's mode, its arguments and a copy of it in the output.
    useStandIn("stat -c %a \"$4\" > \"$6\"\n"
               "printf '%s\\n' \"$@\" >> \"$6\"\n"
               "cp \"$4\" \"$6.pam\"\n");
    const QString source = makeJpeg(path(QStringLiteral("in.jpg")), Tags{.orientation = 8}, QSize(3, 2));
    const QString output = path(QStringLiteral("out put.webp"));
    encode(source, output, 0.85, true);

    QFile record(output);
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(record.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // One line for the mode and six for the arguments; an output path split at its space would
    // make eight.
    ASSERT_EQ(lines.size(), 7);
    // 600 lets only the owner read or write the picture while it lies in the shared temporary
    // folder.
    EXPECT_EQ(lines.at(0), QStringLiteral("600"));
    EXPECT_EQ(lines.mid(1, 3), (QStringList{QStringLiteral("-quiet"), QStringLiteral("-q"), QStringLiteral("85")}));
    // The name ends in an upper-case UUID without braces, which keeps simultaneous encodes from
    // sharing a file.
    const QRegularExpression handOff(QStringLiteral("^.*/pellovane-webp-[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\.pam$"));
    EXPECT_TRUE(handOff.match(lines.at(4)).hasMatch()) << lines.at(4).toStdString();
    EXPECT_EQ(lines.at(5), QStringLiteral("-o"));
    EXPECT_EQ(lines.at(6), output);
    EXPECT_FALSE(QFile::exists(lines.at(4)));

    QFile copy(output + QStringLiteral(".pam"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    const QByteArray pam = copy.readAll();
    EXPECT_TRUE(pam.startsWith("P7\nWIDTH 3\nHEIGHT 2\n")); // upright size of the 2 × 3 stored picture
    EXPECT_TRUE(handOffFiles().isEmpty());
}

TEST_F(WebPEncoderTest, failingHelperReportsItsMessageAndLeavesNoHandOff)
{
    // The helper's own words belong in the error's detail, while the user's message stays a fixed
    // sentence.
    useStandIn("echo 'Error! Could not process file' >&2\nexit 3\n");
    const QString source = makeJpeg(path(QStringLiteral("in.jpg")));
    try {
        encode(source, path(QStringLiteral("o.webp")), 0.8, false);
        FAIL() << "expected a ToolError";
    } catch (const ToolError &error) {
        EXPECT_EQ(error.userMessage(), QStringLiteral("Pellovane couldn't write the WebP file."));
        ASSERT_FALSE(error.detail().isEmpty());
        EXPECT_TRUE(error.detail().contains(QStringLiteral("Could not process file")));
    }
    EXPECT_TRUE(handOffFiles().isEmpty());
}

TEST_F(WebPEncoderTest, errorsInTheirOrder)
{
    QDir(root()).mkpath(QStringLiteral("nothing"));
    programs = HelperPrograms(QStringList{path(QStringLiteral("nothing"))});
    EXPECT_FALSE(WebPEncoder::isAvailable(programs));
    // Without the helper the call fails before the (missing) source is even looked at.
    try {
        encode(path(QStringLiteral("missing.jpg")), path(QStringLiteral("o.webp")), 0.8, false);
        FAIL();
    } catch (const ToolError &error) {
        EXPECT_EQ(error.userMessage(), QStringLiteral("WebP needs Pellovane's libwebp helper, which isn't installed yet."));
    }
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("o.webp"))));

    // The second half needs a real cwebp in this folder; without one the missing-helper error
    // would come first again.
    programs = HelperPrograms(QStringList{QStringLiteral("/usr/bin")});
    // The bytes begin like a JPEG but hold no picture, so reading fails on the content and not on
    // a missing file.
    const QByteArray bytes = "\xFF\xD8\xFF\xE0 truncated";
    const QString broken = writeFile(QStringLiteral("broken.jpg"), bytes);
    try {
        encode(broken, path(QStringLiteral("o.webp")), 0.8, false);
        FAIL();
    } catch (const ToolError &error) {
        EXPECT_EQ(error.userMessage(), QStringLiteral("Pellovane couldn't read this image."));
    }
    EXPECT_TRUE(handOffFiles().isEmpty());
}

TEST_F(WebPEncoderTest, cancelTerminatesTheHelperAndRemovesTheHandOff)
{
    // The stand-in says it runs (its process id, written whole) and then waits far longer than any test.
    const QString pidFile = path(QStringLiteral("cwebp.pid"));
    // The rename makes the process id file appear only once it is complete. `exec` lets sleep take
    // over the shell's process id, so the recorded id is the process that has to end.
    useStandIn(QStringLiteral("echo $$ > '%1.part' && mv '%1.part' '%1'\nexec sleep 60\n").arg(pidFile).toUtf8());
    const QString source = makeJpeg(path(QStringLiteral("in.jpg")));
    CancelToken cancel;
    std::atomic<bool> stop{false};
    std::thread canceller([&] {
        // Waiting for the file makes the cancel arrive while the helper runs, not before it
        // starts. `stop` ends the wait if `encode` returns without ever starting it.
        while (!stop && !QFileInfo::exists(pidFile))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        cancel.cancel();
    });
    // An EXPECT and not an ASSERT: returning here would destroy a thread that hasn't been joined,
    // which ends the whole test program.
    EXPECT_THROW(encode(source, path(QStringLiteral("o.webp")), 0.8, false, cancel), Cancelled);
    stop = true;
    canceller.join();

    QFile file(pidFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const pid_t pid = pid_t(file.readAll().trimmed().toInt());
    // Unreadable text converts to 0, and `kill` with 0 would address the test's own process group.
    ASSERT_GT(pid, 0);
    // Signal 0 sends nothing and only asks whether the process exists. An ended child that nobody
    // waited for still exists, so `encode` must also have collected it.
    EXPECT_NE(::kill(pid, 0), 0) << "the stand-in cwebp still runs";
    EXPECT_TRUE(handOffFiles().isEmpty());
}

} // namespace
