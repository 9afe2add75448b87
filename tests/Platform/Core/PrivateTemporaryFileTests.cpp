/*
 * Checks the life of a temporary file from outside, through its path: name, mode and size right
 * after it is made, its bytes as soon as they are written, and its absence once the scope is left.
 * A second test asks for a folder that does not exist and expects an Error that names a path
 * inside it and gives a reason.
 */
#include "Platform/Core/PrivateTemporaryFile.h"

#include "Platform/Core/Error.h"

#include "Support/TestSandbox.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <stdexcept>
#include <sys/stat.h>

namespace {

class PrivateTemporaryFileTest : public TestSandbox {};

TEST_F(PrivateTemporaryFileTest, IsMadePrivateAndEmptyWrittenThroughAndRemovedHoweverTheScopeEnds)
{
    for (const bool throwing : {false, true}) {
        SCOPED_TRACE(throwing ? "left by an exception" : "left normally");
        // Declared outside the try block because the path is still needed once the file object is
        // gone.
        QString made;
        try {
            PrivateTemporaryFile file(QStringLiteral("pellovane-test-"), QStringLiteral(".pam"));
            made = file.path();
            EXPECT_EQ(QFileInfo(made).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
            const QRegularExpression name(
                QStringLiteral("^pellovane-test-[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\.pam$"));
            EXPECT_TRUE(name.match(QFileInfo(made).fileName()).hasMatch()) << made.toStdString();
            struct stat status {};
            // lstat does not follow links, so a symbolic link at this path would fail the S_ISREG
            // check.
            ASSERT_EQ(::lstat(QFile::encodeName(made).constData(), &status), 0);
            EXPECT_TRUE(S_ISREG(status.st_mode));
            EXPECT_EQ(status.st_mode & 07777, 0600u);
            EXPECT_EQ(status.st_size, 0);

            file.write("P7\n");
            file.write(QByteArray(3, 'x'));
            // Read through a second handle while the first is still open: the bytes must have left
            // the writer's own buffer by now.
            QFile reading(made);
            ASSERT_TRUE(reading.open(QIODevice::ReadOnly));
            EXPECT_EQ(reading.readAll(), QByteArray("P7\nxxx"));
            if (throwing)
                throw std::runtime_error("interrupted");
        } catch (const std::runtime_error &) {
            // The exception this test throws to leave the scope early.
        }
        // With an empty path the next check would pass and prove nothing.
        ASSERT_FALSE(made.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(made));
    }
}

TEST_F(PrivateTemporaryFileTest, AFolderThatCannotTakeItFailsWithTheReason)
{
    const QString missing = path(QStringLiteral("no such folder"));
    try {
        const PrivateTemporaryFile file(QStringLiteral("pellovane-test-"), QStringLiteral(".wav"), missing);
        FAIL() << "made " << file.path().toStdString();
    } catch (const Error &error) {
        EXPECT_TRUE(error.path().startsWith(missing));
        EXPECT_FALSE(error.detail().isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(missing));
}

} // namespace
