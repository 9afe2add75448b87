/*
 * Checks the order that the muxer demands: add the stream, start, write packets, flush the
 * encoder, finish. One test writes a packet too early and expects a MediaError and no file, the
 * other keeps the order and expects a complete one. The AAC settings are shared by both.
 */
#include "Platform/Media/Internal/ExportMuxer.h"

#include "Platform/Media/Internal/AudioEncoder.h"
#include "Platform/Media/MediaError.h"
#include "Support/ExportFixtures.h"
#include "Support/TestSandbox.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class ExportMuxerTest : public TestSandbox {
protected:
    static AudioEncoding aac()
    {
        AudioEncoding encoding;
        encoding.codec = AudioCodec::aac;
        encoding.sampleRate = 48000;
        encoding.channels = 2;
        encoding.bitRate = 128000;
        return encoding;
    }
};

TEST_F(ExportMuxerTest, APacketBeforeTheHeaderIsRefusedAndLeavesNoFile)
{
    // The checks inside run while the muxer is alive; the file is looked for only after its
    // destructor has run.
    const QString output = path(QStringLiteral("out.m4a"));
    {
        MediaExport::Muxer muxer(output, MediaFileType::m4a);
        AVStream *stream = nullptr;
        const auto encoder = muxer.addEncodedStream<MediaExport::AudioEncoder>(aac(), stream);
        try {
            encoder->padTo(48000); // a second of silence: its packets go straight to the muxer
            ADD_FAILURE() << "the packets were written before the header";
        } catch (const MediaError &error) {
            EXPECT_EQ(error.mediaStage(), MediaError::Stage::write);
            EXPECT_EQ(error.path(), output);
            EXPECT_EQ(error.operation(), QStringLiteral("write packet"));
        }
    }
    EXPECT_FALSE(QFileInfo::exists(output));
}

TEST_F(ExportMuxerTest, PacketsBetweenHeaderAndTrailerMakeAWholeFile)
{
    const QString output = path(QStringLiteral("out.m4a"));
    MediaExport::Muxer muxer(output, MediaFileType::m4a);
    AVStream *stream = nullptr;
    const auto encoder = muxer.addEncodedStream<MediaExport::AudioEncoder>(aac(), stream);
    muxer.start();
    // 48000 samples at 48 kHz make one second.
    encoder->padTo(48000);
    // The encoder may still hold samples, so it is emptied before the muxer closes the file.
    encoder->flush();
    muxer.finish();
    EXPECT_EQ(ExportFixtures::codecName(output, QStringLiteral("audio")), QStringLiteral("aac"));
    // An AAC frame of 1024 samples lasts about 0.021 s here, so the tolerance allows for one frame
    // of padding.
    EXPECT_NEAR(ExportFixtures::streamDuration(output, QStringLiteral("audio")), 1.0, 0.03);
}

} // namespace
