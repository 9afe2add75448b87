// Find duplicates in the window: five photos (A, a copy of A, A saved at quality 70, B, C) give one set,
// exactly or by likeness; the keeper moves with a click; the sheet opens on the eye and closes with Escape;
// "Copy keepers" saves one file per set and every unique one; "Trash" asks first, moves the duplicates into
// the freedesktop Trash and leaves the keeper, and a duplicate changed since the analysis stays put; Ctrl+.
// stops an analysis that is still under way. Many sets: a click on a painted set acts as on its controls
// and leaves the list where it was, Tab walks every set's controls in order, and a painted set looks like
// the set in use.

#include "DocumentAIScreensFixture.h"

#include "Model/ToolIds.h"
#include "UI/AI/DuplicateGroupCard.h"
#include "UI/AI/DuplicateSetDelegate.h"
#include "UI/AI/DuplicateSetList.h"
#include "UI/AI/DuplicateSetLook.h"
#include "UI/AI/DuplicateSetsModel.h"
#include "UI/AI/DuplicateTexts.h"
#include "UI/AI/DuplicatePreviewSheet.h"
#include "UI/AI/FindDuplicatesStage.h"
#include "UI/AI/FindDuplicatesStrip.h"
#include "UI/Components/MediaThumbnail.h"
#include "UI/Components/ToolEmptyState.h"
#include "UI/Stage/QueueCard.h"
#include "UI/Strips/MainButton.h"
#include "UI/Strips/PresetTiles.h"

#include "App/AI/FindDuplicatesModel.h"
#include "DesignSystem/Tokens/Palette.h"
#include "Engine/JobRunner.h"

#include "Support/ExternalTools.h"

#include "UI/AccessibilityWalk.h"

#include <QAccessible>
#include <QApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QListView>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStandardPaths>

#include <atomic>
#include <memory>

namespace {

// Draws a picture that depends on the seed alone, so the same seed gives the same pixels on each
// call and different seeds give different hues and shapes. Seed 1 runs from hue 97 to hue 271,
// seed 2 from 194 to 62.
QImage pattern(int seed)
{
    QImage image(320, 240, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 320, 240);
    gradient.setColorAt(0, QColor::fromHsv((seed * 97) % 360, 200, 230));
    gradient.setColorAt(1, QColor::fromHsv((seed * 151 + 120) % 360, 180, 60));
    painter.fillRect(image.rect(), gradient);
    painter.setBrush(QColor::fromHsv((seed * 53 + 200) % 360, 255, 255));
    // Six ellipses, growing from radii 20 by 14 to 55 by 39. The remainders keep their centres
    // inside the picture: seed 1 starts at (37, 71) and goes on to (90, 102).
    for (int i = 0; i < 6; ++i)
        painter.drawEllipse(QPoint((seed * 37 + i * 53) % 320, (seed * 71 + i * 31) % 240), 20 + 7 * i, 14 + 5 * i);
    return image;
}

/// The first element under `root` (itself left out), depth first, named `name`.
QAccessibleInterface *namedElement(QAccessibleInterface *root, const QString &name)
{
    // A null root ends the loop at once and gives null. A child's own name is tried before its
    // descendants, and those before the next sibling.
    for (int index = 0; root && index < root->childCount(); ++index) {
        QAccessibleInterface *child = root->child(index);
        if (!child)
            continue;
        if (child->text(QAccessible::Name) == name)
            return child;
        if (QAccessibleInterface *found = namedElement(child, name))
            return found;
    }
    return nullptr;
}

// Starts each test with the five photos listed, analyzed and on screen. Tests act through visible
// controls or dupes(), then settle before they read labels, because the views follow the model
// with a delay.
class FindDuplicatesScreen : public DocumentAIScreensTest {
protected:
    void SetUp() override
    {
        DocumentAIScreensTest::SetUp();
        const QString a = path(QStringLiteral("photos/a.jpg"));
        // Saving an image does not create missing folders, so this comes first.
        QDir().mkpath(QFileInfo(a).absolutePath());
        ASSERT_TRUE(pattern(1).save(a, "JPEG", 95));
        ASSERT_TRUE(QFile::copy(a, path(QStringLiteral("photos/a copy.jpg"))));
        // The same picture at a lower quality: other bytes, nearly the same look. It joins the set
        // by likeness but not by an exact match.
        ASSERT_TRUE(pattern(1).save(path(QStringLiteral("photos/a small.jpg")), "JPEG", 70));
        ASSERT_TRUE(pattern(2).save(path(QStringLiteral("photos/b.jpg")), "JPEG", 90));
        ASSERT_TRUE(pattern(3).save(path(QStringLiteral("photos/c.jpg")), "JPEG", 90));
        photos = {a, path(QStringLiteral("photos/a copy.jpg")), path(QStringLiteral("photos/a small.jpg")),
                  path(QStringLiteral("photos/b.jpg")), path(QStringLiteral("photos/c.jpg"))};
        open(QStringLiteral("ai.findDuplicates"));
        add(photos);
        waitReady();
    }

    FindDuplicatesModel &dupes() const { return *model->toolModel<FindDuplicatesModel>(ToolIds::aiFindDuplicates); }

    void waitReady()
    {
        // Ready is the model's word; the settle after it lets the cards and labels follow before a
        // test reads them.
        ASSERT_TRUE(QTest::qWaitFor([&] { return dupes().phase().kind() == FindDuplicatesModel::Phase::Kind::ready; }, 60000));
        settle();
    }

    void sensitivity(const QString &tileTitle)
    {
        // The tile's own click writes the model, as the user's would.
        for (auto *tiles : window->findChildren<PresetTiles *>())
            if (tiles->isVisibleTo(window.get())) {
                // Tiles are found by the name a screen reader gets, so a tile must carry its title
                // there too.
                for (auto *tile : tiles->findChildren<QAbstractButton *>())
                    if (spoken(tile).contains(tileTitle)) {
                        tile->click();
                        waitReady();
                        return;
                    }
            }
        // Not fatal: without a matching tile the test goes on with the sensitivity it had.
        ADD_FAILURE() << "no tile " << tileTitle.toStdString();
    }

    // The first visible primary button, or null when the strip shows none; callers check for null
    // before reading its title.
    MainButton *mainButton() const
    {
        for (auto *button : window->findChildren<MainButton *>())
            if (button->isVisibleTo(window.get()) && button->spec().style == MainButton::Style::primary)
                return button;
        return nullptr;
    }

    QStringList photos;
};

// An exact match joins a.jpg and its copy: 1 duplicate. Matching by likeness adds the quality 70
// version to the same set: 2 duplicates, still 1 set.
TEST_F(FindDuplicatesScreen, SetsFollowTheMatchAndTheKeeperMovesWithAClick)
{
    sensitivity(QStringLiteral("Exact"));
    // Only the start is compared, as the size after "~" depends on how the JPEG encoder packed the
    // photos.
    EXPECT_TRUE(label(QStringLiteral("findDuplicates.summaryLine")).startsWith(QStringLiteral("5 photos scanned · 1 duplicate in 1 set · ~")))
        << label(QStringLiteral("findDuplicates.summaryLine")).toStdString();
    sensitivity(QStringLiteral("Similar"));
    EXPECT_TRUE(label(QStringLiteral("findDuplicates.summaryLine")).startsWith(QStringLiteral("5 photos scanned · 2 duplicates in 1 set")));
    EXPECT_EQ(label(QStringLiteral("duplicateGroupCard.count")), QStringLiteral("keep 1, remove 2"));
    EXPECT_EQ(label(QStringLiteral("duplicateGroupCard.title")), QStringLiteral("Set 1"));

    // A dimmed duplicate becomes the keeper; the count stays.
    const QUuid before = dupes().groups().first().keeperID;
    auto *duplicate = shown<QAbstractButton>(QStringLiteral("duplicateGroupCard.duplicate"));
    ASSERT_NE(duplicate, nullptr);
    EXPECT_TRUE(duplicate->toolTip().startsWith(QStringLiteral("Keep ")));
    duplicate->click();
    settle();
    EXPECT_NE(dupes().groups().first().keeperID, before);
    // A set of three keeps one photo whichever it is, so the count reads the same after the move.
    EXPECT_EQ(label(QStringLiteral("duplicateGroupCard.count")), QStringLiteral("keep 1, remove 2"));

    // The eye opens the sheet without changing the keeper; Escape closes it.
    const QUuid keeper = dupes().groups().first().keeperID;
    shown<QAbstractButton>(QStringLiteral("duplicateGroupCard.preview"))->click();
    settle();
    auto *sheet = window->findChild<FindDuplicatesStage *>()->previewSheet();
    ASSERT_NE(sheet, nullptr);
    // The key press below needs the sheet on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    EXPECT_EQ(dupes().groups().first().keeperID, keeper);
    QTest::keyClick(sheet, Qt::Key_Escape);
    settle();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->findChild<FindDuplicatesStage *>()->previewSheet() == nullptr; }, 5000));

    // Keeping the smaller copy frees less: the summary follows.
    const QString before95 = label(QStringLiteral("findDuplicates.summaryLine"));
    // The smaller copy is picked by its spoken name, since the order of the cards says nothing
    // about size. It must still be a duplicate here, or it would not be among these buttons.
    QAbstractButton *small = nullptr;
    for (auto *candidate : window->findChildren<QAbstractButton *>(QStringLiteral("duplicateGroupCard.duplicate")))
        if (candidate->isVisibleTo(window.get()) && spoken(candidate).startsWith(QStringLiteral("a small.jpg")))
            small = candidate;
    ASSERT_NE(small, nullptr);
    small->click();
    // The change of keeper reaches the label later, so the test waits for the text to differ
    // before comparing it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return label(QStringLiteral("findDuplicates.summaryLine")) != before95; }, 5000));
    // The expected line takes its size from the model: 5 photos, 2 duplicates and 1 set are fixed,
    // the bytes are not.
    EXPECT_EQ(label(QStringLiteral("findDuplicates.summaryLine")),
              DuplicateTexts::summaryLine(5, 2, 1, dupes().reclaimableBytes(model->files())));

    // Delete clears the list when nothing runs.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    shown<QAbstractButton>(QStringLiteral("duplicateGroupCard.keeper"))->setFocus();
    QTest::keyClick(window.get(), Qt::Key_Delete);
    settle();
    EXPECT_TRUE(model->files().isEmpty());
}

// A screen reader reads the set in use as an item holding its card's controls: its title and count, each photo
// with whether it is kept; the focus in them lands on elements of the list; a photo's action keeps it.
TEST_F(FindDuplicatesScreen, TheSetInUseReadsItsCountAndPhotosAndHoldsItsControls)
{
    // Likeness gives one set of three, so the list has exactly one row, and it is the one whose
    // card is open.
    sensitivity(QStringLiteral("Similar"));
    auto *list = shown<DuplicateSetList>(QStringLiteral("findDuplicates.sets"));
    ASSERT_NE(list, nullptr);
    QAccessibleInterface *sets = QAccessible::queryAccessibleInterface(list);
    ASSERT_EQ(sets->role(), QAccessible::List);
    ASSERT_EQ(sets->childCount(), 1);
    QAccessibleInterface *set = sets->child(0);
    ASSERT_NE(set, nullptr);
    // The element of the set in use is the card widget itself, which is how its buttons become
    // children of the list item.
    EXPECT_EQ(set->object(), list->openCard());
    EXPECT_EQ(set->role(), QAccessible::ListItem);
    EXPECT_EQ(set->text(QAccessible::Name), QStringLiteral("Set 1 · keep 1, remove 2"));
    const DuplicateFinder::Group group = dupes().groups().first();
    QStringList members;
    QString duplicateName;
    // Built in the set's own order, since the description must list the photos as the card shows
    // them.
    for (const QUuid &id : group.fileIDs)
        for (const FileItem &file : model->files())
            if (file.id == id) {
                members << file.displayName() + (id == group.keeperID ? QStringLiteral(", Keep") : QStringLiteral(", Duplicate"));
                // Remembers the first photo that is not kept, for the press at the end.
                if (id != group.keeperID && duplicateName.isEmpty())
                    duplicateName = file.displayName();
            }
    ASSERT_EQ(members.size(), 3);
    EXPECT_EQ(set->text(QAccessible::Description), members.join(QStringLiteral("; ")));
    for (const QString &control : members)
        EXPECT_NE(namedElement(set, control), nullptr) << control.toStdString();
    EXPECT_NE(namedElement(set, QStringLiteral("Preview")), nullptr);

    // Tab into the list: the first photo takes the focus, an element of the list.
    list->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->openCard() && list->openCard()->isAncestorOf(QApplication::focusWidget()); }, 2000));
    QAccessibleInterface *focused = focusedElement();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->text(QAccessible::Name), members.first());
    // An element in focus must also be found by walking down from the window, or a screen reader
    // could announce something it cannot navigate to.
    EXPECT_TRUE(reachableFrom(window.get(), focused));

    // A duplicate's press action keeps it, as its click does.
    QAccessibleInterface *duplicate = namedElement(set, duplicateName + QStringLiteral(", Duplicate"));
    ASSERT_NE(duplicate, nullptr);
    ASSERT_NE(duplicate->actionInterface(), nullptr);
    // Goes through the accessibility interface instead of a mouse click, which proves that
    // assistive tools can change the keeper.
    duplicate->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(QTest::qWaitFor([&] { return dupes().groups().first().keeperID != group.keeperID; }, 5000));
    // The row is asked for again, so the check reads the list as it is after the change and not an
    // element fetched before it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return namedElement(sets->child(0), duplicateName + QStringLiteral(", Keep")) != nullptr; }, 5000));
}

// Five photos with two duplicates leave three to save: the keeper of the set, b.jpg and c.jpg.
TEST_F(FindDuplicatesScreen, CopyKeepersSavesOneFilePerSetAndEveryUniqueOne)
{
    dupes().setAction(DedupeAction::saveUnique);
    settle();
    ASSERT_NE(mainButton(), nullptr);
    EXPECT_EQ(mainButton()->spec().title, QStringLiteral("Save 3 photos"));
    // Uses the keyboard shortcut, so the main action is shown to work without a click on its
    // button.
    QTest::keyClick(window.get(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dupes().runner()->isFinished(); }, 60000));
    const QList<FileResult> results = dupes().runner()->results();
    ASSERT_EQ(results.size(), 3);
    for (const FileResult &result : results) {
        // An outside program looks at the content, so a file that merely ends in .jpg would not
        // pass.
        const ExternalTools::Result identified = ExternalTools::runOrFail(QStringLiteral("identify"), {result.outputURL.toLocalFile()});
        EXPECT_TRUE(identified.standardOutput.contains("JPEG")) << identified.standardOutput.toStdString();
    }
    // Saving copies: all five originals, duplicates included, must still be there.
    for (const QString &photo : photos)
        EXPECT_TRUE(QFileInfo::exists(photo));
}

// Tries each row with a movement one pixel short of the drag distance and with one that just
// reaches it. The first must do nothing; the second must hand over exactly that row's output file.
TEST_F(FindDuplicatesScreen, ASavedCopysRowDragsItsFileOutOfTheWindow)
{
    dupes().setAction(DedupeAction::saveUnique);
    settle();
    QTest::keyClick(window.get(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dupes().runner()->isFinished(); }, 60000));
    settle();
    auto *queue = shown<QueueCard>(QStringLiteral("queueCard"));
    ASSERT_NE(queue, nullptr);
    QListView *list = queue->view();
    const QList<JobRunner::Item> items = dupes().runner()->items();
    ASSERT_EQ(items.size(), 3);
    const int distance = QApplication::startDragDistance();
    for (int i = 0; i < int(items.size()); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(items.at(i).state.result());
        const QRect row = list->visualRect(list->model()->index(i, 0));
        // The mouse events go to fixed points in the viewport, so a row scrolled out of it could
        // not be pressed.
        ASSERT_TRUE(list->viewport()->rect().contains(row.center()));
        for (const int by : {distance - 1, distance}) {
            // The recording desktop keeps what it was given, so each try starts from an empty
            // list.
            desktop.dragged.clear();
            QTest::mousePress(list->viewport(), Qt::LeftButton, {}, row.center());
            const QPointF to = row.center() + QPointF(by, 0);
            // Built by hand to carry the held left button: the move itself has no button of its
            // own, but the pressed state must say left for it to count as a drag.
            QMouseEvent move(QEvent::MouseMove, to, list->viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(list->viewport(), &move);
            // Each try ends with a release, so the next press begins a new gesture.
            QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, to.toPoint());
            if (by < distance)
                EXPECT_TRUE(desktop.dragged.isEmpty());
            else
                EXPECT_EQ(desktop.dragged, QList<QList<QUrl>>{{items.at(i).state.result()->outputURL}});
        }
    }
}

// The set holds three photos, so two are due for the Trash. One of them is altered between
// question and answer, which leaves one moved and one refused.
TEST_F(FindDuplicatesScreen, TrashAsksFirstMovesTheDuplicatesAndLeavesTheKeeperAndAChangedOne)
{
    dupes().setAction(DedupeAction::removeDuplicates);
    settle();
    ASSERT_NE(mainButton(), nullptr);
    EXPECT_EQ(mainButton()->spec().title, QStringLiteral("Trash 2 duplicates"));
    mainButton()->click();
    settle();
    auto *strip = window->findChild<FindDuplicatesStrip *>();
    // The click only opens the question; the move starts with the button inside it.
    ASSERT_NE(strip->confirmation(), nullptr);
    EXPECT_EQ(strip->confirmation()->text(), QStringLiteral("Move 2 duplicates to the Trash?"));

    // One duplicate changes after the analysis: it must stay where it is.
    const DuplicateFinder::Group group = dupes().groups().first();
    QString keeperPath, changedPath, movedPath;
    for (const FileItem &file : model->files()) {
        if (file.id == group.keeperID)
            keeperPath = file.url.toLocalFile();
        else if (group.fileIDs.contains(file.id))
            (changedPath.isEmpty() ? changedPath : movedPath) = file.url.toLocalFile();
    }
    {
        // The inner scope closes the file, so the extra byte is on disk before the move begins.
        QFile changed(changedPath);
        ASSERT_TRUE(changed.open(QIODevice::Append));
        // One more byte is enough to make the file differ from what was analyzed.
        changed.write("x");
    }
    strip->confirmation()->findChild<QPushButton *>(QStringLiteral("findDuplicatesStrip.move"))->click();
    // The move runs on after the click; the outcome has a value only once each duplicate was moved
    // or refused.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dupes().removeOutcome().has_value(); }, 30000));
    settle();
    EXPECT_EQ(dupes().removeOutcome()->movedCount, 1);
    EXPECT_EQ(dupes().removeOutcome()->failedCount, 1);
    EXPECT_EQ(label(QStringLiteral("findDuplicates.movedTitle")), QStringLiteral("Moved 1 duplicate to the Trash"));
    EXPECT_TRUE(label(QStringLiteral("findDuplicates.freedLine")).endsWith(QStringLiteral(" · 1 couldn't be moved")));
    EXPECT_TRUE(QFileInfo::exists(keeperPath));
    EXPECT_TRUE(QFileInfo::exists(changedPath));
    EXPECT_FALSE(QFileInfo::exists(movedPath));
    // The freedesktop Trash keeps the file under files and a record of where it came from under
    // info, with the same name plus .trashinfo. Both must be there for a file manager to restore
    // it.
    const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
    const QString name = QFileInfo(movedPath).fileName();
    EXPECT_TRUE(QFileInfo::exists(trash + QStringLiteral("/files/") + name));
    EXPECT_TRUE(QFileInfo::exists(trash + QStringLiteral("/info/") + name + QStringLiteral(".trashinfo")));
    // The strip is gone; "Open Trash" asks the desktop.
    EXPECT_EQ(shown<FindDuplicatesStrip>(QStringLiteral("findDuplicatesStrip")), nullptr);
    shown<QAbstractButton>(QStringLiteral("findDuplicates.openTrash"))->click();
    EXPECT_EQ(desktop.trashOpened, 1);
}

// Accepts two endings, because five small photos may be analyzed before add returns. The test
// below covers the cancel with a finder that cannot finish early.
TEST_F(FindDuplicatesScreen, CancelDuringTheAnalysisEmptiesTheList)
{
    // A new order starts a new analysis; Ctrl+. stops it and clears the list.
    QStringList reversed = photos;
    // The files are the same; only their order differs from the list analyzed in SetUp.
    std::reverse(reversed.begin(), reversed.end());
    add(reversed);
    if (dupes().isAnalyzing()) {
        QTest::keyClick(window.get(), Qt::Key_Period, Qt::ControlModifier);
        settle();
        EXPECT_TRUE(model->files().isEmpty());
        EXPECT_FALSE(dupes().isAnalyzing());
    } else {
        EXPECT_EQ(dupes().phase().kind(), FindDuplicatesModel::Phase::Kind::ready);
    }
}

/// A finder that holds the analysis until the test lets it go, then finds the sets as usual.
struct SlowFinder {
    // Starts at zero and gains a permit when the analysis begins, which tells the test that the
    // worker has arrived.
    QSemaphore entered;
    // Also starts at zero, so the worker blocks until the test adds a permit; each analysis
    // started needs one.
    QSemaphore release;
    // Set by the worker and read by the test's thread, hence atomic.
    std::atomic<bool> returned = false;

    // The function returned keeps a plain pointer to this object, so the object must outlive each
    // analysis that uses it.
    FindDuplicatesModel::Finder finder()
    {
        return [this](const QList<FileItem> &files, DuplicateSensitivity sensitivity, const DuplicateFinder::Keeper &keeper,
                      const std::function<void(double)> &progress, const std::function<bool()> &isCancelled) {
            // Reports its arrival before it blocks. The other way round, the test would wait for a
            // signal that could come only after its own release.
            entered.release();
            release.acquire();
            // The flag is set by a destructor, which runs after the result has been worked out and
            // however the function is left. True therefore means that the analysis is over, not
            // that its result has been delivered.
            struct Returned {
                std::atomic<bool> &flag;
                ~Returned() { flag = true; }
            } mark{returned};
            return DuplicateFinder::analyze(files, sensitivity, keeper, progress, isCancelled);
        };
    }
};

// Holds the analysis at a known point, cancels it there, then lets it finish and checks that its
// late result changes nothing on screen or on disk.
TEST_F(FindDuplicatesScreen, CtrlPeriodStopsAnAnalysisUnderWayAndLeavesThePhotosAlone)
{
    // Full contents, not just sizes or dates, so even a rewrite of the same length would be
    // noticed.
    QHash<QString, QByteArray> before;
    for (const QString &photo : photos) {
        QFile file(photo);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        before.insert(photo, file.readAll());
    }
    const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash/files");
    // What the Trash held before; a folder that does not exist yet lists as empty, which compares
    // just as well.
    const QStringList trashBefore = QDir(trash).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    auto slow = std::make_shared<SlowFinder>();
    // SetUp has already analyzed these photos. Clearing first, then setting the finder, then
    // adding again makes the next analysis the one that is held.
    model->clearFiles();
    settle();
    dupes().setFinder(slow->finder());
    add(photos);
    // Polls with tryAcquire so that events keep being handled; a blocking acquire on this thread
    // would stop the window and could keep the analysis from starting.
    ASSERT_TRUE(QTest::qWaitFor([&] { return slow->entered.tryAcquire(); }, 20000));
    settle();
    ASSERT_TRUE(dupes().isAnalyzing());
    ASSERT_NE(shown<QWidget>(QStringLiteral("findDuplicates.analyzing")), nullptr);

    QTest::keyClick(window.get(), Qt::Key_Period, Qt::ControlModifier);
    settle();
    // The worker is still blocked at this point, so the cancel must take effect at once without
    // waiting for it.
    EXPECT_FALSE(dupes().isAnalyzing());
    EXPECT_EQ(dupes().phase(), FindDuplicatesModel::Phase::idle());
    EXPECT_TRUE(model->files().isEmpty());
    EXPECT_EQ(shown<QWidget>(QStringLiteral("findDuplicates.analyzing")), nullptr);
    EXPECT_NE(shown<ToolEmptyState>(QStringLiteral("toolEmptyState")), nullptr);

    // The abandoned analysis ends later; what it found is dropped and the screen stays idle.
    slow->release.release();
    // Waits for the worker's end, then handles events for another 50 ms: a result sent to this
    // thread arrives through the event loop, and it has to arrive to be seen ignored.
    ASSERT_TRUE(QTest::qWaitFor([&] { return slow->returned.load(); }, 20000));
    QTest::qWait(50);
    settle();
    EXPECT_EQ(dupes().phase(), FindDuplicatesModel::Phase::idle());
    // The held finder does find the A set, so a result that slipped through would show here.
    EXPECT_FALSE(dupes().hasDuplicates());
    EXPECT_NE(shown<ToolEmptyState>(QStringLiteral("toolEmptyState")), nullptr);
    // Nothing on disk was moved or changed, and nothing went to the Trash.
    for (const QString &photo : photos) {
        QFile file(photo);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << photo.toStdString();
        EXPECT_EQ(file.readAll(), before.value(photo)) << photo.toStdString();
    }
    EXPECT_EQ(QDir(trash).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), trashBefore);
}

/// `pairs` photos, each with an exact copy, found exactly: as many sets of two, in the order listed.
class ManyDuplicateSets : public DocumentAIScreensTest {
protected:
    // Enough sets to make the list scroll, which the click test asserts, and so to leave sets that
    // are painted while only one has a real card.
    static constexpr int pairs = 12;

    void SetUp() override
    {
        DocumentAIScreensTest::SetUp();
        QStringList paths;
        for (int i = 0; i < pairs; ++i) {
            // Two digits, p00 to p11, so the order by name is also the order listed.
            const QString original = path(QStringLiteral("sets/p%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
            QDir().mkpath(QFileInfo(original).absolutePath());
            ASSERT_TRUE(pattern(10 + i).save(original, "JPEG", 90));
            const QString copy = path(QStringLiteral("sets/p%1 copy.jpg").arg(i, 2, 10, QLatin1Char('0')));
            ASSERT_TRUE(QFile::copy(original, copy));
            paths << original << copy;
        }
        open(QStringLiteral("ai.findDuplicates"));
        FindDuplicatesOptions options = dupes().options();
        // Set before the photos are added, so that only the byte-for-byte copies pair up; a match
        // by likeness might join different patterns and change the number of sets.
        options.sensitivity = DuplicateSensitivity::exact;
        dupes().setOptions(options);
        add(paths);
        // The list is not there until the sets are shown, so it is looked up again on each poll.
        ASSERT_TRUE(QTest::qWaitFor([&] { return list() && list()->model()->rowCount() == pairs; }, 60000));
        ASSERT_EQ(dupes().groups().size(), pairs);
    }

    FindDuplicatesModel &dupes() const { return *model->toolModel<FindDuplicatesModel>(ToolIds::aiFindDuplicates); }
    // Looked up on each call and null while it is not visible, so a result kept across a change of
    // screen may be out of date.
    DuplicateSetList *list() const { return shown<DuplicateSetList>(QStringLiteral("findDuplicates.sets")); }
    QScrollArea *scroll() const { return shown<QScrollArea>(QStringLiteral("findDuplicates.scroll")); }

    /// Where photo `member` of set `row` lies in the list's viewport.
    QRect photoRect(int row, int member) const
    {
        // Built from the same layout functions as the painting: the row gives the card, the card
        // its photo strip, and the photo's place in the strip is shifted by the strip's corner.
        // The model's index supplies only the top edge; width and height come from the viewport
        // and the delegate.
        const QRect rowRect(0, list()->visualRect(list()->model()->index(row, 0)).top(), list()->viewport()->width(),
                            DuplicateSetDelegate::rowHeight());
        const QRect strip = DuplicateSetLook::parts(DuplicateSetDelegate::cardRect(rowRect), {}, {}).strip;
        return DuplicateSetLook::thumbRect(member).translated(strip.topLeft());
    }

    QString fileName(const QUuid &id) const
    {
        // An id that is no longer listed gives an empty name.
        for (const FileItem &file : model->files())
            if (file.id == id)
                return file.displayName();
        return {};
    }
};

// Only the current set has real buttons; the others are painted. A click on a painted photo must
// therefore open that set's card and act on the same photo, with no jump of the list.
TEST_F(ManyDuplicateSets, AClickOnAPaintedSetActsAsOnItsControlsAndLeavesTheListInPlace)
{
    // Turns null if the list is destroyed, so the waits below also prove that the same list object
    // survived the change.
    QPointer<DuplicateSetList> sets = list();
    ASSERT_EQ(sets->currentIndex().row(), 0);
    QScrollBar *bar = scroll()->verticalScrollBar();
    // Scrolled to the end first, so that a list which falls back to the top after the click is
    // noticed.
    bar->setValue(bar->maximum());
    const int scrolled = bar->value();
    ASSERT_GT(scrolled, 0);

    // The last set is painted: a click on its duplicate keeps that one.
    const int last = pairs - 1;
    // A copy, since the click changes the group in the model and the old keeper is needed for the
    // checks further down.
    const DuplicateFinder::Group before = dupes().groups().at(last);
    const QUuid duplicate = before.duplicateIDs().first();
    // The photo's place in the set, 0 or 1, which says where to click.
    const int member = int(before.fileIDs.indexOf(duplicate));
    QTest::mouseClick(sets->viewport(), Qt::LeftButton, {}, photoRect(last, member).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return dupes().groups().at(last).keeperID == duplicate; }, 5000));
    // Its card shows the new keeper in place: same list, same scroll, the focus on the photo clicked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sets && sets->openCard() && spoken(QApplication::focusWidget()) ==
                                                 fileName(duplicate) + QStringLiteral(", Keep"); }, 5000))
        << spoken(QApplication::focusWidget()).toStdString();
    EXPECT_EQ(sets->openCard()->set().id, before.id);
    // The set was already in sight, so opening its card must not move the scroll bar.
    EXPECT_EQ(bar->value(), scrolled);
    EXPECT_EQ(label(QStringLiteral("duplicateGroupCard.title")), QStringLiteral("Set %1").arg(pairs));
    // A screen reader reads the set as it now is.
    QAccessibleInterface *row = QAccessible::queryAccessibleInterface(sets.data())->child(last);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(QAccessible::Name), QStringLiteral("Set %1 · keep 1, remove 1").arg(pairs));
    // The photos keep their order when the keeper changes; only the words after them swap. If the
    // new keeper is photo 0 it is read first with "Keep", otherwise second.
    EXPECT_EQ(row->text(QAccessible::Description),
              member == 0 ? fileName(duplicate) + QStringLiteral(", Keep; ") + fileName(before.keeperID) + QStringLiteral(", Duplicate")
                          : fileName(before.keeperID) + QStringLiteral(", Duplicate; ") + fileName(duplicate) + QStringLiteral(", Keep"));

    // The eye of another painted set opens the sheet on its photo and changes no keeper.
    const int other = last - 1;
    const QUuid keeper = dupes().groups().at(other).keeperID;
    const QUuid shownFile = dupes().groups().at(other).fileIDs.at(1);
    // The eye lies inside the photo, so the painted list must tell the two apart; the unchanged
    // keeper below shows that it did.
    QTest::mouseClick(sets->viewport(), Qt::LeftButton, {}, DuplicateSetLook::eyeRect(photoRect(other, 1)).center());
    auto *stage = window->findChild<FindDuplicatesStage *>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return stage->previewSheet() != nullptr; }, 5000));
    EXPECT_TRUE(stage->previewSheet()->findChildren<pv::Label *>().size() > 0);
    // The sheet has several labels; one of them must show exactly the file name of the photo whose
    // eye was clicked.
    bool namesFile = false;
    for (auto *text : stage->previewSheet()->findChildren<pv::Label *>())
        namesFile = namesFile || text->text() == fileName(shownFile);
    EXPECT_TRUE(namesFile);
    EXPECT_EQ(dupes().groups().at(other).keeperID, keeper);
    stage->previewSheet()->close();
}

// Tab must visit real controls in each set though only one set has them at a time: leaving one
// card has to open the next. The walk collects spoken names and compares them with the order in
// the model.
TEST_F(ManyDuplicateSets, TabWalksEverySetsControlsInOrderAndLeavesTheList)
{
    DuplicateSetList *sets = list();
    QScrollArea *area = scroll();
    sets->setFocus(Qt::TabFocusReason);
    QStringList expected, walked;
    bool ringSeen = false;
    // Each photo has two stops, the photo itself and then its preview button.
    for (const DuplicateFinder::Group &group : dupes().groups())
        for (const QUuid &id : group.fileIDs)
            expected << fileName(id) + (id == group.keeperID ? QStringLiteral(", Keep") : QStringLiteral(", Duplicate"))
                     << QStringLiteral("Preview");
    // 12 sets of 2 photos with 2 controls each make 48 stops. The limit of 50 leaves room to step
    // out of the list and ends the loop if focus never does.
    for (int step = 0; step < 4 * pairs + 2; ++step) {
        QWidget *focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        if (!sets->isAncestorOf(focused))
            break;
        walked << spoken(focused);
        // Looked at once, on the first duplicate reached.
        if (!ringSeen && spoken(focused).endsWith(QStringLiteral(", Duplicate"))) {
            // A duplicate's thin border gives way to the accent focus ring, drawn over the photo.
            ringSeen = true;
            // One pixel in from the left edge at half height, where the ring runs. The three
            // channel differences together must stay below 60, which allows for smoothing and
            // scaling.
            const QColor edge = focused->grab().toImage().pixelColor(1, focused->height() / 2);
            EXPECT_LT(std::abs(edge.red() - Palette::accent.red()) + std::abs(edge.green() - Palette::accent.green()) +
                          std::abs(edge.blue() - Palette::accent.blue()), 60)
                << edge.name().toStdString();
        }
        // The control in focus is in sight.
        const QRect inView(focused->mapTo(area->viewport(), QPoint()), focused->size());
        EXPECT_TRUE(area->viewport()->rect().contains(inView)) << step;
        // Steps 0 to 3 belong to the first set and 4 to 7 to the second, so at step 5 the keyboard
        // is in row 1. The mouse then moves over the last set, and row 1 must stay current.
        if (step == 5) {
            // Hovering another set does not take the controls away from the keyboard.
            QTest::mouseMove(sets->viewport(), photoRect(pairs - 1, 0).center());
            EXPECT_EQ(sets->currentIndex().row(), 1);
        }
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    EXPECT_EQ(walked, expected);
    EXPECT_TRUE(ringSeen);
    EXPECT_FALSE(sets->isAncestorOf(QApplication::focusWidget()));

    // Back in from after the list: the last set's last control; Shift+Tab walks back across a set.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(sets->currentIndex().row(), pairs - 1);
    // One set has four stops, so four steps back from the last control of the last set end on the
    // last control of the set before it, a preview button.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(sets->currentIndex().row(), pairs - 2);
    EXPECT_EQ(spoken(QApplication::focusWidget()), QStringLiteral("Preview"));

    // Space on a duplicate keeps it; the focus stays on it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    const QUuid chosen = dupes().groups().at(pairs - 2).fileIDs.at(1);
    // Only for the failure message: it tells whether the photo was already kept before the key
    // press.
    const bool wasKeeper = dupes().groups().at(pairs - 2).keeperID == chosen;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return spoken(QApplication::focusWidget()) == fileName(chosen) + QStringLiteral(", Keep"); }, 5000))
        << wasKeeper << spoken(QApplication::focusWidget()).toStdString();
    // The focus stayed on the photo while its card changed, and the model agrees with what is
    // spoken.
    EXPECT_EQ(dupes().groups().at(pairs - 2).keeperID, chosen);
}

// Takes a picture of the second set while it is painted, opens its real card in the same place and
// compares the two pixel by pixel. A difference would show to the user as a flicker when the
// current set changes.
TEST_F(ManyDuplicateSets, APaintedSetLooksLikeTheSetInUse)
{
    DuplicateSetList *sets = list();
    // A reference into the list's model, used again after the card opens, so nothing in between
    // may reset the sets.
    const DuplicateSetsModel::Set &second = static_cast<DuplicateSetsModel *>(sets->model())->set(1);
    // Both photos must be in the cache at the size the painting uses, or the first picture would
    // be taken without them.
    for (const FileItem &file : second.members)
        ASSERT_TRUE(QTest::qWaitFor([&] { return services->thumbnails().cached(file.url, DuplicateSetLook::thumbnailSize).has_value(); }, 20000))
            << file.displayName().toStdString();
    const QRect rowRect(0, sets->visualRect(sets->model()->index(1, 0)).top(), sets->viewport()->width(),
                        DuplicateSetDelegate::rowHeight());
    const QRect card = DuplicateSetDelegate::cardRect(rowRect);
    // Row 0 must hold the real card, otherwise the first picture would already show a card in row
    // 1 and the comparison would prove nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sets->currentIndex().row() == 0; }, 5000));
    const QImage painted = sets->viewport()->grab(card).toImage();
    sets->setCurrentIndex(sets->model()->index(1, 0));
    ASSERT_NE(sets->openCard(), nullptr);
    ASSERT_EQ(sets->openCard()->set().id, second.id);
    // The card's thumbnails load on their own, so the second picture waits until each has its
    // image.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (auto *picture : sets->openCard()->findChildren<MediaThumbnail *>())
            if (!picture->image())
                return false;
        return true;
    }, 5000));
    const QImage open = sets->viewport()->grab(card).toImage();
    // Sizes must match first, as the loop reads both pictures at the same points.
    ASSERT_EQ(painted.size(), open.size());
    int differing = 0;
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x) {
            const QColor a = painted.pixelColor(x, y), b = open.pixelColor(x, y);
            // Up to 8 levels per channel are let through for rounding in drawing; a single pixel
            // beyond that fails the test.
            if (std::abs(a.red() - b.red()) > 8 || std::abs(a.green() - b.green()) > 8 || std::abs(a.blue() - b.blue()) > 8)
                ++differing;
        }
    EXPECT_EQ(differing, 0);
}

// The painted sets read what they show, and a painted set's focus action opens its card with the keyboard on it.
TEST_F(ManyDuplicateSets, APaintedSetReadsWhatItShowsAndItsFocusActionOpensItsCard)
{
    DuplicateSetList *sets = list();
    QAccessibleInterface *elements = QAccessible::queryAccessibleInterface(sets);
    // All sets count as elements, painted or not, so a screen reader gets the true length of the
    // list.
    ASSERT_EQ(elements->childCount(), pairs);
    for (int row = 0; row < pairs; ++row) {
        QAccessibleInterface *set = elements->child(row);
        ASSERT_NE(set, nullptr) << row;
        EXPECT_EQ(set->role(), QAccessible::ListItem) << row;
        // Titles count from 1 while rows count from 0.
        EXPECT_EQ(set->text(QAccessible::Name), QStringLiteral("Set %1 · keep 1, remove 1").arg(row + 1));
        const DuplicateFinder::Group &group = dupes().groups().at(row);
        QStringList members;
        for (const QUuid &id : group.fileIDs)
            members << fileName(id) + (id == group.keeperID ? QStringLiteral(", Keep") : QStringLiteral(", Duplicate"));
        EXPECT_EQ(set->text(QAccessible::Description), members.join(QStringLiteral("; "))) << row;
        // Child and index must agree in both directions, or a screen reader loses its place in the
        // list.
        EXPECT_EQ(elements->indexOfChild(set), row);
    }
    const int last = pairs - 1;
    QAccessibleInterface *painted = elements->child(last);
    // A painted set has no widget behind its element, so its object is null; after the focus
    // action the same row answers with the card.
    ASSERT_EQ(painted->object(), nullptr) << "the last set must be painted for the case to mean anything";
    ASSERT_NE(painted->actionInterface(), nullptr);
    // The checks below follow without a wait, so the action must open the card and move the focus
    // before it returns.
    painted->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    ASSERT_NE(sets->openCard(), nullptr);
    EXPECT_EQ(sets->openCard()->set().id, dupes().groups().at(last).id);
    EXPECT_EQ(QApplication::focusWidget(), sets->openCard()->controls().first());
    EXPECT_EQ(elements->child(last)->object(), sets->openCard());
    // Brought into sight, as Tab brings it.
    QWidget *focus = QApplication::focusWidget();
    const QRect inView(focus->mapTo(scroll()->viewport(), QPoint()), focus->size());
    EXPECT_TRUE(scroll()->viewport()->rect().contains(inView));
}

// An update is reported as a change to one row when only a keeper moved, and as a full reset when
// the sets or their members differ. A reset makes views drop their current row and position, so it
// must not happen on a mere click.
TEST(DuplicateSetsModel, ANewKeeperChangesItsRowInPlaceAndOtherChangesReset)
{
    // The paths need not exist: the items are built from given values and only ids, names and
    // membership matter here.
    const auto file = [](const QString &name) {
        return FileItem(QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/photos/") + name), FileKind::image, 10);
    };
    const QList<FileItem> files{file(QStringLiteral("a.jpg")), file(QStringLiteral("b.jpg")), file(QStringLiteral("c.jpg")),
                                file(QStringLiteral("d.jpg"))};
    const DuplicateFinder::Group first{QUuid::createUuid(), {files[0].id, files[1].id}, files[0].id};
    // The second photo, d.jpg, is the keeper here, so the keeper is not simply the first of the
    // set.
    const DuplicateFinder::Group second{QUuid::createUuid(), {files[2].id, files[3].id}, files[3].id};
    // The same set id and members with another keeper: the one difference that may be reported in
    // place.
    DuplicateFinder::Group rekept = second;
    rekept.keeperID = files[2].id;
    // The same members and keeper under a new id, which must count as another set.
    DuplicateFinder::Group other = first;
    other.id = QUuid::createUuid();

    struct Case {
        const char *name;
        QList<DuplicateFinder::Group> groups;
        QList<FileItem> files;
        // Whether the second setSets must reset the model.
        bool reset;
        // The row that must be reported as changed, or -1 for none.
        int changedRow; // with no reset
    };
    const QList<Case> cases{
        {"same sets", {first, second}, files, false, -1},
        {"new keeper", {first, rekept}, files, false, 1},
        {"a set fewer", {first}, files, true, -1},
        {"another set", {other, second}, files, true, -1},
        {"a member no longer listed", {first, second}, files.mid(0, 3), true, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DuplicateSetsModel sets;
        sets.setSets({first, second}, files);
        // The spies are attached after the first setSets, so only the update under test is
        // counted.
        QSignalSpy resets(&sets, &QAbstractItemModel::modelReset);
        QSignalSpy changes(&sets, &QAbstractItemModel::dataChanged);
        sets.setSets(c.groups, c.files);
        EXPECT_EQ(resets.size(), c.reset ? 1 : 0);
        EXPECT_EQ(changes.size(), c.changedRow >= 0 ? 1 : 0);
        if (c.changedRow >= 0) {
            // The first argument of dataChanged is the top left index, whose row names the changed
            // set.
            EXPECT_EQ(changes.first().first().toModelIndex().row(), c.changedRow);
        }
        ASSERT_EQ(sets.rowCount(), c.groups.size());
        // Whichever way the update was reported, each row must end with the keeper it was given.
        for (int row = 0; row < sets.rowCount(); ++row)
            EXPECT_EQ(sets.set(row).keeperID, c.groups.at(row).keeperID);
    }
    // A member no longer listed is left out of its set; the rest of the set stays.
    DuplicateSetsModel sets;
    // Drops d.jpg, the keeper of the second set. Only c.jpg is left in it, still read as a
    // duplicate and not promoted to keeper, and the title still says keep 1, remove 1, as it
    // counts the set and not the files listed.
    sets.setSets({first, second}, files.mid(0, 3));
    EXPECT_EQ(sets.set(1).members, QList<FileItem>{files[2]});
    EXPECT_EQ(sets.set(1).duplicateCount, 1);
    EXPECT_EQ(sets.data(sets.index(1), Qt::AccessibleTextRole).toString(), QStringLiteral("Set 2 · keep 1, remove 1"));
    EXPECT_EQ(sets.data(sets.index(1), Qt::AccessibleDescriptionRole).toString(), QStringLiteral("c.jpg, Duplicate"));
}

} // namespace
