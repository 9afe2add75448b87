/*
 * Checks how a helper program's path is found by name. Folders are searched in their given order
 * for an executable file, and an override for a name comes before the search. The fixture builds
 * small programs in a sandbox; the last test looks only at the default folders.
 */
#include "Platform/Core/HelperPrograms.h"

#include "Support/TestSandbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

class HelperProgramsTest : public TestSandbox {
protected:
    // Writes a tiny script, gives it the execute permission that makes it count as a program, and
    // returns its full path.
    QString executable(const QString &relative)
    {
        const QString file = writeFile(relative, "#!/bin/sh\nexit 0\n");
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return file;
    }
};

TEST_F(HelperProgramsTest, TheOverrideWinsThenTheFirstFolderWithAnExecutableOfThatName)
{
    const QString plain = writeFile(QStringLiteral("first/lame"), "not a program");
    // Without the execute permission the file in the first folder has to be passed over, although
    // its name fits.
    QFile::setPermissions(plain, QFile::ReadOwner | QFile::WriteOwner);
    const QString second = executable(QStringLiteral("second/lame"));
    // A second valid match, so that the order of the folders decides.
    executable(QStringLiteral("third/lame"));
    HelperPrograms programs(
        {path(QStringLiteral("first")), path(QStringLiteral("second")), path(QStringLiteral("third"))});

    EXPECT_EQ(programs.url(QStringLiteral("lame")), QFileInfo(second).absoluteFilePath());
    EXPECT_EQ(programs.url(QStringLiteral("cwebp")), std::nullopt);

    // Taken before the override is set, to show that a copy does not follow later changes.
    const HelperPrograms before = programs;
    programs.setOverrideURL(QStringLiteral("lame"), QStringLiteral("/nowhere/lame"));
    EXPECT_EQ(programs.url(QStringLiteral("lame")), QStringLiteral("/nowhere/lame")) << "used without any check";
    EXPECT_EQ(programs.url(QStringLiteral("cwebp")), std::nullopt) << "an override names one program";
    EXPECT_EQ(before.url(QStringLiteral("lame")), QFileInfo(second).absoluteFilePath()) << "copies are apart";

    programs.setOverrideURL(QStringLiteral("lame"), std::nullopt);
    // Clearing the override leaves no trace: the object equals the copy made before it.
    EXPECT_EQ(programs, before);
}

TEST(HelperProgramsDefaults, TheApplicationsHelpersFolderThenTheSystems)
{
    EXPECT_EQ(HelperPrograms().folders(),
              (QStringList{QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("helpers")),
                           QStringLiteral("/usr/bin")}));
}

} // namespace
