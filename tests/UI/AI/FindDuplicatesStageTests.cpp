// Find duplicates in the window: five photos (A, a copy of A, A saved at quality 70, B, C) give one set,
// exactly or by likeness; the keeper moves with a click; the sheet opens on the eye and closes with Escape;
// "Copy keepers" saves one file per set and every unique one; "Trash" asks first, moves the duplicates into
// the freedesktop Trash and leaves the keeper, and a duplicate changed since the analysis stays put; Ctrl+.
// stops an analysis that is still under way.

#include "DocumentAIScreensFixture.h"

#include "Model/ToolIds.h"
#include "UI/AI/DuplicateGroupCard.h"
#include "UI/AI/DuplicatePreviewSheet.h"
#include "UI/AI/FindDuplicatesStage.h"
#include "UI/AI/FindDuplicatesStrip.h"
#include "UI/Components/ToolEmptyState.h"
#include "UI/Stage/QueueCard.h"
#include "UI/Strips/MainButton.h"
#include "UI/Strips/PresetTiles.h"

#include "App/AI/FindDuplicatesModel.h"
#include "Engine/JobRunner.h"

#include "Support/ExternalTools.h"

#include <QApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QListView>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSemaphore>
#include <QStandardPaths>

#include <atomic>
#include <memory>

namespace {

QImage pattern(int seed)
{
    QImage image(320, 240, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 320, 240);
    gradient.setColorAt(0, QColor::fromHsv((seed * 97) % 360, 200, 230));
    gradient.setColorAt(1, QColor::fromHsv((seed * 151 + 120) % 360, 180, 60));
    painter.fillRect(image.rect(), gradient);
    painter.setBrush(QColor::fromHsv((seed * 53 + 200) % 360, 255, 255));
    for (int i = 0; i < 6; ++i)
        painter.drawEllipse(QPoint((seed * 37 + i * 53) % 320, (seed * 71 + i * 31) % 240), 20 + 7 * i, 14 + 5 * i);
    return image;
}

class FindDuplicatesScreen : public DocumentAIScreensTest {
protected:
    void SetUp() override
    {
        DocumentAIScreensTest::SetUp();
        const QString a = path(QStringLiteral("photos/a.jpg"));
        QDir().mkpath(QFileInfo(a).absolutePath());
        ASSERT_TRUE(pattern(1).save(a, "JPEG", 95));
        ASSERT_TRUE(QFile::copy(a, path(QStringLiteral("photos/a copy.jpg"))));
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
        ASSERT_TRUE(QTest::qWaitFor([&] { return dupes().phase().kind() == FindDuplicatesModel::Phase::Kind::ready; }, 60000));
        settle();
    }

    void sensitivity(const QString &tileTitle)
    {
        // The tile's own click writes the model, as the user's would.
        for (auto *tiles : window->findChildren<PresetTiles *>())
            if (tiles->isVisibleTo(window.get())) {
                for (auto *tile : tiles->findChildren<QAbstractButton *>())
                    if (spoken(tile).contains(tileTitle)) {
                        tile->click();
                        waitReady();
                        return;
                    }
            }
        ADD_FAILURE() << "no tile " << tileTitle.toStdString();
    }

    MainButton *mainButton() const
    {
        for (auto *button : window->findChildren<MainButton *>())
            if (button->isVisibleTo(window.get()) && button->spec().style == MainButton::Style::primary)
                return button;
        return nullptr;
    }

    QStringList photos;
};

TEST_F(FindDuplicatesScreen, SetsFollowTheMatchAndTheKeeperMovesWithAClick)
{
    sensitivity(QStringLiteral("Exact"));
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
    EXPECT_EQ(label(QStringLiteral("duplicateGroupCard.count")), QStringLiteral("keep 1, remove 2"));

    // The eye opens the sheet without changing the keeper; Escape closes it.
    const QUuid keeper = dupes().groups().first().keeperID;
    shown<QAbstractButton>(QStringLiteral("duplicateGroupCard.preview"))->click();
    settle();
    auto *sheet = window->findChild<FindDuplicatesStage *>()->previewSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    EXPECT_EQ(dupes().groups().first().keeperID, keeper);
    QTest::keyClick(sheet, Qt::Key_Escape);
    settle();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->findChild<FindDuplicatesStage *>()->previewSheet() == nullptr; }, 5000));

    // Delete clears the list when nothing runs.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    shown<QAbstractButton>(QStringLiteral("duplicateGroupCard.keeper"))->setFocus();
    QTest::keyClick(window.get(), Qt::Key_Delete);
    settle();
    EXPECT_TRUE(model->files().isEmpty());
}

TEST_F(FindDuplicatesScreen, CopyKeepersSavesOneFilePerSetAndEveryUniqueOne)
{
    dupes().setAction(DedupeAction::saveUnique);
    settle();
    ASSERT_NE(mainButton(), nullptr);
    EXPECT_EQ(mainButton()->spec().title, QStringLiteral("Save 3 photos"));
    QTest::keyClick(window.get(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dupes().runner()->isFinished(); }, 60000));
    const QList<FileResult> results = dupes().runner()->results();
    ASSERT_EQ(results.size(), 3);
    for (const FileResult &result : results) {
        const ExternalTools::Result identified = ExternalTools::runOrFail(QStringLiteral("identify"), {result.outputURL.toLocalFile()});
        EXPECT_TRUE(identified.standardOutput.contains("JPEG")) << identified.standardOutput.toStdString();
    }
    for (const QString &photo : photos)
        EXPECT_TRUE(QFileInfo::exists(photo));
}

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
        ASSERT_TRUE(list->viewport()->rect().contains(row.center()));
        for (const int by : {distance - 1, distance}) {
            desktop.dragged.clear();
            QTest::mousePress(list->viewport(), Qt::LeftButton, {}, row.center());
            const QPointF to = row.center() + QPointF(by, 0);
            QMouseEvent move(QEvent::MouseMove, to, list->viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(list->viewport(), &move);
            QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, to.toPoint());
            if (by < distance)
                EXPECT_TRUE(desktop.dragged.isEmpty());
            else
                EXPECT_EQ(desktop.dragged, QList<QList<QUrl>>{{items.at(i).state.result()->outputURL}});
        }
    }
}

TEST_F(FindDuplicatesScreen, TrashAsksFirstMovesTheDuplicatesAndLeavesTheKeeperAndAChangedOne)
{
    dupes().setAction(DedupeAction::removeDuplicates);
    settle();
    ASSERT_NE(mainButton(), nullptr);
    EXPECT_EQ(mainButton()->spec().title, QStringLiteral("Trash 2 duplicates"));
    mainButton()->click();
    settle();
    auto *strip = window->findChild<FindDuplicatesStrip *>();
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
        QFile changed(changedPath);
        ASSERT_TRUE(changed.open(QIODevice::Append));
        changed.write("x");
    }
    strip->confirmation()->findChild<QPushButton *>(QStringLiteral("findDuplicatesStrip.move"))->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dupes().removeOutcome().has_value(); }, 30000));
    settle();
    EXPECT_EQ(dupes().removeOutcome()->movedCount, 1);
    EXPECT_EQ(dupes().removeOutcome()->failedCount, 1);
    EXPECT_EQ(label(QStringLiteral("findDuplicates.movedTitle")), QStringLiteral("Moved 1 duplicate to the Trash"));
    EXPECT_TRUE(label(QStringLiteral("findDuplicates.freedLine")).endsWith(QStringLiteral(" · 1 couldn't be moved")));
    EXPECT_TRUE(QFileInfo::exists(keeperPath));
    EXPECT_TRUE(QFileInfo::exists(changedPath));
    EXPECT_FALSE(QFileInfo::exists(movedPath));
    const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
    const QString name = QFileInfo(movedPath).fileName();
    EXPECT_TRUE(QFileInfo::exists(trash + QStringLiteral("/files/") + name));
    EXPECT_TRUE(QFileInfo::exists(trash + QStringLiteral("/info/") + name + QStringLiteral(".trashinfo")));
    // The strip is gone; "Open Trash" asks the desktop.
    EXPECT_EQ(shown<FindDuplicatesStrip>(QStringLiteral("findDuplicatesStrip")), nullptr);
    shown<QAbstractButton>(QStringLiteral("findDuplicates.openTrash"))->click();
    EXPECT_EQ(desktop.trashOpened, 1);
}

TEST_F(FindDuplicatesScreen, CancelDuringTheAnalysisEmptiesTheList)
{
    // A new order starts a new analysis; Ctrl+. stops it and clears the list.
    QStringList reversed = photos;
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
    QSemaphore entered;
    QSemaphore release;
    std::atomic<bool> returned = false;

    FindDuplicatesModel::Finder finder()
    {
        return [this](const QList<FileItem> &files, DuplicateSensitivity sensitivity, const DuplicateFinder::Keeper &keeper,
                      const std::function<void(double)> &progress, const std::function<bool()> &isCancelled) {
            entered.release();
            release.acquire();
            struct Returned {
                std::atomic<bool> &flag;
                ~Returned() { flag = true; }
            } mark{returned};
            return DuplicateFinder::analyze(files, sensitivity, keeper, progress, isCancelled);
        };
    }
};

TEST_F(FindDuplicatesScreen, CtrlPeriodStopsAnAnalysisUnderWayAndLeavesThePhotosAlone)
{
    QHash<QString, QByteArray> before;
    for (const QString &photo : photos) {
        QFile file(photo);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        before.insert(photo, file.readAll());
    }
    const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash/files");
    const QStringList trashBefore = QDir(trash).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    auto slow = std::make_shared<SlowFinder>();
    model->clearFiles();
    settle();
    dupes().setFinder(slow->finder());
    add(photos);
    ASSERT_TRUE(QTest::qWaitFor([&] { return slow->entered.tryAcquire(); }, 20000));
    settle();
    ASSERT_TRUE(dupes().isAnalyzing());
    ASSERT_NE(shown<QWidget>(QStringLiteral("findDuplicates.analyzing")), nullptr);

    QTest::keyClick(window.get(), Qt::Key_Period, Qt::ControlModifier);
    settle();
    EXPECT_FALSE(dupes().isAnalyzing());
    EXPECT_EQ(dupes().phase(), FindDuplicatesModel::Phase::idle());
    EXPECT_TRUE(model->files().isEmpty());
    EXPECT_EQ(shown<QWidget>(QStringLiteral("findDuplicates.analyzing")), nullptr);
    EXPECT_NE(shown<ToolEmptyState>(QStringLiteral("toolEmptyState")), nullptr);

    // The abandoned analysis ends later; what it found is dropped and the screen stays idle.
    slow->release.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return slow->returned.load(); }, 20000));
    QTest::qWait(50);
    settle();
    EXPECT_EQ(dupes().phase(), FindDuplicatesModel::Phase::idle());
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

} // namespace
