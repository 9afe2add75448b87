/*
 * Turns the start at login on and off in a sandbox folder and reads back the desktop entry that
 * results. The entry on disk is the state: the tests call set, ask isEnabled and compare the text
 * of the file. An entry written by set carries a line of its own that a handmade one lacks, and a
 * handmade entry must come through both set(true) and set(false) unchanged.
 */
#include "Platform/Desktop/LoginItem.h"

#include "Support/ExternalTools.h"
#include "Support/TestSandbox.h"
#include "Support/UnwritableFolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {

class LoginItemTest : public TestSandbox {
protected:
    QString folder() const { return path(QStringLiteral("config/autostart")); }
    QString read() const
    {
        QFile entry(QDir(folder()).filePath(QStringLiteral("pellovane.desktop")));
        // A missing entry reads as empty text, which fails the checks that look for a line in it.
        return entry.open(QIODevice::ReadOnly) ? QString::fromUtf8(entry.readAll()) : QString();
    }
};

TEST_F(LoginItemTest, WritesAValidEntryThatStartsThisProgramInTheBackground)
{
    // A path with a space, a dollar, a quote, a backslash and a percent sign must reach the program unchanged.
    const QString program = path(QStringLiteral("My $Apps/\"odd\\one%/pellovane"));
    const pv::LoginItem item(folder(), program);
    EXPECT_FALSE(item.isEnabled());
    ASSERT_TRUE(item.set(true));
    EXPECT_TRUE(item.isEnabled());

    const QString text = read();
    // Two layers of escaping add up here, the quoted argument and the string value around it: a
    // backslash becomes two and then four, while a quote or a dollar ends up behind two
    // backslashes. The backslash is replaced first, or the ones added by the later steps would be
    // multiplied too. A percent sign is doubled because a single one starts a field code.
    const QString quoted = QString(program)
                               .replace(u'\\', QStringLiteral("\\\\\\\\"))
                               .replace(u'"', QStringLiteral("\\\\\""))
                               .replace(u'$', QStringLiteral("\\\\$"))
                               .replace(u'%', QStringLiteral("%%"));
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=\"%1\" --background\n").arg(quoted))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\nX-Pellovane-LoginItem=true\n")));
    // A separate tool judges the syntax, so the test does not rest on its own idea of the format
    // alone.
    const ExternalTools::Result valid =
        ExternalTools::run(QStringLiteral("desktop-file-validate"), {QDir(folder()).filePath(QStringLiteral("pellovane.desktop"))});
    EXPECT_TRUE(valid.ok()) << valid.standardOutput.toStdString() << valid.standardError.toStdString();
    // Nothing but the entry is left behind by the atomic write.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("pellovane.desktop")});

    ASSERT_TRUE(item.set(false));
    EXPECT_FALSE(item.isEnabled());
    EXPECT_FALSE(QFile::exists(QDir(folder()).filePath(QStringLiteral("pellovane.desktop"))));
    EXPECT_TRUE(item.set(false)); // nothing to remove
}

TEST_F(LoginItemTest, AnEntryMadeByHandIsNeverChanged)
{
    const QByteArray byHand = "[Desktop Entry]\nType=Application\nName=Mine\nExec=pellovane --my-own\n";
    writeFile(QStringLiteral("config/autostart/pellovane.desktop"), byHand);
    const pv::LoginItem item(folder(), path(QStringLiteral("bin/pellovane")));
    EXPECT_TRUE(item.isEnabled());
    // The result of set tells whether the state asked for holds afterwards, not whether anything
    // was written.
    EXPECT_TRUE(item.set(true)); // already on: kept as it is
    EXPECT_FALSE(item.set(false)); // not ours to remove
    EXPECT_TRUE(item.isEnabled());
    EXPECT_EQ(read().toUtf8(), byHand);

    // Hidden, it is off, and still not ours to replace.
    const QByteArray hidden = byHand + "Hidden=true\n";
    writeFile(QStringLiteral("config/autostart/pellovane.desktop"), hidden);
    EXPECT_FALSE(item.isEnabled());
    EXPECT_TRUE(item.set(false));
    EXPECT_FALSE(item.set(true));
    EXPECT_EQ(read().toUtf8(), hidden);
}

TEST_F(LoginItemTest, AFolderThatCannotBeWrittenLeavesItOff)
{
    makeUnwritableFolder(folder());
    const pv::LoginItem item(folder(), path(QStringLiteral("bin/pellovane")));
    // Up to the release below only EXPECT is used: a failing ASSERT would leave the test at once
    // and skip it.
    EXPECT_FALSE(item.set(true));
    EXPECT_FALSE(item.isEnabled());
    releaseUnwritableFolder(folder());
}

TEST(LoginItem, QuotesAndEscapesTheProgramAndRefusesControlCharacters)
{
    EXPECT_EQ(pv::LoginItem::execValue(QStringLiteral("/usr/bin/pellovane")), QStringLiteral("\"/usr/bin/pellovane\" --background"));
    EXPECT_EQ(pv::LoginItem::execValue(QStringLiteral("/opt/a b/$x`y")), QStringLiteral("\"/opt/a b/\\\\$x\\\\`y\" --background"));
    // A line break would end the Exec line in the middle of the path, so the empty result marks
    // the program as refused.
    EXPECT_TRUE(pv::LoginItem::execValue(QStringLiteral("/opt/new\nline")).isEmpty());
    // The user's own autostart folder by default.
    EXPECT_EQ(pv::LoginItem().entryPath(),
              QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                  .filePath(QStringLiteral("autostart/pellovane.desktop")));
}

} // namespace
