// The chat history store: file names from the PDF's path, the stored JSON read back and its reading rules,
// removal by an empty save, and a save that fails half-way leaving the previous conversation intact.

#include "Tools/Language/ChatHistory.h"

#include "Support/TestSandbox.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

ChatMessage question(const QString &text)
{
    // Each call makes a new id, so a test must keep the message it saved in order to compare it
    // later.
    return ChatMessage{QUuid::createUuid(), ChatMessage::Role::user, text, {}, {}};
}

ChatMessage answerCiting(const QString &text)
{
    // The sources are deliberately not in page order (5, then 2), and the text has curly quotes
    // and a slash, so a store that sorts or mangles them fails the comparison.
    return ChatMessage{QUuid::createUuid(), ChatMessage::Role::assistant, text, {2, 5},
                       {{5, QStringLiteral("Best passage \u201Cquoted\u201D / slashed")}, {2, QStringLiteral("Second")}}};
}

class ChatHistoryTest : public TestSandbox {
protected:
    // The tests use this path only as the key of a conversation; none of them writes a PDF there.
    QString pdf() const { return path(QStringLiteral("Docs/Report \u00FCber.pdf")); }
    // Every call builds a new store, so a `load` after a `save` has to get the conversation from
    // the disk and not from the object that saved it.
    ChatHistory history() const { return ChatHistory(path(QStringLiteral("ChatPDF"))); }

    void writeHistory(const QByteArray &json) const
    {
        // No save may have run yet, so the folder is made here; `mkpath` also succeeds when it
        // already exists.
        QDir().mkpath(history().directory());
        QFile file(history().file(pdf()));
        // A failed assertion leaves only this helper, and the calling test goes on. Opening for
        // writing empties the file, so each call replaces what the one before it wrote.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(json);
    }

    static QByteArray contents(const QString &path)
    {
        QFile file(path);
        // A missing file and an empty one both give empty bytes, so a caller that needs the file
        // must check for that.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(ChatHistoryTest, FileIsNamedAfterTheDigestOfThePathInTheDataFolder)
{
    const QString path = QStringLiteral("/home/a/Caf\u00E9 notes.pdf");
    // The digest is taken over the path's UTF-8 bytes, in which é is the two bytes C3 A9.
    const QString expected =
        QString::fromLatin1(QCryptographicHash::hash(QByteArray("/home/a/Caf\xC3\xA9 notes.pdf"),
                                                     QCryptographicHash::Sha256).toHex());
    EXPECT_EQ(ChatHistory::key(path), expected);
    // 32 digest bytes make 64 hex digits. The path is not folded to one case, so Report.pdf and
    // report.pdf keep separate conversations.
    EXPECT_EQ(ChatHistory::key(path).size(), 64);
    EXPECT_NE(ChatHistory::key(QStringLiteral("/a/Report.pdf")), ChatHistory::key(QStringLiteral("/a/report.pdf")));
    EXPECT_EQ(ChatHistory::key(QStringLiteral("")),
              QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
    EXPECT_EQ(ChatHistory(QStringLiteral("/x/ChatPDF")).file(path), QStringLiteral("/x/ChatPDF/") + expected + ".json");
    EXPECT_EQ(ChatHistory::defaultDirectory(),
              QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Pellovane/ChatPDF");
}

TEST_F(ChatHistoryTest, ASavedConversationReadsBackEqualAndStoresAllKeys)
{
    const QList<ChatMessage> conversation{question(QStringLiteral("What changed?")),
                                          answerCiting(QStringLiteral("Prices rose [p. 2] and fell [p. 5].")),
                                          ChatMessage{QUuid::createUuid(), ChatMessage::Role::assistant,
                                                      QStringLiteral("Couldn't answer."), {}, {}}};
    history().save(conversation, pdf());
    EXPECT_EQ(history().load(pdf()), conversation);
    // A PDF without a stored conversation reads as an empty list, not as an error.
    EXPECT_TRUE(history().load(path(QStringLiteral("Docs/other.pdf"))).isEmpty());

    const QByteArray stored = contents(history().file(pdf()));
    EXPECT_FALSE(stored.contains('\n')) << "compact JSON";
    const QJsonArray list = QJsonDocument::fromJson(stored).array();
    ASSERT_EQ(list.size(), 3);
    const QJsonObject first = list.first().toObject();
    // `keys` returns the names sorted. The first message has no pages or sources, so this also
    // shows that empty lists are written out and not left out.
    EXPECT_EQ(first.keys(), (QStringList{"id", "pages", "role", "sources", "text"}));
    // Ids are stored in upper case without braces; the reading rules below accept lower case but
    // refuse braces.
    EXPECT_EQ(first.value("id").toString(), conversation.first().id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(first.value("role").toString(), QStringLiteral("user"));
    EXPECT_EQ(list.at(1).toObject().value("sources").toArray().first().toObject(),
              (QJsonObject{{"page", 5}, {"text", QStringLiteral("Best passage \u201Cquoted\u201D / slashed")}}));
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(history().directory()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(ChatHistoryTest, ReadingRulesForStoredFiles)
{
    const QByteArray id = "\"id\":\"0F8FAD5B-D9CB-469F-A165-70867728950E\"";
    // The rule behind the zeros is all or nothing: in the case with the unknown role the first
    // message is valid, yet it is dropped together with the bad one.
    const struct {
        const char *name;
        QByteArray json;
        int messages; // read back
    } cases[] = {
        {"missing pages and sources mean empty", "[{" + id + ",\"role\":\"user\",\"text\":\"Hi\"}]", 1},
        {"keys in any order, unknown keys ignored, lower-case id",
         "[{\"text\":\"Hi\",\"extra\":1,\"role\":\"assistant\",\"id\":\"0f8fad5b-d9cb-469f-a165-70867728950e\","
         "\"pages\":[3],\"sources\":[{\"text\":\"t\",\"page\":3}]}]",
         1},
        {"an empty list", "[]", 0},
        {"an unknown role empties everything",
         "[{" + id + ",\"role\":\"user\",\"text\":\"a\"},{" + id + ",\"role\":\"system\",\"text\":\"b\"}]", 0},
        {"a missing text", "[{" + id + ",\"role\":\"user\"}]", 0},
        {"an id with braces", "[{\"id\":\"{0F8FAD5B-D9CB-469F-A165-70867728950E}\",\"role\":\"user\",\"text\":\"a\"}]", 0},
        {"a fractional page", "[{" + id + ",\"role\":\"user\",\"text\":\"a\",\"pages\":[1.5]}]", 0},
        {"a source without its page", "[{" + id + ",\"role\":\"user\",\"text\":\"a\",\"sources\":[{\"text\":\"t\"}]}]", 0},
        {"not a list", "{" + id + ",\"role\":\"user\",\"text\":\"a\"}", 0},
        {"not JSON", "[{" + id + ",", 0},
    };
    for (const auto &c : cases) {
        writeHistory(c.json);
        const QList<ChatMessage> messages = history().load(pdf());
        EXPECT_EQ(messages.size(), c.messages) << c.name;
        // Ids are compared as values, so the lower-case one counts as the same. Cases that read
        // back nothing skip this loop.
        for (const ChatMessage &message : messages)
            EXPECT_EQ(message.id, QUuid::fromString(QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E"))) << c.name;
    }
    // The table checks only counts and ids; this compares a whole message, with the missing pages
    // and sources read as empty lists.
    writeHistory("[{" + id + ",\"role\":\"user\",\"text\":\"Hi\"}]");
    EXPECT_EQ(history().load(pdf()),
              (QList<ChatMessage>{{QUuid::fromString(QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E")),
                                   ChatMessage::Role::user, QStringLiteral("Hi"), {}, {}}}));
}

TEST_F(ChatHistoryTest, AnEmptyConversationRemovesTheFile)
{
    history().save({}, pdf()); // nothing there yet: nothing happens
    EXPECT_FALSE(QFile::exists(history().file(pdf())));
    // The file has to exist first, or its absence after the empty save would prove nothing.
    history().save({question(QStringLiteral("One?"))}, pdf());
    ASSERT_TRUE(QFile::exists(history().file(pdf())));
    history().save({}, pdf());
    EXPECT_FALSE(QFile::exists(history().file(pdf())));
    EXPECT_TRUE(history().load(pdf()).isEmpty());
}

/// Makes every write past `bytes` in a file fail as on a full disk, for the object's lifetime.
class FileSizeLimit {
public:
    // The limit holds for the whole process, so any other file written during the object's
    // lifetime is bound by it too. Keep its scope to the one save under test.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN); // the write fails with EFBIG instead of a signal
        rlimit limit = m_previous;
        // Only the soft limit is lowered. The hard limit stays, so the destructor may raise the
        // soft one again without special rights.
        limit.rlim_cur = bytes;
        // Fails when `bytes` is above the hard limit; tests ask `active` so that they don't pass
        // without any limit in force.
        m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        // The limit is lifted before the signal's handler returns, so no write can meet the low
        // limit while the signal could still end the process.
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    bool active() const { return m_active; }

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
    bool m_active = false;
};

TEST_F(ChatHistoryTest, ASaveThatFailsHalfWayKeepsThePreviousConversation)
{
    const QList<ChatMessage> earlier{question(QStringLiteral("Short question?")),
                                     answerCiting(QStringLiteral("Short answer [p. 2]."))};
    history().save(earlier, pdf());
    // The raw bytes are kept because a rewritten file could load as equal and still not be the
    // untouched one.
    const QByteArray before = contents(history().file(pdf()));
    ASSERT_FALSE(before.isEmpty());

    QList<ChatMessage> longer = earlier;
    // 200000 characters are far more than the 4096 bytes allowed below, so the write has to break
    // off part-way.
    longer.append(question(QString(200000, QLatin1Char('q'))));
    {
        // The inner block ends the limit before the checks and the last save.
        const FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.active());
        // The failure isn't reported to the caller: an exception here would fail the test.
        history().save(longer, pdf()); // runs out of room after 4 KiB
    }
    // This holds only if the new text stays out of the old file until all of it is written. The
    // file count below shows that the partial copy is removed as well.
    EXPECT_EQ(contents(history().file(pdf())), before);
    EXPECT_EQ(history().load(pdf()), earlier);
    EXPECT_EQ(QDir(history().directory()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    history().save(longer, pdf()); // with room again, the whole conversation is saved
    EXPECT_EQ(history().load(pdf()), longer);
}

} // namespace
