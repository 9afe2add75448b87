/*
 * Checks how the list of recent files is stored, extended and described. RecentFiles::save() and
 * load() pass it through one Settings value as JSON bytes, adding() merges new entries into an old
 * list without touching settings, and RecentFile::summary() turns one entry into a line of text.
 * Entries come from a builder with a fixed size and date, so a test varies just the paths and the
 * tool.
 */
#include "App/RecentFiles.h"
#include "App/Settings.h"

#include "Support/TestSandbox.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

namespace {

// The 891 ms in the date make the round trip fail if the stored form keeps whole seconds only. The
// source name is taken from the source path, so the two agree.
RecentFile entry(const QString &outputPath, const QString &toolId = QStringLiteral("video.compress"),
                 const QString &sourcePath = QStringLiteral("/home/u/in.mov"))
{
    return RecentFile{QUrl::fromLocalFile(sourcePath).fileName(),
                      QUrl::fromLocalFile(sourcePath),
                      QUrl::fromLocalFile(outputPath),
                      toolId,
                      1234567,
                      QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 891), Qt::UTC)};
}

// Gives /out/old-0.mp4, /out/old-1.mp4 and so on for the stem "old", so the index shows which
// entries survived.
QList<RecentFile> numbered(int count, const QString &stem)
{
    QList<RecentFile> list;
    for (int i = 0; i < count; ++i)
        list.append(entry(QStringLiteral("/out/%1-%2.mp4").arg(stem).arg(i)));
    return list;
}

QStringList outputNames(const QList<RecentFile> &list)
{
    QStringList names;
    for (const RecentFile &file : list)
        names.append(file.output.fileName());
    return names;
}

class RecentFilesTest : public TestSandbox {
protected:
    // Initialised while the fixture is constructed, before SetUp(), so path() has to work by then.
    Settings settings{path(QStringLiteral("settings.ini"))};

    // Writes compact bytes as save() does but takes raw JSON, so a test can store entries that a
    // RecentFile could not express.
    void store(const QJsonArray &array)
    {
        settings.setValue(Settings::recentFilesKey(), QJsonDocument(array).toJson(QJsonDocument::Compact));
    }
};

TEST_F(RecentFilesTest, SavedListReadsBackEqualWithNamesKeptExactly)
{
    // The names hold characters that URLs or JSON treat specially: #, ?, %, a line feed and
    // non-ASCII letters. Cut at the #, "a#b?.mp4" would come back as "a".
    const QList<RecentFile> list{
        entry(QStringLiteral("/out/a#b?.mp4"), QStringLiteral("video.compress"), QStringLiteral("/in/a#b?.mov")),
        entry(QStringLiteral("/out/100%.png"), QStringLiteral("image.convert"), QStringLiteral("/in/100%.heic")),
        entry(QStringLiteral("/out/line\nfeed.pdf"), QStringLiteral("pdf.ocr"), QStringLiteral("/in/ünï.pdf")),
    };
    RecentFiles::save(list, settings);
    const QList<RecentFile> loaded = RecentFiles::load(settings);
    EXPECT_EQ(loaded, list);
    EXPECT_EQ(loaded.at(2).id(), QStringLiteral("/out/line\nfeed.pdf"));
    EXPECT_EQ(loaded.at(2).sourceName, QStringLiteral("ünï.pdf"));

    // The stored form: compact JSON bytes, URLs as encoded text, dates as seconds since 2001.
    const QByteArray bytes = settings.value(Settings::recentFilesKey()).toByteArray();
    EXPECT_FALSE(bytes.contains('\n'));
    const QJsonObject first = QJsonDocument::fromJson(bytes).array().at(0).toObject();
    // Left bare, # and ? would start a fragment and a query when the text is parsed, hence %23 and
    // %3F.
    EXPECT_EQ(first.value("output").toString(), QStringLiteral("file:///out/a%23b%3F.mp4"));
    EXPECT_DOUBLE_EQ(first.value("date").toDouble(),
                     QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC)
                             .msecsTo(list.first().date) / 1000.0);
    EXPECT_EQ(first.value("outputBytes").toInteger(), 1234567);
}

TEST_F(RecentFilesTest, AnyUnreadablePartMakesTheWholeValueEmpty)
{
    // A valid entry in its stored form. Each case changes one member of a copy, so a refusal can
    // be traced to that member.
    const QJsonObject good = QJsonDocument::fromJson(RecentFiles::encode({entry("/out/x.mp4")})).array().at(0).toObject();
    struct Case {
        const char *name;
        std::function<void(QJsonObject &)> spoil;
    };
    const QList<Case> cases{
        {"no date", [](QJsonObject &o) { o.remove("date"); }},
        {"date as text", [](QJsonObject &o) { o.insert("date", "yesterday"); }},
        {"size with a fraction", [](QJsonObject &o) { o.insert("outputBytes", 1.5); }},
        {"web address", [](QJsonObject &o) { o.insert("output", "https://example.com/x.mp4"); }},
        {"not a URL", [](QJsonObject &o) { o.insert("source", "file:///a b%zz"); }},
        {"tool as number", [](QJsonObject &o) { o.insert("toolID", 3); }},
    };
    for (const Case &c : cases) {
        QJsonObject spoiled = good;
        c.spoil(spoiled);
        // The good entry comes first, so load() must give up the whole list rather than return
        // what it had read so far.
        store(QJsonArray{good, spoiled});
        EXPECT_TRUE(RecentFiles::load(settings).isEmpty()) << c.name;
    }

    // Extra members and any member order are fine; a value that is not bytes or not an array is not.
    QJsonObject extra = good;
    extra.insert("later", true);
    store(QJsonArray{extra});
    EXPECT_EQ(RecentFiles::load(settings).size(), 1);
    settings.setValue(Settings::recentFilesKey(), QByteArray("{}"));
    EXPECT_TRUE(RecentFiles::load(settings).isEmpty());
    settings.setValue(Settings::recentFilesKey(), QStringLiteral("[]"));
    EXPECT_TRUE(RecentFiles::load(settings).isEmpty());
}

TEST_F(RecentFilesTest, LoadKeepsALongStoredListWhileAddingCutsItToTwelve)
{
    const QList<RecentFile> twenty = numbered(20, QStringLiteral("old"));
    store(QJsonDocument::fromJson(RecentFiles::encode(twenty)).array());
    EXPECT_EQ(RecentFiles::load(settings).size(), 20);
    // 1 new and 20 old entries make 21, cut to 12.
    EXPECT_EQ(RecentFiles::adding(numbered(1, QStringLiteral("new")), twenty).size(), 12);
}

TEST_F(RecentFilesTest, AddingPutsNewEntriesFirstAndDropsOlderOnesWithTheSameOutput)
{
    const QList<RecentFile> existing = numbered(12, QStringLiteral("old"));
    QList<RecentFile> additions = numbered(2, QStringLiteral("new"));
    additions.append(entry(QStringLiteral("/out/old-4.mp4"), QStringLiteral("video.trim")));
    const QList<RecentFile> combined = RecentFiles::adding(additions, existing);
    // old-4 is among the additions, so the existing one is dropped: 3 + 11 = 14 entries, and the
    // cut to 12 removes old-10 and old-11.
    EXPECT_EQ(outputNames(combined),
              (QStringList{"new-0.mp4", "new-1.mp4", "old-4.mp4", "old-0.mp4", "old-1.mp4", "old-2.mp4",
                           "old-3.mp4", "old-5.mp4", "old-6.mp4", "old-7.mp4", "old-8.mp4", "old-9.mp4"}));
    // The old-4 that survives is the added entry, not the stored one.
    EXPECT_EQ(combined.at(2).toolID, QStringLiteral("video.trim"));

    // New entries are not compared with one another.
    const QList<RecentFile> twins{entry("/out/same.mp4"), entry("/out/same.mp4")};
    EXPECT_EQ(RecentFiles::adding(twins, {}).size(), 2);
}

TEST(RecentFileSummary, VerbPerToolAndSizeForTheCompressTools)
{
    struct Case {
        QString toolId;
        QString output;
        QString summary;
    };
    // The 1234567 bytes from entry() show as 1.2 MB. For the convert tools the output's extension
    // names the format, with jpeg and JPG both giving JPG, and a missing one leaves the bare verb.
    // video.mute falls back to the tool's own name, while an id that is unknown, or differs in
    // case as Video.Trim does, gets the general wording.
    const QList<Case> cases{
        {"video.compress", "/o/a.mp4", QStringLiteral("Compressed \u00B7 1.2 MB")},
        {"pdf.compress", "/o/a.pdf", QStringLiteral("Compressed \u00B7 1.2 MB")},
        {"image.convert", "/o/a.jpeg", "Converted to JPG"},
        {"image.convert", "/o/a.JPG", "Converted to JPG"},
        {"audio.convert", "/o/a.png", "Converted to PNG"},
        {"video.convert", "/o/noext", "Converted"},
        {"video.trim", "/o/a.mp4", "Trimmed"},
        {"audio.trim", "/o/a.m4a", "Trimmed"},
        {"video.gif", "/o/a.gif", "Made a GIF"},
        {"video.subtitles", "/o/a.mp4", "Subtitled"},
        {"pdf.ocr", "/o/a.pdf", "Made searchable"},
        {"pdf.pages", "/o/a.pdf", "Pages edited"},
        {"pdf.password", "/o/a.pdf", "Password changed"},
        {"video.mute", "/o/a.mp4", "Done with Mute"},
        {"Video.Trim", "/o/a.mp4", "Done with Pellovane"},
        {"no.such.tool", "/o/a.mp4", "Done with Pellovane"},
    };
    for (const Case &c : cases) {
        RecentFile file = entry(c.output, c.toolId);
        EXPECT_EQ(file.summary(), c.summary) << c.toolId.toStdString() << " " << c.output.toStdString();
    }
}

} // namespace
