/*
 * Fills one widget with the shared media views in fixed states, backed by working caches and
 * generated media. mediaPage() makes a MediaSources owned by the page and hands it to each section
 * builder, which takes the caches, the pool or the inert desktop from it. Pictures, sound levels
 * and film strips load asynchronously, so the builders run the event loop until they are ready,
 * each wait capped at ten seconds. The page therefore comes back with that content loaded, and one
 * synchronous render can show it.
 */
#include "UI/Gallery/MediaPage.h"

#include "UI/Components/AccentProgressBar.h"
#include "UI/Components/AnimatedGifView.h"
#include "UI/Components/FileRow.h"
#include "UI/Components/Filmstrip.h"
#include "UI/Components/MediaThumbnail.h"
#include "UI/Components/PlayerSurface.h"
#include "UI/Components/ResultCard.h"
#include "UI/Components/TimecodeField.h"
#include "UI/Components/VideoScrubber.h"
#include "UI/Components/Waveform.h"

#include "DesignSystem/Kit/Label.h"
#include "Platform/Desktop/Desktop.h"
#include "Support/ImageFixtures.h"
#include "Support/MediaFixtures.h"
#include "Util/ThumbnailCache.h"
#include "Util/WaveformCache.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEnterEvent>
#include <QGridLayout>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QVideoFrame>
#include <algorithm>
#include <cstring>
#include <QVideoFrameFormat>
#include <QUuid>
#include <QVBoxLayout>

namespace {

/// What the page's views read, kept alive as long as the page.
class MediaSources final : public QObject {
public:
    explicit MediaSources(QObject *parent) : QObject(parent) {}

    /// A picture file of `image`, already in the cache, so a render shows it without waiting.
    QUrl cachedPicture(const QString &name, const QImage &image, double size)
    {
        // The name becomes the file name, so each picture needs its own: a second call with the
        // same name would overwrite the first file.
        const QString path = dir.filePath(name + QStringLiteral(".png"));
        image.save(path);
        const QUrl url = QUrl::fromLocalFile(path);
        auto future = cache.image(url, size);
        // Bounds the wait: after ten seconds the address is returned whether or not the picture
        // has loaded.
        const QDeadlineTimer deadline(10000);
        // Runs events between checks instead of blocking, so results delivered through this
        // thread's event loop can arrive. Each pass is limited to 50 ms, which keeps the deadline
        // checked.
        while (!future.isFinished() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return url;
    }

    /// The gallery only looks: reveal and open do nothing.
    struct InertDesktop final : pv::Desktop {
        void open(const QUrl &) override {}
        void reveal(const QList<QUrl> &) override {}
    } desktop;
    /// A sound file whose levels are already in the cache.
    QUrl cachedSound()
    {
        // An ffmpeg expression source: a 440 Hz tone lasting 8 seconds, whose amplitude moves
        // between 0.2 and 1.0, so the waveform has peaks and dips. At t = 0 both slow sines are 0
        // and the amplitude is 0.2. The scrubber below states the same 8 seconds as its duration,
        // so change both together.
        const QUrl url = QUrl::fromLocalFile(MediaFixtures::clip(
            QStringLiteral("gallery-chirp.wav"),
            {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
             QStringLiteral("aevalsrc=sin(2*PI*440*t)*(0.2+0.8*abs(sin(1.3*t))*abs(sin(0.4*t))):d=8")}));
        auto future = waveforms.load(url);
        const QDeadlineTimer deadline(10000);
        while (!future.isFinished() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return url;
    }

    // Declared before the caches because they are constructed from it. Members are destroyed in
    // reverse order, so the pool goes last, and its destructor waits for tasks still running.
    QThreadPool pool;
    ThumbnailCache cache{pool};
    WaveformCache waveforms{pool};
    QTemporaryDir dir;
};

// Lays the tiles out as columns, the view in grid row 0 and its caption in row 1. The first five
// have a kind but no address; the last three have a picture already in the cache.
QWidget *thumbnailRow(MediaSources &sources, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QGridLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(16);
    layout->setVerticalSpacing(6);
    // Counts the columns used. After the eight tiles it is 8, so the stretch set at the end falls
    // on an empty column, which takes the spare width and keeps the tiles to the left.
    int next = 0;
    const auto add = [&](const QString &title, MediaThumbnail::Spec spec, QSize size) {
        const int column = next++;
        auto *view = new MediaThumbnail(sources.cache, std::move(spec), row);
        view->setFixedSize(size);
        layout->addWidget(view, 0, column, Qt::AlignTop);
        auto *label = new pv::Label(title, pv::TypeToken::caption, row);
        label->setElide(Qt::ElideNone);
        layout->addWidget(label, 1, column, Qt::AlignTop);
    };
    for (const auto &[kind, name] : {std::pair{FileKind::video, "video"}, {FileKind::audio, "audio"},
                                     {FileKind::image, "image"}, {FileKind::pdf, "pdf"}, {FileKind::document, "doc"}})
        add(QString::fromLatin1(name), {std::nullopt, kind}, {56, 56});

    const QImage discs = ImageFixtures::discsOnGrey();
    // A band 640 wide and 200 high, cut 140 pixels down the picture. At 3.2 times as wide as high
    // it is far from square, so the fit and fill modes give different results in a 96 by 96 tile.
    QImage wide = discs.copy(0, 140, 640, 200);
    const QUrl square = sources.cachedPicture(QStringLiteral("discs"), discs, 320);
    const QUrl banner = sources.cachedPicture(QStringLiteral("wide"), wide, 320);
    add(QStringLiteral("fill"), {square, FileKind::image}, {96, 96});
    add(QStringLiteral("fit, wide"), {banner, FileKind::video, 10, MediaThumbnail::ContentMode::fit}, {96, 96});
    add(QStringLiteral("fill, wide"), {banner, FileKind::video, 10}, {96, 96});
    layout->setColumnStretch(next, 1);
    return row;
}

QWidget *fileRows(MediaSources &sources, QWidget *parent)
{
    auto *rows = new QWidget(parent);
    auto *layout = new QVBoxLayout(rows);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const QUrl picture = sources.cachedPicture(QStringLiteral("row"), ImageFixtures::discsOnGrey(), 320);
    // Only image items point at a file made here; the others get a path under /nowhere and rely on
    // their name, kind and byte count. The path's last part is the name asked for, except for
    // images, which share one picture.
    const auto item = [&](const QString &name, FileKind kind, qint64 bytes) {
        FileItem file(QUuid::createUuid(), kind == FileKind::image ? picture : QUrl::fromLocalFile("/nowhere/" + name),
                      kind, bytes);
        // Only these kinds have a length: 94.5 seconds is 1:34.5.
        if (kind == FileKind::video || kind == FileKind::audio)
            file.durationSeconds = 94.5;
        return file;
    };
    // One row for each stage of a job: none yet, pending, two running, done and failed. The long
    // file name and the long failure message are there to try text that outgrows its row.
    const QList<FileRow::Spec> specs{
        {item(QStringLiteral("beach.png"), FileKind::image, 3'400'000), std::nullopt, std::nullopt, 1'200'000, [] {}},
        {item(QStringLiteral("interview-with-a-very-long-name-recorded-on-the-terrace.mp4"), FileKind::video,
              84'000'000),
         JobState::pending(), std::nullopt, 21'000'000, [] {}},
        {item(QStringLiteral("podcast.wav"), FileKind::audio, 52'000'000), JobState::running(0.42), 59.5, {}, {}},
        {item(QStringLiteral("scan.pdf"), FileKind::pdf, 2'300'000), JobState::running(0.8), std::nullopt, {}, {}},
        {item(QStringLiteral("report.pdf"), FileKind::pdf, 900'000), JobState::done({{}, 412'000}), {}, {}, {}},
        {item(QStringLiteral("notes.docx"), FileKind::document, 48'000),
         JobState::failed(QStringLiteral("The file could not be read: its contents are damaged beyond the first "
                                         "page and nothing more can be recovered from it.")),
         {}, {}, {}},
    };
    for (const FileRow::Spec &spec : specs)
        layout->addWidget(new FileRow(sources.cache, spec, rows));
    auto *hovered = new FileRow(sources.cache, specs.front(), rows);
    // No pointer is over an off-screen page, so the hover state is brought about by sending the
    // enter event directly. sendEvent() delivers before it returns, so the event can live on the
    // stack.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(hovered, &enter);
    layout->addWidget(hovered);
    rows->setFixedWidth(640);
    return rows;
}

QWidget *resultCards(MediaSources &sources, QWidget *parent)
{
    auto *cards = new QWidget(parent);
    auto *layout = new QVBoxLayout(cards);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    // The two sizes add up to the 4,000,000 bytes given as the reduction's size after the work;
    // keep them in step.
    const QList<FileResult> results{{QUrl::fromLocalFile(QStringLiteral("/results/a.pdf")), 1'800'000},
                                    {QUrl::fromLocalFile(QStringLiteral("/results/b.pdf")), 2'200'000}};
    // A partly successful run: 10 MB down to 4 MB is 60% less, with two of three files done.
    ResultCard::Spec reduction;
    reduction.style = ResultCard::Style::sizeReduction;
    reduction.beforeBytes = 10'000'000;
    reduction.afterBytes = 4'000'000;
    reduction.successCount = 2;
    reduction.totalCount = 3;
    reduction.results = results;
    reduction.onStartOver = [] {};
    reduction.startOverTitle = QStringLiteral("Edit more");
    reduction.reduceMotion = true; // the final figure, as a person sees it after the count
    // Leaves the style at its default and gives no results, no size before and no start-over
    // handler.
    ResultCard::Spec output;
    output.afterBytes = 412'000;
    output.successCount = 1;
    output.totalCount = 1;
    // Copied once the reduction is complete, so it keeps those sizes, counts and results and
    // replaces just the texts.
    ResultCard::Spec custom = reduction;
    custom.headline = QStringLiteral("Three duplicates moved to the Trash");
    custom.detailText = QStringLiteral("The copies kept are the ones with the most detail; the others can be "
                                       "restored from the Trash.");
    custom.startOverTitle = QStringLiteral("Start over");
    for (const ResultCard::Spec &spec : {reduction, output, custom})
        layout->addWidget(new ResultCard(sources.desktop, spec, cards));
    // The height below is asked for at this same width, so the two figures must change together.
    cards->setFixedWidth(640);
    // The page is sized from size hints, which know one line per text: give the wrapped detail its height.
    if (cards->hasHeightForWidth())
        cards->setFixedHeight(cards->heightForWidth(640));
    return cards;
}

// Sets the sound views beside a video surface and an animation. The three tracks and the backdrop
// share one sound, whose levels are loaded once before the first of them is built.
QWidget *waveforms(MediaSources &sources, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    const QUrl sound = sources.cachedSound();
    auto *track = new QWidget(box);
    track->setFixedSize(190, 180);
    auto *trackLayout = new QVBoxLayout(track);
    trackLayout->setContentsMargins(0, 0, 0, 0);
    // Start, middle and not-a-number. The last is what a position of 0 over a duration of 0 would
    // give, and it compares unequal to everything, itself included.
    for (const double progress : {0.0, 0.5, std::nan("")}) {
        auto *waveform = new Waveform(sources.waveforms, sound, track);
        waveform->setTint(QColor(128, 128, 128, 160));
        waveform->setProgress(progress);
        trackLayout->addWidget(waveform);
    }
    layout->addWidget(track);
    // A wide frame in a square surface: clear bands above and below.
    auto *surface = new PlayerSurface(box);
    // Fitted to a width of 140, a 320 by 180 frame is 78.75 high, which leaves about 30 above and
    // below.
    surface->setFixedSize(140, 140);
    // scaled() ignores the aspect ratio by default, so the size is exactly 320 by 180. On
    // little-endian machines ARGB32 pixels lie in memory as B, G, R, A, the order of the frame's
    // format, so rows can be copied as they are.
    const QImage picture = ImageFixtures::discsOnGrey().scaled(320, 180).convertToFormat(QImage::Format_ARGB32);
    QVideoFrame frame(QVideoFrameFormat(picture.size(), QVideoFrameFormat::Format_BGRA8888));
    // The frame's memory can be reached only while it is mapped. If mapping fails, the copy is
    // skipped and the frame goes to the surface unwritten.
    if (frame.map(QVideoFrame::WriteOnly)) {
        // Copied row by row because the two strides may differ: a picture row holds 320 * 4 = 1280
        // bytes, while the frame may pad its rows further.
        for (int y = 0; y < picture.height(); ++y)
            std::memcpy(frame.bits(0) + y * frame.bytesPerLine(0), picture.constScanLine(y), size_t(picture.width()) * 4);
        frame.unmap();
    }
    surface->videoSink()->setVideoFrame(frame);
    layout->addWidget(surface);
    // A generated test pattern: one second at ten frames a second, so ten frames.
    auto *gif = new AnimatedGifView(QUrl::fromLocalFile(MediaFixtures::clip(
                                        QStringLiteral("gallery-view.gif"),
                                        {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                         QStringLiteral("testsrc2=size=160x90:rate=10:duration=1")})),
                                    box);
    gif->setFixedSize(100, 140);
    layout->addWidget(gif);
    auto *backdrop = new AudioBackdrop(sources.waveforms, sound, box);
    backdrop->waveform()->setProgress(0.3);
    backdrop->setFixedSize(200, 180);
    layout->addWidget(backdrop);
    layout->addStretch();
    return box;
}

/// Shows `view` off screen at `width` until its film strips have their frames, then hides it: shown again
/// at that width, they keep the frames without loading.
void settle(QWidget *view, int width)
{
    // Lets show() lay the view out, which gives its strips a size to load for, with no window
    // appearing.
    view->setAttribute(Qt::WA_DontShowOnScreen);
    view->setFixedWidth(width);
    view->resize(width, view->sizeHint().height());
    view->show();
    // findChildren() looks only below the view, so the view itself is added in case it is a strip.
    // For any other view the cast gives null, which the check below passes over.
    const QList<Filmstrip *> strips = view->findChildren<Filmstrip *>() << qobject_cast<Filmstrip *>(view);
    const QDeadlineTimer deadline(10000);
    const auto loaded = [&] {
        // True at once when there is no strip to wait for.
        return std::all_of(strips.cbegin(), strips.cend(), [](Filmstrip *s) { return !s || !s->frames().isEmpty(); });
    };
    while (!loaded() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    view->hide();
    // Restored so that the view appears normally once it is part of a page.
    view->setAttribute(Qt::WA_DontShowOnScreen, false);
}

QWidget *scrubbers(MediaSources &sources, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    QStringList arguments = MediaFixtures::videoSource(8.0, QStringLiteral("320x180"));
    // Asks for a keyframe at least every ten frames, so a frame in the middle of the clip can be
    // decoded without reading far back.
    arguments << QStringList{"-c:v", "libx264", "-g", "10", "-pix_fmt", "yuv420p"};
    const QUrl clip = QUrl::fromLocalFile(MediaFixtures::clip(QStringLiteral("gallery-strip.mp4"), arguments));
    // Loads the clip's picture before any scrubber is built, because the scrubbers are given this
    // same cache.
    auto thumbnail = sources.cache.image(clip, 320);
    const QDeadlineTimer deadline(10000);
    while (!thumbnail.isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

    // Made without a parent because settle() has to show it on its own: a child of the unshown box
    // would not become visible. Adding it to the layout gives it to the box.
    auto *strip = new Filmstrip(sources.pool, clip, 8.0);
    strip->setFixedHeight(40);
    settle(strip, 640);
    layout->addWidget(strip);
    // settle() hid the strip explicitly, and Qt does not bring back an explicitly hidden child
    // when its parent is shown. With the box still unshown, this only marks the strip to appear
    // with it.
    strip->show(); // with the page

    // The two ranges lie within the 8 seconds and do not overlap. The second is the active one,
    // and the seek to 5.0 below falls between its ends, 4.0 and 6.5.
    const TrimSegment first{QUuid::createUuid(), 0.8, 2.6};
    const TrimSegment second{QUuid::createUuid(), 4.0, 6.5};
    VideoScrubber::Services services{sources.cache, sources.waveforms, sources.pool};
    VideoScrubber::Spec video;
    video.url = clip;
    video.duration = 8.0;
    video.pixelSize = QSizeF(320, 180);
    video.segments = {first, second};
    video.activeId = second.id;
    video.onRemove = [] {};
    // Without a parent for the same reason as the strip: it is settled first, then adopted by the
    // layout and shown again.
    auto *videoScrubber = new VideoScrubber(services, video);
    videoScrubber->seek(5.0);
    settle(videoScrubber, 640);
    layout->addWidget(videoScrubber);
    videoScrubber->show();

    VideoScrubber::Spec audio;
    audio.url = sources.cachedSound();
    audio.kind = FileKind::audio;
    audio.duration = 8.0;
    audio.segments = {first};
    audio.allowsMultipleRanges = false; // and no active range: the fields are disabled
    // Takes its parent at once and is not settled, since cachedSound() has already waited for its
    // levels. The seek to 2.0 falls inside its single range, 0.8 to 2.6.
    auto *audioScrubber = new VideoScrubber(services, audio, box);
    audioScrubber->seek(2.0);
    audioScrubber->setFixedWidth(640);
    layout->addWidget(audioScrubber);
    return box;
}

} // namespace

QWidget *mediaPage()
{
    auto *page = new QWidget;
    // Comes before every section, since they all borrow from it, and belongs to the page, which
    // deletes it.
    auto *sources = new MediaSources(page);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(20);
    layout->addWidget(thumbnailRow(*sources, page));
    layout->addWidget(waveforms(*sources, page));
    auto *fields = new QWidget(page);
    auto *fieldsLayout = new QHBoxLayout(fields);
    fieldsLayout->setContentsMargins(0, 0, 0, 0);
    auto *start = new TimecodeField({}, fields);
    start->setAccessibleName(QStringLiteral("Start"));
    // 90.25 seconds is 1:30.25, which gives the field minutes, seconds and a fraction to show.
    start->setSeconds(90.25);
    auto *idle = new TimecodeField({}, fields); // no active range
    idle->setAccessibleName(QStringLiteral("End"));
    idle->setEnabled(false);
    fieldsLayout->addWidget(start);
    fieldsLayout->addWidget(idle);
    fieldsLayout->addStretch();
    layout->addWidget(fields);
    layout->addWidget(scrubbers(*sources, page));
    layout->addWidget(fileRows(*sources, page));
    layout->addWidget(resultCards(*sources, page));
    // Leaves room for the 640-wide sections and both margins: 640 + 24 + 24 = 688.
    page->setMinimumWidth(720);
    return page;
}
