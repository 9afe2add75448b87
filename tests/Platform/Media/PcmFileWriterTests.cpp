/*
 * Drives PcmFileWriter directly with blocks that a MediaReader decodes from the sine fixture. The
 * parameterised test first prepares the output path, then constructs the writer, appends every
 * block and calls finish, and only then looks at the file. A refusal has to arrive as a MediaError
 * of the write stage and leave whatever was there untouched. Two further tests check that blocks
 * must match the writer's format, and that float samples go into WAVE but not AIFF.
 */
#include "Platform/Media/PcmFileWriter.h"

#include "Platform/Core/CancelToken.h"
#include "Platform/Core/PrivateTemporaryFile.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/MediaReader.h"

#include "Support/ExternalTools.h"
#include "Support/MediaFixtures.h"
#include "Support/TestSandbox.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonObject>

#include <sys/stat.h>

namespace {

/// What the test puts at the path before the writer opens it.
enum class AtPath { nothing, privateEmptyFile, fileWithContent, linkToAFile, danglingLink };

struct TargetCase {
    const char *name;
    PcmFileWriter::Target target;
    AtPath atPath;
    // Whether the writer is expected to accept the path; false means a MediaError must come
    // instead.
    bool writes;
};

void PrintTo(const TargetCase &c, std::ostream *os)
{
    *os << c.name;
}

/// The sine fixture as the blocks of a 16-bit stereo reader at 44.1 kHz.
QList<AudioBuffer> sineBlocks()
{
    // Rate and channels are requested outright, so the blocks fit a writer opened with 44100 and
    // 2.
    MediaReader reader = MediaReader::audio(MediaFixtures::sineWav(), 0, {SampleFormat::s16, 44100, 2},
                                            CancelToken::none());
    QList<AudioBuffer> blocks;
    while (std::optional<AudioBuffer> buffer = reader.nextAudioBuffer())
        blocks << *buffer;
    return blocks;
}

// Permission bits of the entry itself: lstat does not follow a link. The mask drops the file type,
// so 0100600 becomes 0600. A failed call gives 0, which cannot pass for the expected 0600.
unsigned modeOf(const QString &path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? unsigned(status.st_mode & 07777) : 0u;
}

class PcmFileWriterTargets : public TestSandbox, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(PcmFileWriterTargets, WritesOnlyWhereItMayAndKeepsTheModeOfAFileItWasGiven)
{
    const TargetCase &c = GetParam();
    // Declared outside the switch so that the object lives through the writing and the checks
    // after it.
    std::optional<PrivateTemporaryFile> privateFile;
    QString output = path(QStringLiteral("out.wav"));
    const QString elsewhere = path(QStringLiteral("elsewhere.wav"));
    switch (c.atPath) {
    case AtPath::nothing: break;
    case AtPath::privateEmptyFile:
        privateFile.emplace(QStringLiteral("pellovane-test-"), QStringLiteral(".wav"), root());
        output = privateFile->path();
        break;
    case AtPath::fileWithContent: writeFile(QStringLiteral("out.wav"), "keep me"); break;
    case AtPath::linkToAFile:
        writeFile(QStringLiteral("elsewhere.wav"), "keep me");
        ASSERT_TRUE(QFile::link(elsewhere, output));
        break;
    // Nothing is created at the link's end, so an open that followed the link and created its
    // target would make elsewhere.wav appear.
    case AtPath::danglingLink: ASSERT_TRUE(QFile::link(elsewhere, output)); break;
    }

    try {
        // The constructor is inside the try block too, so a refusal counts whether it comes on
        // opening, appending or finishing.
        PcmFileWriter writer(output, 44100, 2, c.target);
        for (const AudioBuffer &block : sineBlocks())
            writer.append(block);
        writer.finish();
        // Reached only when nothing was thrown. Together with the opposite check in the handler,
        // this catches both an unexpected success and an unexpected refusal.
        EXPECT_TRUE(c.writes) << "wrote where it should have refused";
    } catch (const MediaError &error) {
        EXPECT_FALSE(c.writes) << error.what();
        EXPECT_EQ(error.mediaStage(), MediaError::Stage::write);
    }

    if (c.writes) {
        const QJsonObject stream = ExternalTools::firstStream(output, QStringLiteral("audio"));
        EXPECT_EQ(stream.value(QStringLiteral("codec_name")).toString(), QStringLiteral("pcm_s16le"));
        EXPECT_EQ(stream.value(QStringLiteral("channels")).toInt(), 2);
        EXPECT_NEAR(stream.value(QStringLiteral("duration")).toString().toDouble(), 1.0, 0.01);
        // Only here did the file exist before the writer, so only here is there a mode to keep. A
        // file newly created in its place would usually get wider rights from the umask, such as
        // 0644.
        if (c.atPath == AtPath::privateEmptyFile) {
            EXPECT_EQ(modeOf(output), 0600u);
        }
    }
    if (c.atPath == AtPath::fileWithContent || c.atPath == AtPath::linkToAFile) {
        // For a link the content to protect is in the file it points to, not at the output path.
        QFile file(c.atPath == AtPath::linkToAFile ? elsewhere : output);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("keep me"));
    }
    if (c.atPath == AtPath::danglingLink) {
        EXPECT_FALSE(QFileInfo::exists(elsewhere)) << "followed the link";
    }
}

// The two targets are opposites: newFile needs a path with nothing there, and even a dangling link
// counts as something, while existingEmptyFile needs a real file and neither creates a missing one
// nor accepts a link.
INSTANTIATE_TEST_SUITE_P(
    Cases, PcmFileWriterTargets,
    ::testing::Values(TargetCase{"newFileWhereNothingIs", PcmFileWriter::Target::newFile, AtPath::nothing, true},
                      TargetCase{"newFileNeverReplaces", PcmFileWriter::Target::newFile, AtPath::fileWithContent,
                                 false},
                      TargetCase{"newFileNeverFollowsALink", PcmFileWriter::Target::newFile, AtPath::danglingLink,
                                 false},
                      TargetCase{"existingPrivateFile", PcmFileWriter::Target::existingEmptyFile,
                                 AtPath::privateEmptyFile, true},
                      TargetCase{"existingButMissing", PcmFileWriter::Target::existingEmptyFile, AtPath::nothing,
                                 false},
                      TargetCase{"existingButALink", PcmFileWriter::Target::existingEmptyFile, AtPath::linkToAFile,
                                 false}),
    [](const auto &info) { return std::string(info.param.name); });

class PcmFileWriterTest : public TestSandbox {};

TEST_F(PcmFileWriterTest, RefusesBlocksOfAnotherShape)
{
    const QList<AudioBuffer> blocks = sineBlocks();
    ASSERT_FALSE(blocks.isEmpty());
    // Each pair differs from the 44100 Hz stereo blocks in one value only, so the rate and the
    // channel count are each tested alone. The values also go into the file name, which gives each
    // writer a fresh path.
    for (const auto &[rate, channels] : {std::pair{48000, 2}, std::pair{44100, 1}}) {
        PcmFileWriter writer(path(QStringLiteral("%1-%2.wav").arg(rate).arg(channels)), rate, channels);
        EXPECT_THROW(writer.append(blocks.first()), MediaError) << rate << " Hz, " << channels << " channels";
    }
}

TEST_F(PcmFileWriterTest, WritesFloatSamplesAsWaveOnly)
{
    MediaReader reader = MediaReader::audio(MediaFixtures::sineWav(), 0, {SampleFormat::flt, 16000, 1},
                                            CancelToken::none());
    const QString output = path(QStringLiteral("float.wav"));
    {
        // The inner scope destroys the writer before ffprobe reads the file.
        PcmFileWriter writer(output, 16000, 1, PcmFileWriter::Target::newFile, PcmFileWriter::Samples::float32);
        // This block is 16-bit stereo at 44100 Hz, the writer float mono at 16000 Hz. The same
        // writer then takes the matching blocks, so a refused block must not make it unusable.
        EXPECT_THROW(writer.append(sineBlocks().first()), MediaError) << "took 16-bit blocks";
        while (std::optional<AudioBuffer> buffer = reader.nextAudioBuffer())
            writer.append(*buffer);
        writer.finish();
    }
    const QJsonObject audio = ExternalTools::firstStream(output, QStringLiteral("audio"));
    EXPECT_EQ(audio.value(QStringLiteral("codec_name")).toString(), QStringLiteral("pcm_f32le"));
    EXPECT_EQ(audio.value(QStringLiteral("sample_rate")).toString(), QStringLiteral("16000"));
    EXPECT_EQ(audio.value(QStringLiteral("channels")).toInt(), 1);
    EXPECT_NEAR(audio.value(QStringLiteral("duration")).toString().toDouble(), 1.0, 0.01);

    // The constructor alone must throw, before any block is offered, and no file may remain at the
    // path.
    EXPECT_THROW(PcmFileWriter(path(QStringLiteral("float.aiff")), 16000, 1, PcmFileWriter::Target::newFile,
                               PcmFileWriter::Samples::float32),
                 MediaError);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("float.aiff"))));
}

} // namespace
