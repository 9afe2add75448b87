#include "UI/Shell/DragClassification.h"
#include "UI/Shell/WindowDropDelegate.h"

#include "Support/FifoTrap.h"
#include "Support/TestSandbox.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QMimeDatabase>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

const QStringList mp4{QStringLiteral("video/mp4")};
const QStringList zip{QStringLiteral("application/zip")};
const QStringList text{QStringLiteral("text/plain")};
const QStringList generic{QStringLiteral("application/octet-stream")};
const QStringList folder{QStringLiteral("inode/directory")};
const QStringList font{QStringLiteral("font/ttf")};

struct ClassifyCase {
    const char *name;
    QList<QStringList> items;
    std::map<FileKind, int> counts;
    int unknown;
    std::optional<QString> extension;
    bool acceptable;
};

class DragClassifierTable : public ::testing::TestWithParam<ClassifyCase> {};

TEST_P(DragClassifierTable, CountsKindsUnknownsAndTheFirstUnsupportedExtension)
{
    const ClassifyCase &c = GetParam();
    const DragClassification result = DragClassifier::classify(c.items);
    EXPECT_EQ(result.counts, c.counts);
    EXPECT_EQ(result.unknownAcceptable, c.unknown);
    EXPECT_EQ(result.unsupportedExtension, c.extension);
    EXPECT_EQ(result.hasAcceptable(), c.acceptable);
}

INSTANTIATE_TEST_SUITE_P(
    Drags, DragClassifierTable,
    ::testing::Values(
        ClassifyCase{"VideosArchiveAndText", {mp4, mp4, mp4, zip, text}, {{FileKind::video, 3}, {FileKind::document, 1}}, 0,
                     QStringLiteral("zip"), true},
        ClassifyCase{"ArchiveOnly", {zip}, {}, 0, QStringLiteral("zip"), false},
        ClassifyCase{"GenericBesideAMovieIsVideo", {generic + mp4}, {{FileKind::video, 1}}, 0, std::nullopt, true},
        ClassifyCase{"GenericEmptyOrUnknownNamesAreUnknown", {generic, {}, {QStringLiteral("no/such-type")}}, {}, 3,
                     std::nullopt, true},
        // A folder has no preferred suffix: the font after it names the extension.
        ClassifyCase{"FolderThenFont", {folder, font, zip}, {}, 0, QStringLiteral("ttf"), false},
        ClassifyCase{"KindsByInheritance",
                     {{QStringLiteral("audio/x-wav")}, {QStringLiteral("application/pdf")}, {QStringLiteral("image/png")},
                      {QStringLiteral("application/rtf")}},
                     {{FileKind::audio, 1}, {FileKind::pdf, 1}, {FileKind::image, 1}, {FileKind::document, 1}}, 0,
                     std::nullopt, true}),
    [](const auto &info) { return std::string(info.param.name); });

// Names are looked up once per extension in a drag; each still gets the types its whole name has.
TEST(DragClassifierNames, AGroupLookUpGivesEachNameItsOwnTypes)
{
    const QMimeDatabase database;
    const QStringList names{"clip.mp4", "IMG_0001.JPG", "archive.tar.gz", "other.tar.gz", "Makefile", "README.md",
                            "notes.txt", "song.flac", "scan.pdf", "holiday.2024.mov", "blob.qqqzz", "noextension"};
    QList<QUrl> urls;
    QList<QStringList> expected;
    for (const QString &name : names) {
        urls.append(QUrl::fromLocalFile(QStringLiteral("/nowhere/") + name));
        QStringList types;
        for (const QMimeType &type : database.mimeTypesForFileName(name))
            types.append(type.name());
        expected.append(types.isEmpty() ? generic : types);
        EXPECT_EQ(DragClassifier::typeNames(urls.last()), expected.last()) << name.toStdString();
    }
    EXPECT_EQ(DragClassifier::classify(urls), DragClassifier::classify(expected));
}

TEST(DragClassifierNames, AreToldByFileNameWithoutOpeningAnything)
{
    // Neither file exists: the names alone decide.
    EXPECT_EQ(DragClassifier::typeNames(QUrl::fromLocalFile(QStringLiteral("/nowhere/clip.mp4"))), mp4);
    EXPECT_EQ(DragClassifier::typeNames(QUrl::fromLocalFile(QStringLiteral("/nowhere/blob.qqqzz"))), generic);
    EXPECT_EQ(DragClassifier::typeNames(QUrl::fromLocalFile(QStringLiteral("/"))), folder);
}

/// A window with the delegate installed, fed built drag events as the platform would send them.
class WindowDropDelegateTest : public TestSandbox {
protected:
    QWidget window;
    WindowDropDelegate delegate{&window};
    QSignalSpy entered{&delegate, &WindowDropDelegate::dragEntered};
    QSignalSpy ended{&delegate, &WindowDropDelegate::dragEnded};
    QSignalSpy dropped{&delegate, &WindowDropDelegate::filesDropped};

    QUrl file(const QString &name) { return QUrl::fromLocalFile(writeFile(name, "x")); }

    /// Enters with `urls`; returns whether the window accepted (copy) the drag.
    bool enter(const QList<QUrl> &urls)
    {
        m_data.setUrls(urls);
        QDragEnterEvent event(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &m_data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&window, &event);
        return event.isAccepted() && event.dropAction() == Qt::CopyAction;
    }
    bool move()
    {
        QDragMoveEvent event(QPoint(6, 6), Qt::CopyAction | Qt::MoveAction, &m_data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&window, &event);
        return event.isAccepted() && event.dropAction() == Qt::CopyAction;
    }
    void leave()
    {
        QDragLeaveEvent event;
        QCoreApplication::sendEvent(&window, &event);
    }
    bool drop()
    {
        QDropEvent event(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, &m_data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&window, &event);
        return event.isAccepted();
    }
    QList<QUrl> droppedUrls() const { return dropped.isEmpty() ? QList<QUrl>() : dropped.last().at(0).value<QList<QUrl>>(); }

private:
    QMimeData m_data;
};

TEST_F(WindowDropDelegateTest, SummarisesPreviewsAndHandsOnEveryFileInDragOrder)
{
    const QList<QUrl> urls{file("a.mp4"), file("b.mp4"), file("c.mp4"), file("d.zip"), file("e.txt")};
    ASSERT_TRUE(window.acceptDrops());
    EXPECT_TRUE(enter(urls));
    ASSERT_EQ(entered.size(), 1);
    const auto summary = entered.at(0).at(0).value<DragClassification>();
    EXPECT_EQ(summary.counts, (std::map<FileKind, int>{{FileKind::video, 3}, {FileKind::document, 1}}));
    EXPECT_EQ(summary.unsupportedExtension, QStringLiteral("zip"));
    EXPECT_EQ(entered.at(0).at(1).value<QList<QUrl>>(), urls.mid(0, 3));
    EXPECT_EQ(delegate.current(), summary);

    EXPECT_TRUE(drop());
    EXPECT_EQ(droppedUrls(), urls);
    EXPECT_FALSE(delegate.current());
}

TEST_F(WindowDropDelegateTest, RefusesADragOfOnlyUnsupportedFilesAndADropOfItChangesNothing)
{
    const QUrl archive = file("only.zip");
    EXPECT_FALSE(enter({archive}));
    ASSERT_EQ(entered.size(), 1);
    EXPECT_FALSE(entered.at(0).at(0).value<DragClassification>().hasAcceptable());
    EXPECT_FALSE(move());
    // Refused, the drag still ends when it leaves, so its overlay goes away.
    leave();
    EXPECT_EQ(ended.size(), 1);
    EXPECT_FALSE(delegate.current());

    EXPECT_FALSE(enter({archive}));
    EXPECT_FALSE(drop());
    EXPECT_TRUE(dropped.isEmpty());
    EXPECT_EQ(ended.size(), 2);
    EXPECT_FALSE(delegate.current());
}

TEST_F(WindowDropDelegateTest, KeepsOnlyLocalRegularFilesAndLinksToThemUnderTheirOwnNames)
{
    const QUrl clip = file("clip.mp4");
    ASSERT_TRUE(FifoTrap::make(path("x.mp4")));
    ASSERT_TRUE(QFile::link(path("gone.mp4"), path("dangling.mp4")));
    ASSERT_TRUE(QFile::link(clip.toLocalFile(), path("alias.mp4")));
    QDir(root()).mkdir(QStringLiteral("folder.mp4"));
    const QList<QUrl> urls{QUrl(QStringLiteral("https://example.com/web.mp4")),
                           QUrl::fromLocalFile(path("x.mp4")),
                           QUrl::fromLocalFile(path("dangling.mp4")),
                           QUrl::fromLocalFile(path("folder.mp4")),
                           QUrl::fromLocalFile(path("alias.mp4")),
                           clip};
    EXPECT_TRUE(enter(urls));
    // Previews skip what cannot be read as well: the link comes first, under its own name.
    EXPECT_EQ(entered.at(0).at(1).value<QList<QUrl>>(), (QList<QUrl>{QUrl::fromLocalFile(path("alias.mp4")), clip}));
    EXPECT_TRUE(drop());
    EXPECT_EQ(droppedUrls(), (QList<QUrl>{QUrl::fromLocalFile(path("alias.mp4")), clip}));
    EXPECT_TRUE(FifoTrap::isFifo(path("x.mp4")));
}

TEST_F(WindowDropDelegateTest, ADropWhoseFilesAllVanishedOnlyEndsTheDrag)
{
    const QUrl clip = file("clip.mp4");
    EXPECT_TRUE(enter({clip}));
    ASSERT_TRUE(QFile::remove(clip.toLocalFile()));
    EXPECT_FALSE(drop());
    EXPECT_TRUE(dropped.isEmpty());
    EXPECT_EQ(ended.size(), 1);
}

TEST_F(WindowDropDelegateTest, LeavingEndsTheDragAndIgnoresDragsWithoutFiles)
{
    EXPECT_TRUE(enter({file("a.png")}));
    EXPECT_TRUE(move());
    leave();
    EXPECT_EQ(ended.size(), 1);
    EXPECT_FALSE(delegate.current());

    EXPECT_FALSE(enter({QUrl(QStringLiteral("https://example.com/a.png"))}));
    EXPECT_EQ(entered.size(), 1);
}

/// A drag longer than the delegate looks at on the GUI thread, made of runs of files named by `pattern`
/// ("clip-%1.mp4") in the test's folder; a pattern ending in "/" names folders instead.
struct FileRun {
    const char *pattern;
    int count;
};

struct LongDragCase {
    const char *name;
    QList<FileRun> runs;
    bool firstAnswer;                 // what the enter answers before the whole list is looked at
    std::map<FileKind, int> counts;   // the summary once it is
    std::optional<QString> extension;
    bool dropAtOnce;                  // dropped in the enter's turn, before the look could come back
    bool taken;                       // whether the drop hands on its regular files
};

void PrintTo(const LongDragCase &c, std::ostream *out)
{
    *out << c.name;
}

class WindowDropLongDrag : public WindowDropDelegateTest, public ::testing::WithParamInterface<LongDragCase> {
protected:
    /// The drag's URLs, and apart from them the regular files a drop hands on, both in drag order.
    QList<QUrl> urls, regular;

    void make(const QList<FileRun> &runs)
    {
        for (const FileRun &run : runs) {
            for (int i = 0; i < run.count; ++i) {
                const QString name = QString::fromLatin1(run.pattern).arg(i, 3, 10, QLatin1Char('0'));
                if (name.endsWith(QLatin1Char('/'))) {
                    QDir(root()).mkdir(name);
                    urls.append(QUrl::fromLocalFile(path(name.chopped(1))));
                } else {
                    urls.append(file(name));
                    regular.append(urls.last());
                }
            }
        }
    }
};

TEST_P(WindowDropLongDrag, IsLookedAtOffTheWindowAndSummedUpWhole)
{
    const LongDragCase &c = GetParam();
    make(c.runs);
    ASSERT_GT(urls.size(), WindowDropDelegate::inlineLimit);
    EXPECT_EQ(enter(urls), c.firstAnswer);
    // Nothing is announced in the enter's own turn: the whole list is looked at on a worker.
    EXPECT_TRUE(entered.isEmpty());
    EXPECT_FALSE(delegate.current());

    if (!c.dropAtOnce) {
        ASSERT_TRUE(entered.wait(10'000));
        const auto summary = entered.at(0).at(0).value<DragClassification>();
        EXPECT_EQ(summary.counts, c.counts);
        EXPECT_EQ(summary.unknownAcceptable, 0);
        EXPECT_EQ(summary.unsupportedExtension, c.extension);
        EXPECT_EQ(entered.at(0).at(1).value<QList<QUrl>>(), regular.mid(0, WindowDropDelegate::maxPreviews));
        EXPECT_EQ(delegate.current(), summary);
        // Once the whole list is known, the moves answer from it.
        EXPECT_EQ(move(), c.taken);
    }

    const bool accepted = drop();
    EXPECT_FALSE(delegate.current());
    if (c.taken) {
        EXPECT_TRUE(accepted);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !dropped.isEmpty(); }, 10'000));
        EXPECT_EQ(droppedUrls(), regular);
        EXPECT_TRUE(ended.isEmpty());
    } else {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !ended.isEmpty(); }, 10'000));
        EXPECT_EQ(ended.size(), 1);
        EXPECT_TRUE(dropped.isEmpty());
    }
    // A look still under way when the drag was dropped is never announced. (The drop's own work queued
    // behind it on the delegate's one worker, so whatever the look sent has been seen by now.)
    EXPECT_EQ(entered.size(), c.dropAtOnce ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Drags, WindowDropLongDrag,
    ::testing::Values(
        LongDragCase{"ClipsPhotosAFolderAndAnArchive",
                     {{"clip-%1.mp4", 60}, {"photo-%1.jpg", 40}, {"folder-%1.mp4/", 1}, {"bundle-%1.zip", 1}},
                     true, {{FileKind::video, 60}, {FileKind::image, 40}}, QStringLiteral("zip"), false, true},
        // The first files say nothing that could be taken: only the whole list can.
        LongDragCase{"ArchivesFirstThenPhotos", {{"bundle-%1.zip", 70}, {"photo-%1.png", 5}}, false,
                     {{FileKind::image, 5}}, QStringLiteral("zip"), false, true},
        LongDragCase{"OnlyArchives", {{"bundle-%1.zip", 70}}, false, {}, QStringLiteral("zip"), false, false},
        LongDragCase{"ClipsDroppedAtOnce", {{"clip-%1.mp4", 80}, {"notes-%1.txt", 2}}, true, {}, std::nullopt, true,
                     true},
        LongDragCase{"ArchivesFirstDroppedAtOnce", {{"bundle-%1.zip", 70}, {"photo-%1.png", 1}}, false, {},
                     std::nullopt, true, true},
        LongDragCase{"OnlyArchivesDroppedAtOnce", {{"bundle-%1.zip", 70}}, false, {}, std::nullopt, true, false}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
