/*
 * Runs one move to the Trash for each row of a table and checks where the item's bytes end up. A
 * fake desktop puts the item and its record into the folder the row names and reports that place;
 * moveToTrash must then accept it or undo it, with the item back and the record gone. The data
 * folder and the working folder both lie in the sandbox.
 */
#include "Platform/Desktop/Trash.h"

#include "Support/RedirectedFolders.h"
#include "Support/TestSandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

/// Where a desktop's move to the Trash put the item and what it reported: a "files" and an "info" folder in
/// `trash` (relative ones resolve against the working folder), reported as `trash` + "/files/" + name.
struct TrashOutcome {
    // Also used as the test's name, so it may hold letters, digits and underscores but no spaces.
    const char *name;
    QString trash; ///< "<root>" stands for the test's folder, "<uid>" for the user's id
    bool accepted;
    // gtest finds this by the argument's type; without it a failing row would be printed as raw
    // bytes.
    friend void PrintTo(const TrashOutcome &c, std::ostream *os) { *os << c.name; }
};

class TrashTest : public TestSandbox, public ::testing::WithParamInterface<TrashOutcome> {};

TEST_P(TrashTest, OnlyAMoveIntoATrashCountsAndAnyOtherIsUndone)
{
    const TrashOutcome &row = GetParam();
    const QString working = path(QStringLiteral("working"));
    ASSERT_TRUE(QDir().mkpath(working));
    const QString item = writeFile(QStringLiteral("photos/pic.jpg"), "photo bytes");
    const RedirectedFolders folders(path(QStringLiteral("data")), working);
    // The WorkingFolder row depends on this: its `.` resolves against the working folder, so the
    // item lands in working/files/pic.jpg.
    ASSERT_TRUE(folders.changedFolder());
    const QString trash = QString(row.trash).replace(QStringLiteral("<root>"), root())
                              .replace(QStringLiteral("<uid>"), QString::number(::getuid()));

    // The record is written before the item is moved, and `inTrash` is set before the rename, so
    // it holds a path even if the rename fails.
    const pv::TrashMove move = [&trash](const QString &from, QString *inTrash) {
        if (!QDir().mkpath(trash + QStringLiteral("/files")) || !QDir().mkpath(trash + QStringLiteral("/info")))
            return false;
        const QString name = QFileInfo(from).fileName();
        QFile record(trash + QStringLiteral("/info/") + name + QStringLiteral(".trashinfo"));
        if (!record.open(QIODevice::WriteOnly) || record.write("[Trash Info]\n") < 0)
            return false;
        *inTrash = trash + QStringLiteral("/files/") + name;
        return QFile::rename(from, *inTrash);
    };
    // An absolute `trash` is kept as it is; a relative one is resolved against `working`.
    const QString moved = QDir(working).absoluteFilePath(trash + QStringLiteral("/files/pic.jpg"));
    const QString record = QDir(working).absoluteFilePath(trash + QStringLiteral("/info/pic.jpg.trashinfo"));

    EXPECT_EQ(pv::moveToTrash(item, move), row.accepted);
    EXPECT_TRUE(QDir(path(QStringLiteral("data/Trash/files"))).exists()) << "the home Trash is made first";
    EXPECT_EQ(QFile::exists(item), !row.accepted);
    EXPECT_EQ(QFile::exists(moved), row.accepted);
    EXPECT_EQ(QFile::exists(record), row.accepted);
    QFile kept(row.accepted ? moved : item);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("photo bytes"));
}

// The last two rows get the same "files" and "info" folders as the others, so having these two
// must not be enough to count as a Trash.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, TrashTest,
    ::testing::Values(TrashOutcome{"HomeTrash", QStringLiteral("<root>/data/Trash"), true},
                      TrashOutcome{"TrashOfTheItemsVolume", QStringLiteral("<root>/volume/.Trash-<uid>"), true},
                      TrashOutcome{"SharedTrashOfTheItemsVolume", QStringLiteral("<root>/volume/.Trash/<uid>"), true},
                      TrashOutcome{"WorkingFolder", QStringLiteral("."), false},
                      TrashOutcome{"SomeOtherFolder", QStringLiteral("<root>/elsewhere"), false}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
