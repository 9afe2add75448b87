// Whole runs through the main window: a file dropped on it, a tool picked, Ctrl+Return, and one real output
// in the day folder, checked with the independent tools.
#include "MainWindowFixture.h"

#include "Engine/JobRunner.h"
#include "Model/ToolCatalog.h"

#include "Support/ExternalTools.h"
#include "Support/ImageFixtures.h"
#include "Support/MediaFixtures.h"
#include "Support/PdfFixtures.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTest>

namespace {

// The kinds of input file; source() turns each into a real file on disk.
enum class Source { clip, png, wav, pdf };
enum class Check { videoWithSound, videoWithoutSound, soundOnly, gif, picture, pdf };

// One row of the table: the tool to run, the input to drop and what its output must turn out to
// be.
struct Case {
    const char *toolId;
    Source source;
    Check check;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failure would print the raw bytes of the struct instead of the tool id.
void PrintTo(const Case &c, std::ostream *out) { *out << c.toolId; }

// Gives one codec_type per stream, in ffprobe's order. A report without streams gives an empty
// list, which matches none of the expected lists, so an unreadable output fails the comparison.
QStringList streamTypes(const QString &path)
{
    QStringList types;
    for (const QJsonValue &stream : ExternalTools::ffprobe(path).value(QStringLiteral("streams")).toArray())
        types.append(stream.toObject().value(QStringLiteral("codec_type")).toString());
    return types;
}

void expectOutput(const QString &path, Check check)
{
    SCOPED_TRACE(path.toStdString());
    switch (check) {
    // The whole list is compared, so a missing track, an extra one or sound placed before the
    // picture fails too.
    case Check::videoWithSound: EXPECT_EQ(streamTypes(path), QStringList({"video", "audio"})); break;
    case Check::videoWithoutSound: EXPECT_EQ(streamTypes(path), QStringList({"video"})); break;
    case Check::soundOnly: EXPECT_EQ(streamTypes(path), QStringList({"audio"})); break;
    case Check::gif:
        EXPECT_EQ(ExternalTools::firstStream(path, QStringLiteral("video")).value(QStringLiteral("codec_name")),
                  QStringLiteral("gif"));
        break;
    case Check::picture: {
        const ExternalTools::Result printed = ExternalTools::run(QStringLiteral("exiv2"), {QStringLiteral("pr"), path});
        // The text includes the column padding of exiv2's summary, so the spaces before the colon
        // matter. On a mismatch the whole summary is printed.
        EXPECT_TRUE(printed.standardOutput.contains("Image size      : 160 x 120")) << printed.standardOutput.data();
        break;
    }
    case Check::pdf: {
        const ExternalTools::Result info = ExternalTools::runOrFail(QStringLiteral("pdfinfo"), {path});
        // Two pages is what source() wrote, so this shows that no page was lost or added on the
        // way.
        EXPECT_TRUE(info.standardOutput.contains("Pages:           2")) << info.standardOutput.data();
        break;
    }
    }
}

class EndToEnd : public MainWindowTest, public ::testing::WithParamInterface<Case> {
protected:
    // Makes the input anew for each case. The checks here are EXPECT because ASSERT returns
    // without a value and so compiles only in void functions.
    QString source(Source kind)
    {
        switch (kind) {
        case Source::clip: return copied(MediaFixtures::h264WithAudio(), QStringLiteral("clip.mp4"));
        case Source::wav: return copied(MediaFixtures::sineWav(), QStringLiteral("tone.wav"));
        case Source::png: return ImageFixtures::makePng(path(QStringLiteral("picture.png")));
        case Source::pdf: {
            const QString pdf = path(QStringLiteral("pages.pdf"));
            EXPECT_TRUE(PdfFixtures::writePdf(pdf, 2));
            return pdf;
        }
        }
        // Reached only for a value outside the enum. The test stops on the empty path before it
        // drops anything.
        return {};
    }
    // Gives the run a file of its own, so the shared fixture is never the one dropped. QFile::copy
    // refuses to overwrite, so a name already taken fails the check.
    QString copied(const QString &fixture, const QString &name)
    {
        const QString copy = path(name);
        EXPECT_TRUE(QFile::copy(fixture, copy));
        return copy;
    }
    /// Every file below the results root.
    QStringList results() const
    {
        // Looks exactly one level down, in the folders directly under the root: a file lying in
        // the root itself or in a deeper folder is not listed.
        QStringList found;
        const QDir root(OutputPolicy::defaultResultsRoot());
        for (const QString &day : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            for (const QString &file : QDir(root.filePath(day)).entryList(QDir::Files))
                found.append(root.filePath(day + QLatin1Char('/') + file));
        return found;
    }
};

// Drops the input, selects the tool, runs it and compares the results folder before and after. The
// ASSERT steps guard what later lines dereference or index; the EXPECT lines at the end each
// report on their own.
TEST_P(EndToEnd, ADroppedFileComesOutOfTheToolAsOneRealFileInTheDayFolder)
{
    const Case c = GetParam();
    window->show();
    // Key presses go to the active window, so the run's shortcut needs this wait first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const QString input = source(c.source);
    ASSERT_FALSE(input.isEmpty());
    // Taken before the run, so that files already there can be subtracted afterwards and only new
    // ones count.
    const QStringList before = results();

    drag({QUrl::fromLocalFile(input)}, true);
    ASSERT_EQ(model->files().size(), 1);
    model->select(*ToolCatalog::tool(QString::fromLatin1(c.toolId)));
    JobRunner *runner = model->runner(QString::fromLatin1(c.toolId));
    ASSERT_NE(runner, nullptr);

    ASSERT_TRUE(runSelectedTool(*runner));

    ASSERT_EQ(runner->items().size(), 1);
    const std::optional<FileResult> result = runner->items().first().state.result();
    // Without a result the item's own message is printed, which tells why the tool failed.
    ASSERT_TRUE(result.has_value()) << runner->items().first().state.message().toStdString();
    QStringList made = results();
    for (const QString &old : before)
        made.removeAll(old);
    // Exactly one new file: none means nothing was written, two would mean a leftover beside the
    // output.
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(QUrl::fromLocalFile(made.first()), result->outputURL);
    EXPECT_EQ(QFileInfo(made.first()).dir().dirName(), QDate::currentDate().toString(Qt::ISODate));
    expectOutput(made.first(), c.check);
    EXPECT_TRUE(QFile::exists(input)) << "the original stays";
}

INSTANTIATE_TEST_SUITE_P(Tools, EndToEnd,
                         ::testing::Values(Case{"video.compress", Source::clip, Check::videoWithSound},
                                           Case{"video.mute", Source::clip, Check::videoWithoutSound},
                                           Case{"video.extractAudio", Source::clip, Check::soundOnly},
                                           Case{"video.gif", Source::clip, Check::gif},
                                           Case{"video.convert", Source::clip, Check::videoWithSound},
                                           Case{"image.convert", Source::png, Check::picture},
                                           Case{"image.compress", Source::png, Check::picture},
                                           Case{"audio.convert", Source::wav, Check::soundOnly},
                                           Case{"pdf.compress", Source::pdf, Check::pdf}),
                         [](const ::testing::TestParamInfo<Case> &info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "video.compress" becomes "video_compress". Names must
                             // also be unique, so a second row for the same tool would need more
                             // than its id.
                             QString name = QString::fromLatin1(info.param.toolId);
                             name.replace(QLatin1Char('.'), QLatin1Char('_'));
                             return name.toStdString();
                         });

} // namespace
