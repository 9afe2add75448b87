/*
 * Checks the entries that put the quick actions into the menus of Nautilus, Nemo and Dolphin,
 * first as generated text and then as files installed below the sandbox's data folder. The quoting
 * tests let a real `sh` split the text and compare the words that come out. The fixture installs
 * entries for a small script that records its arguments, and a lookup function tells the
 * integration which file managers are present. A test can therefore install, run an entry and read
 * back what arrived, in that order.
 */
#include "App/QuickActions/FileManagerIntegration.h"

#include "Support/TestSandbox.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>

#include <gtest/gtest.h>

namespace {

using FileManagerEntries::FileManager;

/// The words `sh` makes of `line`.
QStringList shellWords(const QString &line)
{
    QProcess shell;
    // printf repeats its format for each argument, so every word comes back ended by a NUL, a
    // character no argument can contain. `two words` gives two entries when unquoted and one when
    // quoted.
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("printf '%s\\0' ") + line});
    EXPECT_TRUE(shell.waitForFinished(10'000));
    QStringList words = QString::fromUtf8(shell.readAllStandardOutput()).split(QChar(0));
    // The output ends in a NUL, so the split leaves an empty piece at the end that is not a word.
    words.removeLast();
    return words;
}

// Besides the plain one, each name holds something a shell or a desktop entry treats specially: a
// space, a quote, an expansion, a command substitution, a backslash, a glob or a percent sign.
const QStringList awkwardNames{QStringLiteral("plain"), QStringLiteral("two words"), QStringLiteral("it's"),
                               QStringLiteral("$HOME"), QStringLiteral("`id`"), QStringLiteral("a\"b"),
                               QStringLiteral("back\\slash"), QStringLiteral("*"), QStringLiteral("100%")};

TEST(FileManagerEntries, ShellQuotingKeepsEveryCharacter)
{
    // A single quote cannot appear inside single quotes, so the quoting closes, adds an escaped
    // quote and opens again.
    EXPECT_EQ(FileManagerEntries::shellQuoted(QStringLiteral("it's")), QStringLiteral("'it'\\''s'"));
    for (const QString &name : awkwardNames)
        EXPECT_EQ(shellWords(FileManagerEntries::shellQuoted(name)), QStringList{name}) << name.toStdString();
}

TEST(FileManagerEntries, DesktopExecQuotingFollowsTheFormat)
{
    // Two layers of escaping add up. Exec quoting puts a backslash before a quote, dollar,
    // backtick or backslash, and the key file's own escape then doubles every backslash. One
    // backslash in the path thus becomes two and then four, while a dollar ends up behind two. A
    // percent sign is doubled because a single one starts a field code.
    const std::pair<const char *, const char *> cases[] = {
        {"/usr/bin/pellovane", R"("/usr/bin/pellovane")"},
        {"/opt/my apps/pellovane", R"("/opt/my apps/pellovane")"},
        {R"(/a"b/$c`d)", R"("/a\\"b/\\$c\\`d")"},
        {R"(/x\y)", R"("/x\\\\y")"},
        {"/100%/p", R"("/100%%/p")"},
    };
    for (const auto &[raw, quoted] : cases)
        EXPECT_EQ(FileManagerEntries::desktopExecQuoted(QString::fromUtf8(raw)), QString::fromUtf8(quoted)) << raw;
}

TEST(FileManagerEntries, NemoOffersEachActionForTheSelectionItFits)
{
    struct Row {
        QuickAction action;
        const char *selection;
        // The whole key and value, since some actions are matched by Mimetypes and others by
        // Extensions.
        const char *types;
    };
    // `s` takes a single file, `m` needs several and `notnone` accepts one or more. Merging is
    // therefore not offered for a lone PDF, nor a GIF or subtitles for several videos.
    const Row rows[] = {
        {QuickAction::compressVideo, "notnone", "Mimetypes=video/*;"},
        {QuickAction::convertToMP4, "notnone", "Extensions=mov;m4v;qt;3gp;3g2;"},
        {QuickAction::makeGif, "s", "Mimetypes=video/*;"},
        {QuickAction::heicToJpg, "notnone", "Extensions=heic;heif;heics;"},
        {QuickAction::compressImage, "notnone", "Mimetypes=image/*;"},
        {QuickAction::mergePdfs, "m", "Mimetypes=application/pdf;"},
        {QuickAction::makeSearchablePdf, "notnone", "Mimetypes=application/pdf;"},
        {QuickAction::addSubtitles, "s", "Mimetypes=video/*;"},
    };
    for (const Row &row : rows) {
        const FileManagerEntries::Entry entry = FileManagerEntries::nemoAction(QStringLiteral("/usr/bin/pellovane"), row.action);
        const QString text = QString::fromUtf8(entry.content);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(entry.relativePath, QStringLiteral("nemo/actions/pellovane-%1.nemo_action").arg(QuickActions::toString(row.action)));
        // The newlines on both sides make each check match a whole line, so a longer value that
        // starts the same way does not pass.
        EXPECT_TRUE(text.contains(QStringLiteral("\nSelection=%1\n").arg(QString::fromUtf8(row.selection))));
        EXPECT_TRUE(text.contains(QStringLiteral("\n%1\n").arg(QString::fromUtf8(row.types))));
        EXPECT_TRUE(text.contains(QStringLiteral("\nName=%1\n").arg(QuickActions::title(row.action))));
        // The path is quoted for a shell here, unlike Dolphin's double quotes, and %F stays
        // outside the quotes to be replaced by the files.
        EXPECT_TRUE(text.contains(QStringLiteral("\nExec='/usr/bin/pellovane' --request %1 %F\n")
                                      .arg(QuickActions::toString(row.action))));
    }
}

TEST(FileManagerEntries, DolphinHasOneExecutableServiceMenuPerKind)
{
    const QList<FileManagerEntries::Entry> menus =
        FileManagerEntries::entries(FileManager::dolphin, QStringLiteral("/opt/my apps/pellovane"));
    // The loop below indexes the list, so a wrong size has to end the test here.
    ASSERT_EQ(menus.size(), 3);
    const std::pair<const char *, const char *> expected[] = {
        {"video", "Actions=compressVideo;convertToMP4;makeGif;addSubtitles;"},
        {"image", "Actions=heicToJpg;compressImage;"},
        {"pdf", "Actions=mergePdfs;makeSearchablePdf;"},
    };
    for (int i = 0; i < 3; ++i) {
        const QString text = QString::fromUtf8(menus[i].content);
        EXPECT_EQ(menus[i].relativePath, QStringLiteral("kio/servicemenus/pellovane-%1.desktop").arg(expected[i].first));
        // KDE runs a desktop file from the user's own data folder only when it has the executable
        // bit.
        EXPECT_TRUE(menus[i].executable);
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected[i].second))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Exec=\"/opt/my apps/pellovane\" --request"))) << text.toStdString();
    }
}

class FileManagerIntegrationTest : public TestSandbox {
protected:
    void SetUp() override
    {
        TestSandbox::SetUp();
        // A program whose path needs quoting; it writes each argument it gets on a line of its own.
        program = writeFile(QStringLiteral("bin/it's here/pellovane"),
                            "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/args\"\n");
        // The script is started by its path and needs the executable bit. setPermissions replaces
        // the whole mode, so read and write are named as well.
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        dataHome = path(QStringLiteral("data"));
    }
    // `installed` holds the program names the lookup will find. It is captured by value because
    // callers pass temporaries.
    FileManagerIntegration integration(const QSet<QString> &installed) const
    {
        return FileManagerIntegration({program, dataHome, [installed](const QString &name) { return installed.contains(name); }});
    }
    QStringList recordedArguments() const
    {
        // The script writes `args` next to itself and overwrites it on each run, so this is the
        // latest call. If the script never ran there is no file and the list is empty.
        QFile args(QFileInfo(program).dir().filePath(QStringLiteral("args")));
        if (!args.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(args.readAll()).split(QLatin1Char('\n'));
        // Each argument ends in a newline, so the last piece of the split is empty.
        lines.removeLast();
        return lines;
    }
    QString entry(const QString &relative) const { return QDir(dataHome).filePath(relative); }

    QString program;
    QString dataHome;
};

TEST_F(FileManagerIntegrationTest, InstallsForTheFileManagersPresentAndRemovesOnlyItsOwn)
{
    // With no file manager present, install reports failure instead of an empty success.
    EXPECT_FALSE(integration({}).isSupported());
    EXPECT_FALSE(integration({}).install());
    EXPECT_FALSE(integration({}).isEnabled());

    const FileManagerIntegration both = integration({QStringLiteral("nautilus"), QStringLiteral("nemo")});
    EXPECT_TRUE(both.isSupported());
    EXPECT_FALSE(both.isEnabled());
    ASSERT_TRUE(both.install());
    EXPECT_TRUE(both.isEnabled());
    // One file per file manager for each of the eight quick actions.
    EXPECT_EQ(QDir(entry(QStringLiteral("nautilus/scripts/Pellovane"))).entryList(QDir::Files).size(), 8);
    EXPECT_EQ(QDir(entry(QStringLiteral("nemo/actions"))).entryList(QDir::Files).size(), 8);
    EXPECT_FALSE(QFileInfo::exists(entry(QStringLiteral("kio")))) << "Dolphin is not installed";
    EXPECT_TRUE(QFileInfo(entry(QStringLiteral("nautilus/scripts/Pellovane/Compress Video"))).isExecutable());
    EXPECT_TRUE(integration({QStringLiteral("nemo")}).isEnabled()) << "on as soon as one present file manager has them";

    // Neither file came from install: one is a user's script in the folder install made, the other
    // a backup whose name begins with an installed name. Removal by folder or by prefix would lose
    // them.
    const QString mine = writeFile(QStringLiteral("data/nautilus/scripts/Pellovane/Mine"), "#!/bin/sh\n");
    const QString theirs = writeFile(QStringLiteral("data/nemo/actions/pellovane-compressVideo.nemo_action.bak"), "x");
    ASSERT_TRUE(both.remove());
    EXPECT_FALSE(both.isEnabled());
    EXPECT_TRUE(QFile::exists(mine));
    EXPECT_TRUE(QFile::exists(theirs));
    EXPECT_EQ(QDir(entry(QStringLiteral("nemo/actions"))).entryList(QDir::Files), QStringList{"pellovane-compressVideo.nemo_action.bak"});
    // The folder stayed while it held the user's script. With that gone, a second remove still
    // succeeds and takes the folder too.
    QFile::remove(mine);
    ASSERT_TRUE(both.remove());
    EXPECT_FALSE(QFileInfo::exists(entry(QStringLiteral("nautilus/scripts/Pellovane"))));
}

TEST_F(FileManagerIntegrationTest, EveryEntryHandsTheFilesOverAsSeparateArguments)
{
    ASSERT_TRUE(integration({QStringLiteral("nautilus"), QStringLiteral("nemo"), QStringLiteral("dolphin")}).install());
    QStringList files;
    for (const QString &name : awkwardNames)
        files.append(QStringLiteral("/in/") + name + QStringLiteral(".mov"));
    // The same list is expected however the program is started: the flag, the action, then one
    // argument per file, with none split or expanded.
    const QStringList expected = QStringList{QStringLiteral("--request"), QStringLiteral("convertToMP4")} + files;

    // Nautilus runs the script with the files as its arguments.
    ASSERT_EQ(QProcess::execute(entry(QStringLiteral("nautilus/scripts/Pellovane/Convert to MP4")), files), 0);
    EXPECT_EQ(recordedArguments(), expected);

    // Nemo and Dolphin put each file, quoted, where %F stands.
    const auto execLine = [this](const QString &relative, const QString &prefix) {
        QFile file(entry(relative));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (const QString &line : lines) {
            // The five characters dropped are `Exec=`, the prefix the caller passes.
            if (line.startsWith(prefix))
                return line.mid(5);
        }
        return QString();
    };
    QStringList quotedFiles;
    for (const QString &file : files)
        quotedFiles.append(FileManagerEntries::shellQuoted(file));
    const QString nemo = execLine(QStringLiteral("nemo/actions/pellovane-convertToMP4.nemo_action"), QStringLiteral("Exec="));
    ASSERT_FALSE(nemo.isEmpty());
    // The key file's own escape first, as GLib reads the value back.
    const QString value = QString(nemo).replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    // The line is split here, not run, so the first word is the program's own path, which has a
    // space and an apostrophe in it.
    EXPECT_EQ(shellWords(QString(value).replace(QStringLiteral("%F"), quotedFiles.join(QLatin1Char(' ')))),
              QStringList{program} + expected);
}

} // namespace
