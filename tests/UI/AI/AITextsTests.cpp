// The AI screens' titles, figures and transcript texts, as pure functions of the files and the options.

#include "UI/AI/AITexts.h"
#include "UI/AI/TextToolStrip.h"
#include "UI/AI/UpscaleStage.h"

#include <QUuid>

#include <gtest/gtest.h>

namespace {

// Checks the wording the AI screens show for given files and options, without opening a window.
// The helper here builds a file item from its kind and, when given, its length, pixel size and
// byte count; a fact left out stays unknown, which is how the tests reach the fallback texts. The
// later tests cover the order of the text strip's main button and the cleaning of transcript
// bytes, for the preview and for copying, which have different rules.
FileItem file(FileKind kind, std::optional<double> seconds = std::nullopt, std::optional<QSizeF> pixels = std::nullopt,
              qint64 bytes = 1000)
{
    // Each item gets a fresh id, so items with the same URL can still be told apart in a list.
    FileItem item(QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/tmp/a")), kind, bytes);
    item.durationSeconds = seconds;
    item.pixelSize = pixels;
    return item;
}

TEST(AITexts, CountTitleNamesTheCountFromTwoFiles)
{
    const QList<FileItem> one{file(FileKind::audio)};
    const QList<FileItem> two{file(FileKind::image), file(FileKind::image)};
    // An empty list gives the bare verb, never a count of 0.
    EXPECT_EQ(AITexts::countTitle({}, QStringLiteral("Transcribe"), QStringLiteral("files")), QStringLiteral("Transcribe"));
    EXPECT_EQ(AITexts::countTitle(one, QStringLiteral("Rename"), QStringLiteral("files")), QStringLiteral("Rename"));
    EXPECT_EQ(AITexts::countTitle(two, QStringLiteral("Remove background"), QStringLiteral("photos")),
              QStringLiteral("Remove background 2 photos"));
}

TEST(AITexts, TranscribeFigureSumsTheKnownLengths)
{
    // With no known length the figure is a dash, not a length of zero.
    EXPECT_EQ(AITexts::transcribeFigure({file(FileKind::audio)}).value, QStringLiteral("—"));
    // 3600 + 125 = 3725 seconds, which is 1 hour, 2 minutes and 5 seconds. The third file's length
    // is unknown and is left out of the sum without hiding it.
    EXPECT_EQ(AITexts::transcribeFigure({file(FileKind::audio, 3600), file(FileKind::video, 125), file(FileKind::audio)}),
              (FigureText{QStringLiteral("1:02:05"), QStringLiteral("of speech · on your computer")}));
}

TEST(AITexts, ScanCountsOnlyThePhotos)
{
    // Five files, of which two are images: the PDFs add nothing to the title, the figure or the
    // caption.
    const QList<FileItem> mixed{file(FileKind::pdf), file(FileKind::image), file(FileKind::pdf), file(FileKind::image),
                                file(FileKind::pdf)};
    EXPECT_EQ(AITexts::scanTitle(mixed), QStringLiteral("Scan 2 photos"));
    EXPECT_EQ(AITexts::scanFigure(mixed).caption, QStringLiteral("2 pages, straightened"));
    EXPECT_EQ(AITexts::scanCaption(mixed), QStringLiteral("2 photos become one PDF"));
    const QList<FileItem> pdfs{file(FileKind::pdf)};
    EXPECT_EQ(AITexts::scanTitle(pdfs), QStringLiteral("Scan"));
    EXPECT_EQ(AITexts::imageCount(pdfs), 0);
    // With no photos the title drops its count, but the figure keeps it, with the plural for 0.
    EXPECT_EQ(AITexts::scanFigure(pdfs).caption, QStringLiteral("0 pages, straightened"));
    EXPECT_EQ(AITexts::scanFigure({file(FileKind::image)}).caption, QStringLiteral("1 page, straightened"));
}

TEST(AITexts, UpscaleFiguresAndHeadlineUseTheWholePixelSize)
{
    // The fractions go before the scaling: 1200 × 4 = 4800. Scaling 1200.7 first would give 4802.
    const FileItem photo = file(FileKind::image, std::nullopt, QSizeF(1200.7, 800.2), 2'000'000);
    EXPECT_EQ(AITexts::upscaleFigure({photo}, UpscaleFactor::x4),
              (FigureText{QStringLiteral("4800 × 3200"), QStringLiteral("from 1200 × 800")}));
    // Without a pixel size only the factor can be shown.
    EXPECT_EQ(AITexts::upscaleFigure({file(FileKind::image)}, UpscaleFactor::x4),
              (FigureText{QStringLiteral("4×"), QStringLiteral("Width and height")}));
    // Two photos have no single size to show, so the figure falls back to the factor even though
    // both sizes are known.
    EXPECT_EQ(AITexts::upscaleFigure({photo, photo}, UpscaleFactor::x2).value, QStringLiteral("2×"));
    EXPECT_EQ(AITexts::upscaleHeadline(photo, UpscaleFactor::x4), QStringLiteral("Enlarged 4× · 4800 × 3200"));
    EXPECT_EQ(AITexts::upscaleHeadline(file(FileKind::image), UpscaleFactor::x2), QStringLiteral("Enlarged 2×"));
    // Both estimates equal 0.6 of the source's bytes times the square of the factor: 2,000,000 ×
    // 0.6 × 4 = 4,800,000, and with 16 in place of 4, 19,200,000.
    EXPECT_EQ(UpscaleStage::estimate(photo, UpscaleFactor::x2), 4'800'000);
    EXPECT_EQ(UpscaleStage::estimate(photo, UpscaleFactor::x4), 19'200'000);
}

TEST(AITexts, RemoveBackgroundFigureFollowsTheDetection)
{
    using Kind = RemoveBgModel::Phase::Kind;
    EXPECT_EQ(AITexts::removeBgFigure(1, Kind::detecting, 0, 0).value, QStringLiteral("Looking…"));
    EXPECT_EQ(AITexts::removeBgFigure(1, Kind::ready, 1, 1).value, QStringLiteral("1 subject"));
    // The third argument is the number of subjects found and the fourth the number kept; when they
    // are equal, as above, only the count is shown.
    EXPECT_EQ(AITexts::removeBgFigure(1, Kind::ready, 3, 2).value, QStringLiteral("Keeping 2 of 3"));
    EXPECT_EQ(AITexts::removeBgFigure(1, Kind::noSubject, 0, 0),
              (FigureText{QStringLiteral("No subject"), QStringLiteral("Try another photo")}));
    // A failed detection is kept apart from one that found nothing, so it does not advise another
    // photo.
    EXPECT_EQ(AITexts::removeBgFigure(1, Kind::failed, 0, 0), (FigureText{QStringLiteral("—"), QStringLiteral("PNG")}));
    EXPECT_EQ(AITexts::removeBgFigure(2, Kind::idle, 0, 0).value, QStringLiteral("2 cut-outs"));
}

TEST(AITexts, SmallFiguresAndReceiptWords)
{
    EXPECT_EQ(AITexts::blurFacesFigure(false),
              (FigureText{QStringLiteral("Nothing to hide"), QStringLiteral("Pick faces or plates")}));
    // No file is passed in: the figure shows a sample name written in the chosen style, and the
    // second option brings in the words about the date.
    EXPECT_EQ(AITexts::smartRenameFigure({SmartNameStyle::kebab, true}),
              (FigureText{QStringLiteral("beach-day-in-goa"), QStringLiteral("With the date · copies, originals kept")}));
    EXPECT_EQ(AITexts::receiptCount(1), QStringLiteral("1 receipt"));
    EXPECT_EQ(AITexts::receiptCount(3), QStringLiteral("3 receipts"));
    EXPECT_EQ(AITexts::rowCount(0), QStringLiteral("0 rows"));
    EXPECT_EQ(AITexts::receiptsRunTitle(0), QStringLiteral("Read receipt"));
    EXPECT_EQ(AITexts::receiptsRunTitle(3), QStringLiteral("Read 3 receipts"));
}

TEST(AITexts, TheTextStripsMainButtonRunsSavesThenShows)
{
    TextToolStrip::State state;
    EXPECT_EQ(TextToolStrip::mainOf(state), TextToolStrip::Main::run);
    state.canSave = true;
    EXPECT_EQ(TextToolStrip::mainOf(state), TextToolStrip::Main::save);
    // canSave is still true here, so this shows that a saved file takes precedence over the offer
    // to save.
    state.savedURL = QUrl::fromLocalFile(QStringLiteral("/tmp/x summary.md"));
    EXPECT_EQ(TextToolStrip::mainOf(state), TextToolStrip::Main::show);
}

struct PreviewCase {
    const char *name;
    QByteArray bytes;
    // Null means there is no preview at all, which the comparison keeps apart from an empty text.
    std::optional<QString> preview;
};

class TranscriptPreview : public ::testing::TestWithParam<PreviewCase> {};

TEST_P(TranscriptPreview, KeepsOnlyTheCaptionText)
{
    EXPECT_EQ(AITexts::transcriptPreview(GetParam().bytes), GetParam().preview);
}

// Timing lines, lines that are only a number and a first line of exactly "WEBVTT" are dropped, and
// the rest is joined with single spaces. So "42" goes even from plain text, while "42 apples", "+"
// and a 20-digit number too large for 64 bits stay. The bytes E2 80 A8 are the Unicode line
// separator, which also splits lines; a lone E9 is not valid UTF-8, so there is no preview.
INSTANTIATE_TEST_SUITE_P(
    Cases, TranscriptPreview,
    ::testing::Values(
        PreviewCase{"srt", "1\n00:00:00,000 --> 00:00:01,000\nHello there\n\n2\n00:00:01,000 --> 00:00:02,000\nGeneral\n",
                    QStringLiteral("Hello there General")},
        PreviewCase{"vttHeader", "WEBVTT\n\n00:00.000 --> 00:01.000\nHi\n", QStringLiteral("Hi")},
        PreviewCase{"vttHeaderWithMore", "WEBVTT extra\n\n00:00.000 --> 00:01.000\nHi\n", QStringLiteral("WEBVTT extra Hi")},
        PreviewCase{"paragraphs", "First part.\n\nSecond part.\n", QStringLiteral("First part. Second part.")},
        PreviewCase{"crlf", "1\r\n00:00:00,000 --> 00:00:01,000\r\nHello\r\n\r\n", QStringLiteral("Hello")},
        PreviewCase{"lineSeparator", QByteArray("One\xE2\x80\xA8Two"), QStringLiteral("One Two")},
        PreviewCase{"numberLine", "42\n42 apples\n+\n99999999999999999999\n",
                    QStringLiteral("42 apples + 99999999999999999999")},
        PreviewCase{"empty", "", std::nullopt},
        PreviewCase{"notUtf8", QByteArray("caf\xE9 au lait"), std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(AITexts, CopyTakesAPlainTranscriptWholeAndCaptionsOnePerLine)
{
    // The first caption's text is itself "42". Unlike the preview, copying must keep it, while the
    // cue numbers 1 and 2 and the timing lines go.
    const QByteArray srt = "1\n00:00:00,000 --> 00:00:01,000\n42\n\n2\n00:00:01,000 --> 00:00:02,000\nLine one\nLine two\n";
    EXPECT_EQ(AITexts::transcriptCopyText(srt, TranscribeFormat::srt), QStringLiteral("42\nLine one\nLine two"));
    const QByteArray text = "First part.\n\n42\n";
    // A plain transcript is not filtered: its blank line, its "42" and its last newline all stay.
    EXPECT_EQ(AITexts::transcriptCopyText(text, TranscribeFormat::text), QStringLiteral("First part.\n\n42\n"));
    EXPECT_EQ(AITexts::transcriptCopyText(QByteArray("\xFF\xFE"), TranscribeFormat::text), std::nullopt);
    // The extension is matched without regard to case.
    EXPECT_EQ(AITexts::transcriptFormat(QStringLiteral("/x/talk.VTT")), TranscribeFormat::vtt);
    EXPECT_EQ(AITexts::transcriptFormat(QStringLiteral("/x/talk.txt")), TranscribeFormat::text);
}

} // namespace
