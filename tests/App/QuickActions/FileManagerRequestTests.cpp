/*
 * Checks how a file manager's request travels to the app through a private folder. The writer
 * leaves one JSON file named by a new UUID, and a wake-up URL carries that id. The inbox then
 * reads the file, either by its id with take or together with all waiting ones in drainPending,
 * and deletes it. The tests put good and bad files into the folder and watch both what is handed
 * out and what stays on disk. An inbox reads nothing unless the folder is private.
 */
#include "App/QuickActions/FileManagerRequestInbox.h"

#include "Support/FifoTrap.h"
#include "Support/TestSandbox.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// MARK: wake-up URL

struct UrlCase {
    const char *url;
    const char *id; // empty: none
};

// GoogleTest finds this by argument-dependent lookup and shows the URL of a failing case instead
// of the bytes of the struct.
void PrintTo(const UrlCase &c, std::ostream *out) { *out << c.url; }

class WakeUpUrl : public ::testing::TestWithParam<UrlCase> {};

TEST_P(WakeUpUrl, GivesTheRequestIdExactlyAsWritten)
{
    const std::optional<QString> id = FileManagerService::requestID(QUrl(QString::fromUtf8(GetParam().url)));
    const QString expected = QString::fromUtf8(GetParam().id);
    if (expected.isEmpty())
        EXPECT_FALSE(id.has_value()) << id.value_or(QString()).toStdString();
    else
        EXPECT_EQ(id, expected);
}

// Scheme and host match in any case, but the parameter name must be lower case, and the id keeps
// the case it was written in. When `request` is given twice the first one counts: an empty first
// value gives no id although a valid one follows, and a valid first one wins over `x`. Braces or a
// path before the id are refused, as the id becomes part of a file name.
INSTANTIATE_TEST_SUITE_P(
    Urls, WakeUpUrl,
    ::testing::Values(
        UrlCase{"pellovane://finder?request=0f8fad5b-d9cb-469f-a165-70867728950e", "0f8fad5b-d9cb-469f-a165-70867728950e"},
        UrlCase{"PELLOVANE://FINDER?request=0F8FAD5B-D9CB-469F-A165-70867728950E", "0F8FAD5B-D9CB-469F-A165-70867728950E"},
        UrlCase{"pellovane://finder?Request=0f8fad5b-d9cb-469f-a165-70867728950e", ""},
        UrlCase{"pellovane://finder?request=not-a-uuid", ""},
        UrlCase{"pellovane://finder?request=&request=0f8fad5b-d9cb-469f-a165-70867728950e", ""},
        UrlCase{"pellovane://finder?request=0f8fad5b-d9cb-469f-a165-70867728950e&request=x",
                "0f8fad5b-d9cb-469f-a165-70867728950e"},
        UrlCase{"pellovane://finder?request={0f8fad5b-d9cb-469f-a165-70867728950e}", ""},
        UrlCase{"pellovane://finder?request=../../0f8fad5b-d9cb-469f-a165-70867728950e", ""},
        UrlCase{"pellovane://other?request=0f8fad5b-d9cb-469f-a165-70867728950e", ""},
        UrlCase{"https://finder?request=0f8fad5b-d9cb-469f-a165-70867728950e", ""},
        UrlCase{"pellovane:finder", ""}, UrlCase{"pellovane://finder", ""}));

TEST(WakeUpUrl, IsMadeForAnId)
{
    // Without this option toString adds braces, and requestID refuses the braced form.
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    EXPECT_EQ(FileManagerService::requestID(FileManagerService::wakeUpURL(id)), id);
}

// MARK: request file

TEST(FileManagerRequest, DecodesObjectsWithAToolAndPathsOnly)
{
    const auto decoded = FileManagerRequest::decode(R"({"paths":["/a b/c.mov","/d"],"tool":"compressVideo","x":1})");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->actionID, QStringLiteral("compressVideo"));
    EXPECT_EQ(decoded->paths, (QStringList{"/a b/c.mov", "/d"}));
    EXPECT_EQ(decoded->action(), QuickAction::compressVideo);
    EXPECT_EQ(FileManagerRequest::decode(decoded->encode()), decoded);
    // An unknown tool still decodes and just has no action, so ignoring it is left to routing. An
    // empty list of paths is valid as well.
    EXPECT_EQ(FileManagerRequest::decode(R"({"tool":"nothing","paths":[]})")->action(), std::nullopt);

    // Covers a missing or null tool, missing paths, paths that are no array or hold a number, an
    // array at the top level, and text that is not JSON.
    for (const char *bad : {R"({"tool":"compressVideo"})", R"({"paths":[]})", R"({"tool":null,"paths":[]})",
                            R"({"tool":"x","paths":"/a"})", R"({"tool":"x","paths":[1]})", R"(["tool"])", "not json",
                            ""})
        EXPECT_FALSE(FileManagerRequest::decode(bad)) << bad;
}

// MARK: inbox

QString newId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

QByteArray requestJson(const QString &tool, const QStringList &paths)
{
    return FileManagerRequest{tool, paths}.encode();
}

class InboxTest : public TestSandbox {
protected:
    void SetUp() override
    {
        TestSandbox::SetUp();
        folder = path(QStringLiteral("data/Pellovane/Requests"));
        ASSERT_TRUE(QDir().mkpath(folder));
        // mkpath leaves the mode to the umask, and a common one of 022 gives 0755, which the inbox
        // refuses. Without this line the ordinary requests would never be read.
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
    }
    QString entry(const QString &name) const { return QDir(folder).filePath(name); }
    // The file is closed when `file` goes out of scope, so its bytes are written out before the
    // caller uses the path.
    QString put(const QString &name, const QByteArray &bytes) const
    {
        QFile file(entry(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    QString folder;
};

// What is put into the folder. Its name is chosen separately, so a proper request can also be
// tried under a wrong name.
enum class Kind { request, symlink, big, noPaths, tooManyPaths, unknownTool, fifo };

struct InboxCase {
    const char *name;
    Kind kind;
    QString fileName; // "%1" is a new id
    bool handedOut;
    bool fileStays;
};

void PrintTo(const InboxCase &c, std::ostream *out) { *out << c.name; }

class InboxEntries : public InboxTest, public ::testing::WithParamInterface<InboxCase> {};

TEST_P(InboxEntries, ReadsOnlyRequestFilesAndDeletesWhatItRead)
{
    const InboxCase c = GetParam();
    const QString id = newId();
    // A fixed name such as note.json has no place for an id, and arg() would print a warning for
    // it.
    const QString name = c.fileName.contains(QLatin1String("%1")) ? c.fileName.arg(id) : c.fileName;
    // Made for every kind, though just the symlink case points to it, so the last check holds in
    // all of them.
    const QString target = writeFile(QStringLiteral("elsewhere/target.json"), requestJson("compressVideo", {"/x.mov"}));
    switch (c.kind) {
    case Kind::request: put(name, requestJson("compressVideo", {"/x.mov"})); break;
    case Kind::unknownTool: put(name, requestJson("shredEverything", {"/x.mov"})); break;
    case Kind::symlink: ASSERT_TRUE(QFile::link(target, entry(name))); break;
    // Leading spaces are valid JSON, so the size alone, a little over two MiB, can get this
    // request refused.
    case Kind::big: put(name, QByteArray(2 * 1024 * 1024, ' ') + requestJson("compressVideo", {"/x.mov"})); break;
    case Kind::noPaths: put(name, R"({"tool":"compressVideo"})"); break;
    case Kind::tooManyPaths: {
        QStringList paths;
        // Counting from 0 through 2000 gives 2001 paths. They are short, about 25 KB in all, so
        // the number is refused and not the size.
        for (int i = 0; i <= 2000; ++i)
            paths.append(QStringLiteral("/f%1.mov").arg(i));
        put(name, requestJson("compressVideo", paths));
        break;
    }
    case Kind::fifo: ASSERT_TRUE(FifoTrap::make(entry(name))); break;
    }

    FileManagerRequestInbox inbox(folder);
    QList<FileManagerRequest> drained;
    CancelToken cancel;
    // Opening a FIFO that has no writer blocks, so the drain has to finish by itself here without
    // being rescued.
    EXPECT_FALSE(FifoTrap::neededRescue([&] { drained = inbox.drainPending(); }, cancel, entry(name)));
    EXPECT_EQ(drained.size(), c.handedOut ? 1 : 0);
    // exists() follows a link and reports its target, so the link itself is asked for as well.
    const bool stays = QFileInfo(entry(name)).exists() || QFileInfo(entry(name)).isSymLink();
    EXPECT_EQ(stays, c.fileStays);
    EXPECT_TRUE(QFile::exists(target)) << "a link's target is never touched";
}

// The name decides whether a file is touched at all: an id followed by .json in lower case. Such a
// file is deleted even when its contents are refused, so it cannot come up again at each drain.
// Any other name stays, which protects a file still being written as .json.tmp.
INSTANTIATE_TEST_SUITE_P(
    Entries, InboxEntries,
    ::testing::Values(InboxCase{"request", Kind::request, "%1.json", true, false},
                      InboxCase{"unknown tool", Kind::unknownTool, "%1.json", true, false},
                      InboxCase{"symlink", Kind::symlink, "%1.json", false, false},
                      InboxCase{"two MiB", Kind::big, "%1.json", false, false},
                      InboxCase{"no paths", Kind::noPaths, "%1.json", false, false},
                      InboxCase{"2001 paths", Kind::tooManyPaths, "%1.json", false, false},
                      InboxCase{"fifo", Kind::fifo, "%1.json", false, false},
                      InboxCase{"not a uuid", Kind::request, "note.json", false, true},
                      InboxCase{"capital JSON", Kind::request, "%1.JSON", false, true},
                      InboxCase{"half written", Kind::request, "%1.json.tmp", false, true},
                      InboxCase{"text file", Kind::request, "%1.txt", false, true}));

TEST_F(InboxTest, DrainsOldestFirstAndNeverHandsARequestOutTwice)
{
    // Files written in quick succession could share a timestamp and leave the order open, so each
    // gets its own time: /0.mov at the base, /1.mov one second later and /2.mov two.
    const QDateTime base = QDateTime::currentDateTimeUtc().addSecs(-100);
    QStringList ids;
    for (int i = 0; i < 3; ++i) {
        ids.append(newId());
        QFile file(put(ids.last() + QStringLiteral(".json"), requestJson("compressVideo", {QStringLiteral("/%1.mov").arg(i)})));
        // setFileTime needs an open file, and ReadWrite keeps the contents that WriteOnly would
        // truncate.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(base.addSecs(i), QFileDevice::FileModificationTime));
    }
    FileManagerRequestInbox inbox(folder);
    const QList<FileManagerRequest> drained = inbox.drainPending();
    ASSERT_EQ(drained.size(), 3);
    EXPECT_EQ(drained[0].paths, QStringList{"/0.mov"});
    EXPECT_EQ(drained[2].paths, QStringList{"/2.mov"});
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());

    // A request file that comes back under an id already handled (one that could not be deleted looks the
    // same to the next drain) runs no second time.
    put(ids[1] + QStringLiteral(".json"), requestJson("compressVideo", {"/1.mov"}));
    EXPECT_TRUE(inbox.drainPending().isEmpty());
    EXPECT_FALSE(inbox.take(ids[1]));
}

TEST_F(InboxTest, TakesOnlyANamedRequest)
{
    const QString id = newId();
    put(id + QStringLiteral(".json"), requestJson("makeGif", {"/a.mov"}));
    put(QStringLiteral("x.json"), requestJson("makeGif", {"/a.mov"}));
    FileManagerRequestInbox inbox(folder);
    // x.json exists, so `x` is refused for not being an id. The next name would resolve to the
    // valid request in this same folder and is refused for the path in front of the id.
    EXPECT_FALSE(inbox.take(QStringLiteral("x")));
    EXPECT_FALSE(inbox.take(QStringLiteral("../Requests/") + id));
    EXPECT_TRUE(QFile::exists(entry(QStringLiteral("x.json"))));
    const std::optional<FileManagerRequest> taken = inbox.take(id);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->actionID, QStringLiteral("makeGif"));
    EXPECT_FALSE(QFile::exists(entry(id + QStringLiteral(".json"))));
    EXPECT_FALSE(inbox.take(newId()));
}

TEST_F(InboxTest, AFolderThatIsNotPrivateIsNeverRead)
{
    const QString id = newId();
    put(id + QStringLiteral(".json"), requestJson("makeGif", {"/a.mov"}));
    // Mode 0755 lets others read the folder but not write to it, and that is already enough for
    // the inbox to leave it alone.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    FileManagerRequestInbox open(folder);
    EXPECT_TRUE(open.drainPending().isEmpty());
    EXPECT_FALSE(open.take(id));
    EXPECT_TRUE(QFile::exists(entry(id + QStringLiteral(".json"))));

    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
    const QString link = path(QStringLiteral("linked"));
    // The folder behind the link is private again, so it is the link itself that is refused.
    ASSERT_TRUE(QFile::link(folder, link));
    EXPECT_TRUE(FileManagerRequestInbox(link).drainPending().isEmpty());
    EXPECT_TRUE(FileManagerRequestInbox(path(QStringLiteral("missing"))).drainPending().isEmpty());
    // The request written at the start is still there, so none of the refused reads consumed it.
    EXPECT_EQ(FileManagerRequestInbox(folder).drainPending().size(), 1);
}

TEST_F(InboxTest, TheWriterLeavesOneWholePrivateFile)
{
    // The test does not create this folder, so the writer has to, and with a private mode.
    const QString fresh = path(QStringLiteral("fresh/Pellovane/Requests"));
    const FileManagerRequest request{QStringLiteral("compressVideo"), {QStringLiteral("/a \"b\".mov")}};
    const std::optional<QString> id = FileManagerRequestWriter::write(fresh, request);
    ASSERT_TRUE(id);
    EXPECT_TRUE(FileManagerService::isRequestID(*id));
    EXPECT_TRUE(FileManagerRequestInbox::isPrivateFolder(fresh));
    // One entry under its final name means no .json.tmp is left beside it.
    EXPECT_EQ(QDir(fresh).entryList(QDir::Files), QStringList{*id + QStringLiteral(".json")});
    EXPECT_EQ(FileManagerRequestInbox(fresh).take(*id), request);

    ASSERT_EQ(::chmod(QFile::encodeName(fresh).constData(), 0777), 0);
    EXPECT_FALSE(FileManagerRequestWriter::write(fresh, request));
    // The first request was already taken, so an empty folder shows that the refused write left no
    // file.
    EXPECT_TRUE(QDir(fresh).entryList(QDir::Files).isEmpty());
}

} // namespace
