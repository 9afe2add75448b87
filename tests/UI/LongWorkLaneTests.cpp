// Long work (a transcription, a duplicate analysis, a background-removal preview) never holds back the quick
// work of the window: a file's facts, a thumbnail and the player's next frame still come while it runs, on a
// machine small enough that every lane has one thread.

#include "UI/Components/PlayerSurface.h"

#include "App/AI/FindDuplicatesModel.h"
#include "App/AI/RemoveBgModel.h"
#include "App/AppModel.h"
#include "App/Background/BackgroundWork.h"
#include "App/Settings.h"
#include "App/ToolModels/SubtitlesModel.h"
#include "App/Updater.h"
#include "Platform/Core/CancelToken.h"
#include "Util/ThumbnailCache.h"

#include "Support/ImageFixtures.h"
#include "Support/TestSandbox.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QVideoFrame>
#include <QVideoFrameFormat>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>

namespace {

/// Sizes every lane as on a machine with `cores` cores while it lives, then puts the sizes back.
class LanesOfAMachine {
public:
    explicit LanesOfAMachine(int cores)
    {
        const BackgroundWork::LaneSizes sizes = BackgroundWork::laneSizes(cores);
        for (const BackgroundWork::Lane lane : BackgroundWork::kLanes) {
            m_before[std::size_t(lane)] = BackgroundWork::lane(lane).maxThreadCount();
            BackgroundWork::lane(lane).setMaxThreadCount(sizes.of(lane));
        }
    }
    ~LanesOfAMachine()
    {
        for (const BackgroundWork::Lane lane : BackgroundWork::kLanes)
            BackgroundWork::lane(lane).setMaxThreadCount(m_before[std::size_t(lane)]);
    }
    LanesOfAMachine(const LanesOfAMachine &) = delete;
    LanesOfAMachine &operator=(const LanesOfAMachine &) = delete;

private:
    std::array<int, BackgroundWork::kLaneCount> m_before{};
};

/// Where a long task waits, deaf to its token, until the test lets it go on.
struct Hold {
    std::shared_ptr<QSemaphore> reached = std::make_shared<QSemaphore>();
    std::shared_ptr<QSemaphore> open = std::make_shared<QSemaphore>();

    void wait() const
    {
        reached->release();
        open->acquire();
    }
};

/// Lets the held work go on when the test ends, however it ends.
struct OpenAtEnd {
    const Hold &hold;
    ~OpenAtEnd() { hold.open->release(); }
};

class HeldTranscriber final : public Transcriber {
public:
    explicit HeldTranscriber(Hold hold) : m_hold(std::move(hold)) {}
    TranscriptionEngineKind engineKind() const override { return TranscriptionEngineKind::whisper; }
    TranscriptionResult transcribe(const QString &, const TranscriptionLanguage &, const CancelToken &,
                                   const TranscriptionPhaseHandler &onPhase) const override
    {
        onPhase(TranscriptionPhase::preparing());
        m_hold.wait();
        return {};
    }

private:
    Hold m_hold;
};

struct LongWork {
    const char *name;
    /// Starts the work, held at `hold`, over files in `folder`; returns its owner.
    std::function<std::shared_ptr<QObject>(const Hold &hold, const QString &folder)> start;
};

void PrintTo(const LongWork &work, std::ostream *out)
{
    *out << work.name;
}

FileItem item(const QString &path, FileKind kind)
{
    return FileItem(QUuid::createUuid(), QUrl::fromLocalFile(path), kind, 1000);
}

const LongWork kLongWork[] = {
    {"transcription",
     [](const Hold &hold, const QString &folder) {
         auto model = std::make_shared<SubtitlesModel>();
         model->setTranscriberMaker([hold] { return std::make_unique<HeldTranscriber>(hold); });
         model->startTranscription(item(folder + QStringLiteral("/talk.mp4"), FileKind::video));
         return std::shared_ptr<QObject>(model);
     }},
    {"duplicateAnalysis",
     [](const Hold &hold, const QString &folder) {
         auto model = std::make_shared<FindDuplicatesModel>();
         model->setFinder([hold](const QList<FileItem> &, DuplicateSensitivity, const DuplicateFinder::Keeper &,
                                 const std::function<void(double)> &, const std::function<bool()> &) {
             hold.wait();
             return DuplicateFinder::Result{};
         });
         model->prepare({item(folder + QStringLiteral("/a.jpg"), FileKind::image),
                         item(folder + QStringLiteral("/b.jpg"), FileKind::image)});
         return std::shared_ptr<QObject>(model);
     }},
    {"backgroundRemovalPreview",
     [](const Hold &hold, const QString &folder) {
         const QString photo = ImageFixtures::makePng(folder + QStringLiteral("/portrait.png"));
         auto model = std::make_shared<RemoveBgModel>(
             OutputPolicy(), [hold](const QImage &, const CancelToken &) -> BackgroundRemover::Detection {
                 hold.wait();
                 throw Cancelled();
             });
         model->prepare({item(photo, FileKind::image)});
         return std::shared_ptr<QObject>(model);
     }},
};

/// A solid frame as a player's sink delivers it.
QVideoFrame solidFrame(QSize size, QColor colour)
{
    QVideoFrame frame(QVideoFrameFormat(size, QVideoFrameFormat::Format_BGRA8888));
    EXPECT_TRUE(frame.map(QVideoFrame::WriteOnly));
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    for (int y = 0; y < size.height(); ++y)
        std::memcpy(frame.bits(0) + y * frame.bytesPerLine(0), image.constScanLine(y), size_t(size.width()) * 4);
    frame.unmap();
    return frame;
}

class QuickWorkBesideLongWork : public TestSandbox, public ::testing::WithParamInterface<LongWork> {};

TEST_P(QuickWorkBesideLongWork, AProbeAThumbnailAndAPlayerFrameStillCome)
{
    const LanesOfAMachine fourCores(4);
    Settings settings(path(QStringLiteral("settings.ini")));
    AppModelEnvironment environment;
    environment.mediaProbe = [](const QUrl &, const CancelToken &) {
        return std::optional(MediaProbe::Info{12.5, QSizeF(1920, 1080), QStringLiteral("H.264")});
    };
    AppModel model(settings, std::make_unique<Updater>(), environment);
    ThumbnailCache thumbnails(BackgroundWork::lane(BackgroundWork::Lane::heavy));
    PlayerSurface surface;
    surface.resize(160, 90);
    // Made after what the quick work runs on, so the long work goes on before any of that goes.
    const Hold hold;
    const OpenAtEnd openAtEnd{hold};
    const std::shared_ptr<QObject> owner = GetParam().start(hold, root());
    ASSERT_TRUE(hold.reached->tryAcquire(1, 10'000)) << "the long work never started";

    // A file's facts.
    const QString clip = writeFile(QStringLiteral("in/clip.mp4"), QByteArray("\0\0\0\x18" "ftypisom", 12));
    model.receive({QUrl::fromLocalFile(clip)}, false);
    ASSERT_EQ(model.files().size(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.files().first().durationSeconds.has_value(); }, 10'000))
        << "the probe waited behind the long work";

    // A thumbnail.
    QFuture<std::optional<QImage>> thumbnail =
        thumbnails.image(QUrl::fromLocalFile(ImageFixtures::makePng(path(QStringLiteral("picture.png")))), 64);
    EXPECT_TRUE(QTest::qWaitFor([&] { return thumbnail.isFinished(); }, 10'000))
        << "the thumbnail waited behind the long work";
    if (thumbnail.isFinished()) {
        ASSERT_EQ(thumbnail.resultCount(), 1);
        ASSERT_TRUE(thumbnail.result().has_value());
        EXPECT_FALSE(thumbnail.result()->isNull());
    }

    // The player's next frame.
    QSignalSpy shown(&surface, &PlayerSurface::frameShown);
    surface.videoSink()->setVideoFrame(solidFrame({160, 90}, Qt::red));
    EXPECT_TRUE(shown.wait(10'000)) << "the frame waited behind the long work";
}

INSTANTIATE_TEST_SUITE_P(Kinds, QuickWorkBesideLongWork, ::testing::ValuesIn(kLongWork),
                         [](const ::testing::TestParamInfo<LongWork> &info) { return std::string(info.param.name); });

} // namespace
