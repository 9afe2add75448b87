// Texts over the window's backdrop stay readable whatever picture it washes: the screens are shown over
// synthetic worst cases (pure red, green, blue, yellow, magenta and cyan at three lightnesses, a white and a
// black frame) in both appearances, and every text in front of the wash is measured in the window's own
// pixels: the WCAG contrast between its glyphs and what lies around them is at least 4.5:1.

#include "UI/Subtitles/SubtitlesScreensFixture.h"

#include "UI/Shell/AmbientBackground.h"
#include "UI/Strips/GlassSegmented.h"
#include "UI/TextContrast.h"

#include "App/ToolModels/CompressModel.h"
#include "DesignSystem/Appearance.h"
#include "Model/ToolCatalog.h"

#include <QDir>
#include <QHash>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

constexpr double wcagBodyText = 4.5;

/// Each hue at a quarter, a half and three quarters of its lightness, a white and a black frame.
QList<QColor> worstWashes()
{
    QList<QColor> washes;
    for (const QColor hue : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue), QColor(Qt::yellow),
                             QColor(Qt::magenta), QColor(Qt::cyan)})
        for (const double lightness : {0.25, 0.5, 0.75})
            washes << QColor::fromHslF(hue.hslHueF(), 1.0, float(lightness));
    washes << QColor(Qt::white) << QColor(Qt::black);
    return washes;
}

QString appearanceName(bool dark) { return dark ? QStringLiteral("dark") : QStringLiteral("light"); }

class TextOverWash : public SubtitlesScreensTest {
protected:
    AmbientBackground *backdrop() const { return window->findChild<AmbientBackground *>(); }

    void setAppearance(bool dark)
    {
        window->setPalette(pv::Appearance::makePalette(dark));
        settle();
    }

    /// Shows a wash of a picture all of `colour` behind the window, as for a first file of that picture, and
    /// waits until it is shown. Every call washes a picture of its own.
    void showWash(const QColor &colour)
    {
        QImage picture(200, 120, QImage::Format_RGB32);
        picture.fill(colour);
        const QString saved = path(QStringLiteral("wash-%1.png").arg(++m_washes));
        ASSERT_TRUE(picture.save(saved));
        AmbientBackground *shownBehind = backdrop();
        ASSERT_NE(shownBehind, nullptr);
        QSignalSpy arrived(shownBehind, &AmbientBackground::washChanged);
        shownBehind->setFile(FileItem(QUuid::createUuid(), QUrl::fromLocalFile(saved), FileKind::image, 100));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !arrived.isEmpty() && !shownBehind->wash().isNull(); }, 10000))
            << colour.name().toStdString();
        settle();
    }

    /// Expects every text over the wash to keep 4.5:1 over each of `washes`, in `place`, in both appearances.
    /// A text is over the wash when what lies around it changes once the backdrop is taken away (the window
    /// drawn over magenta instead, at the same moment): a text on an opaque face of its own, or over a
    /// picture in the stage, keeps its surroundings and is left out. The texts are found afresh over each
    /// wash, since a screen may still change (a preview arriving).
    void expectReadableOverEveryWash(const QString &place, const QList<QColor> &washes)
    {
        for (const bool dark : {false, true}) {
            setAppearance(dark);
            int overTheWash = 0;
            for (const QColor &wash : washes) {
                showWash(wash);
                const QImage shot = TextContrast::render(window.get());
                keepForAPerson(place, dark, wash, shot);
                backdrop()->hide();
                const QImage withoutBackdrop = TextContrast::render(window.get(), Qt::magenta);
                backdrop()->show();
                for (const TextContrast::ShownText &text : TextContrast::shownTexts(window.get())) {
                    const std::optional<TextContrast::Reading> reading = TextContrast::read(shot, window.get(), text);
                    const std::optional<TextContrast::Reading> bare =
                        TextContrast::read(withoutBackdrop, window.get(), text);
                    if (!reading || !bare)
                        continue;
                    const QColor a = reading->around, b = bare->around;
                    if (std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                                  std::abs(a.blue() - b.blue())}) <= 4)
                        continue;
                    ++overTheWash;
                    EXPECT_GE(reading->ratio, wcagBodyText)
                        << place.toStdString() << ", " << appearanceName(dark).toStdString() << ", wash "
                        << wash.name().toStdString() << ": " << text.name.toStdString() << " lies on "
                        << reading->around.name().toStdString();
                }
            }
            EXPECT_GT(overTheWash, 0) << place.toStdString() << ": no text in front of the wash";
        }
        setAppearance(false);
    }

    /// Saves `shot` into <build>/gallery/wash-<place>-<scheme>-<wash>.png for a person to look at, for the
    /// washes that show the most: a saturated yellow and blue, a white and a black frame.
    void keepForAPerson(const QString &place, bool dark, const QColor &wash, const QImage &shot) const
    {
        if (!m_keep.contains(place) || !QList<QRgb>{qRgb(255, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255), qRgb(0, 0, 0)}.contains(wash.rgb()))
            return;
        const QString folder = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../gallery"));
        QDir().mkpath(folder);
        const QString name = QStringLiteral("%1/wash-%2-%3-%4.png")
                                 .arg(folder, m_keep.value(place), appearanceName(dark), wash.name().mid(1));
        EXPECT_TRUE(shot.scaled(window->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(name))
            << name.toStdString();
    }

    int m_washes = 0;
    QHash<QString, QString> m_keep{{QStringLiteral("subtitle result"), QStringLiteral("subtitle-result")},
                                   {QStringLiteral("subtitle result at 960×640"), QStringLiteral("subtitle-result-960")},
                                   {QStringLiteral("compress result"), QStringLiteral("compress-result")}};
};

TEST_F(TextOverWash, TheSubtitleResultReadsOverEveryWashAtBothSizes)
{
    openWithCaptions();
    Q_EMIT shown<GlassSegmented>(QStringLiteral("subtitlesStrip.output"))->selected(QStringLiteral("burnIn"));
    settle();
    ASSERT_TRUE(runSelectedTool(*subs().runner()));
    settle();
    ASSERT_EQ(label(QStringLiteral("subtitleResult.subtitle")), QStringLiteral("Burned into your video · English"));

    expectReadableOverEveryWash(QStringLiteral("subtitle result"), worstWashes());
    window->resize(960, 640);
    settle();
    expectReadableOverEveryWash(QStringLiteral("subtitle result at 960×640"), worstWashes());
}

TEST_F(TextOverWash, ACompressResultReadsOverEveryWash)
{
    dropFiles({clip(QStringLiteral("talk.mp4"), 2.0)});
    open(QStringLiteral("video.compress"));
    settle();
    ASSERT_TRUE(runSelectedTool(*model->toolModel<CompressModel>(ToolIds::videoCompress)->runner()));
    settle();
    ASSERT_NE(shown<QWidget>(QStringLiteral("resultHero.bars")), nullptr);
    expectReadableOverEveryWash(QStringLiteral("compress result"), worstWashes());
}

/// The files a walk over the tool screens starts with: `count` of `kind`.
struct Files {
    FileKind kind;
    int count;
};

class ToolScreensOverWash : public TextOverWash, public ::testing::WithParamInterface<Files> {
protected:
    /// Drops the files and waits until they are read: two-second clips, or 320×240 pictures.
    void dropAll(const Files &files)
    {
        QStringList paths;
        for (int i = 0; i < files.count; ++i) {
            const QString name = QStringLiteral("file%1").arg(i + 1);
            if (files.kind == FileKind::video) {
                paths << clip(name + QStringLiteral(".mp4"), 2.0);
                continue;
            }
            QImage photo(320, 240, QImage::Format_RGB32);
            photo.fill(QColor(90, 140, 200));
            paths << path(name + QStringLiteral(".png"));
            ASSERT_TRUE(photo.save(paths.last()));
        }
        if (files.kind == FileKind::video) {
            dropFiles(paths);
            return;
        }
        QList<QUrl> urls;
        for (const QString &saved : paths)
            urls << QUrl::fromLocalFile(saved);
        drag(urls, true);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            const QList<FileItem> &dropped = model->files();
            return dropped.size() == files.count
                && std::all_of(dropped.begin(), dropped.end(), [](const FileItem &file) { return file.pixelSize.has_value(); });
        }, 10000));
        settle();
    }
};

TEST_P(ToolScreensOverWash, EveryToolScreenForTheFilesReadsOverTheHarshestWashes)
{
    // The lightest and the darkest wash of each appearance, and the most saturated ones between.
    const QList<QColor> harshest{Qt::white, Qt::yellow, Qt::green, Qt::blue, Qt::black};
    dropAll(GetParam());
    for (const Tool &tool : ToolCatalog::builtTools()) {
        if (!tool.acceptedKinds.count(GetParam().kind))
            continue;
        open(tool.id);
        settle();
        expectReadableOverEveryWash(tool.id, harshest);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ToolScreensOverWash,
                         ::testing::Values(Files{FileKind::video, 1}, Files{FileKind::image, 1}, Files{FileKind::image, 2}),
                         [](const ::testing::TestParamInfo<Files> &info) {
                             return std::to_string(info.param.count)
                                 + (info.param.kind == FileKind::video ? "Video" : "Picture");
                         });

} // namespace
