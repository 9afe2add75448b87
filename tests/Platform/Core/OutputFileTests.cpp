// Output files: every write and the close are checked, a refusal keeps the system's error number, and a
// file that could not be written whole leaves nothing behind (a file it was to replace stays as it was).

#include "Platform/Core/Error.h"
#include "Platform/Core/OutputFile.h"

#include "Support/FolderListing.h"
#include "Support/FullFileSystem.h"
#include "Support/TestSandbox.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

namespace {

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

/// The error number of the Error `call` throws, 0 when it throws none.
int errorNumberOf(const std::function<void()> &call, QString *path = nullptr)
{
    try {
        call();
    } catch (const Error &error) {
        if (path)
            *path = error.path();
        return error.errorNumber();
    }
    return 0;
}

class OutputFileTest : public TestSandbox {};

class OnAFullDisk : public FullDiskTest<std::pair<qsizetype, OutputFile::Existing>> {};

// One byte waits in the block until the commit; 200 000 go to the system at once: either way the refusal shows.
TEST_P(OnAFullDisk, ARefusedWriteKeepsTheSystemsNumberAndLeavesNothing)
{
    const auto [size, existing] = GetParam();
    const QString target = QDir(disk.root()).filePath(QStringLiteral("out.bin"));
    QString failedPath;
    EXPECT_EQ(errorNumberOf([&] { OutputFile::writeFile(target, QByteArray(size, 'x'), existing); }, &failedPath),
              ENOSPC);
    EXPECT_EQ(failedPath, target);
    EXPECT_EQ(everythingIn(disk.root()), QStringList{QStringLiteral(".filler")});
}

INSTANTIATE_TEST_SUITE_P(Sizes, OnAFullDisk,
                         ::testing::Values(std::pair{qsizetype(1), OutputFile::Existing::refuse},
                                           std::pair{qsizetype(200'000), OutputFile::Existing::refuse},
                                           std::pair{qsizetype(1), OutputFile::Existing::replace},
                                           std::pair{qsizetype(200'000), OutputFile::Existing::replace}),
                         [](const auto &info) {
                             return std::string(info.param.first == 1 ? "OneByte" : "ManyBytes")
                                 + (info.param.second == OutputFile::Existing::replace ? "Replacing" : "New");
                         });

TEST_F(OnAFullDisk, AFileToBeReplacedStaysAsItWasWhenItsReplacementIsRefused)
{
    const QString target = QDir(disk.root()).filePath(QStringLiteral("Notes.txt"));
    ASSERT_TRUE(disk.leaveFree(4096));
    OutputFile::writeFile(target, "the earlier notes");
    EXPECT_EQ(errorNumberOf([&] {
                  OutputFile::writeFile(target, QByteArray(20'000, 'n'), OutputFile::Existing::replace);
              }),
              ENOSPC);
    EXPECT_EQ(contentsOf(target), QByteArray("the earlier notes"));
    EXPECT_EQ(everythingIn(disk.root()), (QStringList{QStringLiteral(".filler"), QStringLiteral("Notes.txt")}));
}

// Qt's PDF writer reports nothing of a failed write; the device it writes into does.
TEST_F(OnAFullDisk, APdfFromQtsWriterThatCouldNotBeWrittenIsRefusedAtTheCommit)
{
    const QString target = QDir(disk.root()).filePath(QStringLiteral("page.pdf"));
    OutputFile file(target);
    {
        QPdfWriter writer(&file);
        QPainter painter(&writer);
        painter.drawText(QPointF(100, 100), QStringLiteral("A page"));
        EXPECT_TRUE(painter.end()); // the writer's own word: all is well
    }
    EXPECT_EQ(errorNumberOf([&] { file.commit(); }), ENOSPC);
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(OnAFullDisk, TheFolderOfAFullDiskRefusesAProbeAndKeepsNoneOfIt)
{
    EXPECT_EQ(OutputFile::refusalIn(disk.root()), ENOSPC);
    EXPECT_EQ(everythingIn(disk.root()), QStringList{QStringLiteral(".filler")});
}

TEST_F(OutputFileTest, SmallWritesComeOutWholeAndInOrder)
{
    const QString target = path(QStringLiteral("out.bin"));
    QByteArray expected;
    {
        OutputFile file(target);
        for (int i = 0; i < 20'000; ++i) { // some 190 000 bytes in pieces of a few bytes, across several blocks
            const QByteArray piece = QByteArray::number(i) + ' ';
            ASSERT_EQ(file.write(piece), piece.size());
            expected += piece;
        }
        file.commit();
    }
    EXPECT_EQ(contentsOf(target), expected);
}

TEST_F(OutputFileTest, AFileNotCommittedIsRemoved)
{
    const QString target = path(QStringLiteral("out.bin"));
    {
        OutputFile file(target);
        file.write(QByteArray(100'000, 'x'));
    }
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_EQ(everythingIn(root()), QStringList());
}

TEST_F(OutputFileTest, AnExistingFileIsRefusedUnlessItIsToBeReplaced)
{
    const QString target = writeFile(QStringLiteral("out.txt"), "before");
    EXPECT_EQ(errorNumberOf([&] { OutputFile::writeFile(target, "after"); }), EEXIST);
    EXPECT_EQ(contentsOf(target), QByteArray("before"));
    OutputFile::writeFile(target, "after", OutputFile::Existing::replace);
    EXPECT_EQ(contentsOf(target), QByteArray("after"));
    EXPECT_EQ(everythingIn(root()), QStringList{QStringLiteral("out.txt")});
}

// What stands in the way and is no plain file is written through, as opening it for writing does, and never
// renamed over: a link to a file, and a link to a device that refuses every write (the link keeps the test from
// ever touching the device's own name).
TEST_F(OutputFileTest, ALinkInTheWayIsWrittenThroughAndStaysALink)
{
    const QString target = writeFile(QStringLiteral("notes.txt"), "before");
    const QString link = path(QStringLiteral("link.txt"));
    ASSERT_TRUE(QFile::link(target, link));
    OutputFile::writeFile(link, "after", OutputFile::Existing::replace);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(contentsOf(target), QByteArray("after"));

    const QString toDevice = path(QStringLiteral("full"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), toDevice));
    EXPECT_EQ(errorNumberOf([&] { OutputFile::writeFile(toDevice, QByteArray(10, 'x'), OutputFile::Existing::replace); }),
              ENOSPC);
    EXPECT_TRUE(QFileInfo(toDevice).isSymLink());
    EXPECT_EQ(everythingIn(root()),
              (QStringList{QStringLiteral("full"), QStringLiteral("link.txt"), QStringLiteral("notes.txt")}));
}

TEST_F(OutputFileTest, ACopyKeepsTheBytesAndThePermissions)
{
    QByteArray bytes(300'000, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7);
    const QString source = writeFile(QStringLiteral("in.bin"), bytes);
    ASSERT_TRUE(QFile::setPermissions(source, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString copy = path(QStringLiteral("copy.bin"));
    OutputFile::copyFile(source, copy);
    EXPECT_EQ(contentsOf(copy), bytes);
    EXPECT_EQ(QFile::permissions(copy) & 0x0777, QFile::permissions(source) & 0x0777);

    EXPECT_EQ(errorNumberOf([&] { OutputFile::copyFile(source, copy); }), EEXIST);
    QString failedPath;
    EXPECT_EQ(errorNumberOf([&] { OutputFile::copyFile(path(QStringLiteral("missing.bin")), path(QStringLiteral("x"))); },
                            &failedPath),
              ENOENT);
    EXPECT_EQ(failedPath, path(QStringLiteral("missing.bin")));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("x"))));
}

TEST_F(OutputFileTest, AFolderThatTakesWritesTakesTheProbeAndKeepsNoneOfIt)
{
    EXPECT_EQ(OutputFile::refusalIn(root()), 0);
    EXPECT_EQ(everythingIn(root()), QStringList());
    EXPECT_EQ(OutputFile::refusalIn(path(QStringLiteral("missing"))), ENOENT);
}

} // namespace
