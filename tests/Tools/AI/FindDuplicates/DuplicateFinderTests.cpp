/*
 * Checks how copies are recognised, grouped and staged, from pure index arithmetic up to real
 * files. Clustering and the choice of the file to keep run on made-up items, while the rest writes
 * pictures, PDFs and text into a sandbox. Fingerprints are tested alone first, with their
 * distances measured against the threshold, and then the same kinds of file go through the
 * complete analysis at both sensitivities. The last test runs the copy job into a staging folder.
 */
#include "Tools/AI/FindDuplicates/CopyFileJob.h"
#include "Tools/AI/FindDuplicates/DuplicateFinder.h"

#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Vision/PerceptualHash.h"
#include "Support/ImageFixtures.h"
#include "Support/PdfFixtures.h"
#include "Support/TestSandbox.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSet>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// One row of the clustering table. Each edge has its smaller index first, because the test looks
// up the pair exactly as it was asked and does not try it reversed.
struct ClusterCase {
    const char *name;
    int count;
    QList<QPair<int, int>> edges;
    QList<QList<int>> components;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of its
// type; a failing row then shows its name instead of raw bytes.
void PrintTo(const ClusterCase &c, std::ostream *os) { *os << c.name; }

class ClusterTest : public ::testing::TestWithParam<ClusterCase> {};

TEST_P(ClusterTest, joinsTransitivelyInOrderOfEarliestMember)
{
    const ClusterCase &c = GetParam();
    QList<QPair<int, int>> asked;
    // Stands in for the file comparison and records each question, so that the number of calls can
    // be checked as well as the result.
    const auto similar = [&](int a, int b) {
        asked << qMakePair(a, b);
        return c.edges.contains(qMakePair(a, b));
    };
    EXPECT_EQ(DuplicateFinder::cluster(c.count, similar), c.components) << c.name;
    // Four items make 4 * 3 / 2 = 6 questions, none or one item makes 0. In the chain row all 3
    // pairs are asked, though 0-1 and 1-2 already join everything.
    EXPECT_EQ(asked.size(), c.count * (c.count - 1) / 2) << "every unordered pair is asked once";
}

// The chain joins 0 and 2 without an edge of their own. In the last row {0, 2} comes before {1},
// since components are ordered by their smallest index and not by the order in which they close.
INSTANTIATE_TEST_SUITE_P(
    Table, ClusterTest,
    ::testing::Values(ClusterCase{"empty", 0, {}, {}}, ClusterCase{"one", 1, {}, {{0}}},
                      ClusterCase{"A~D, B~C", 4, {{0, 3}, {1, 2}}, {{0, 3}, {1, 2}}},
                      ClusterCase{"chain", 3, {{0, 1}, {1, 2}}, {{0, 1, 2}}},
                      ClusterCase{"lone middle", 3, {{0, 2}}, {{0, 2}, {1}}}));

TEST(DuplicateFinder, keepsTheLargestFileAndTheEarliestOnATie)
{
    // Nothing is written at /x: the size is handed in, and a fresh id tells the items apart
    // although they share one URL.
    const auto file = [](qint64 size) {
        return FileItem(QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/x")), FileKind::image, size);
    };
    // The smallest file comes first and the two largest tie, so neither "take the first" nor "take
    // the last of the largest" gives index 1.
    const QList<FileItem> group{file(2'000'000), file(3'500'000), file(3'500'000)};
    EXPECT_EQ(DuplicateFinder::largestFile(group), group[1].id);
    // The duplicates are the group without its keeper, still in group order.
    const DuplicateFinder::Group g{QUuid::createUuid(), {group[0].id, group[1].id, group[2].id}, group[1].id};
    EXPECT_EQ(g.duplicateIDs(), (QList<QUuid>{group[0].id, group[2].id}));
}

/// A picture with large distinct shapes, so that its print is stable and unlike the other one's.
QImage drawing(bool second)
{
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    if (second) {
        painter.setBrush(QColor(20, 20, 160));
        painter.drawRect(0, 0, 400, 120);
        painter.setBrush(QColor(200, 180, 0));
        painter.drawEllipse(QPoint(300, 220), 80, 60);
    } else {
        painter.setBrush(QColor(160, 20, 20));
        painter.drawEllipse(QPoint(110, 150), 90, 120);
        painter.setBrush(QColor(20, 120, 20));
        painter.drawRect(240, 40, 120, 220);
    }
    return image;
}

// The helpers return values, so they check with EXPECT; GoogleTest's ASSERT macros compile only in
// functions returning void.
class DuplicateFinderFiles : public TestSandbox {
protected:
    QString picture(const QString &name, bool second = false)
    {
        const QString file = path(name);
        EXPECT_TRUE(ImageFixtures::writeImage(drawing(second), file, "png"));
        return file;
    }
    // 200 x 150 keeps the 4:3 shape of the 400 x 300 drawing, so ignoring the aspect ratio
    // distorts nothing.
    QString resizedCopy(const QString &name)
    {
        const QString file = path(name);
        EXPECT_TRUE(ImageFixtures::writeImage(drawing(false).scaled(200, 150, Qt::IgnoreAspectRatio,
                                                                    Qt::SmoothTransformation),
                                              file, "jpg", 80));
        return file;
    }
    // QFile::copy refuses to overwrite, so the name must be new to the sandbox.
    QString byteCopy(const QString &of, const QString &name)
    {
        const QString file = path(name);
        EXPECT_TRUE(QFile::copy(of, file));
        return file;
    }
    // The size is read from disk at this moment: a file removed later keeps its old size in the
    // item, and one that never existed gets 0.
    static FileItem item(const QString &file, FileKind kind = FileKind::image)
    {
        return FileItem(QUuid::createUuid(), QUrl::fromLocalFile(file), kind, QFileInfo(file).size());
    }
};

// The threshold of "looks the same" stands on these distances: a byte copy 0, a half-size copy re-saved as
// a JPEG at quality 80 well below it, a different picture well above it.
TEST_F(DuplicateFinderFiles, printDistancesCalibrateTheLooksTheSameThreshold)
{
    // Two things can be absent, the fingerprint and the picture print inside it. Either one fails
    // the test and yields an empty array, so no empty optional is dereferenced.
    const auto printOf = [](const QString &file) {
        const std::optional<DuplicateFinder::Fingerprint> f = DuplicateFinder::fingerprint(QUrl::fromLocalFile(file));
        EXPECT_TRUE(f && f->print) << file.toStdString();
        return f && f->print ? *f->print : QByteArray();
    };
    const QString original = picture(QStringLiteral("a.png"));
    const QByteArray a = printOf(original);
    const double threshold = DuplicateSensitivities::distanceThreshold(DuplicateSensitivity::similar);
    struct Row {
        const char *what;
        QString file;
        double low;
        double high;
    };
    // The bounds leave a margin on both sides of the threshold. Were it 0.2, the resized copy
    // could be at most 0.1 away and the other picture at least 0.3; the byte copy must be exactly
    // 0.
    const QList<Row> rows{{"byte copy", byteCopy(original, QStringLiteral("copy.png")), 0, 0},
                          {"half size at q80", resizedCopy(QStringLiteral("small.jpg")), 0, threshold / 2},
                          {"different picture", picture(QStringLiteral("b.png"), true), threshold * 1.5, 1}};
    for (const Row &row : rows) {
        const std::optional<double> d = PerceptualHash::distance(a, printOf(row.file));
        ASSERT_TRUE(d) << row.what;
        EXPECT_GE(*d, row.low) << row.what;
        EXPECT_LE(*d, row.high) << row.what;
    }
}

TEST_F(DuplicateFinderFiles, hashesTheWholeFileAsLowerCaseHex)
{
    // The length, 3,145,745 bytes, is odd, so reading in pieces of any even size ends on a short
    // piece, which must be hashed too.
    const QByteArray bytes(3 * 1024 * 1024 + 17, 'x'); // more than one read piece
    const QString file = writeFile(QStringLiteral("big.bin"), bytes);
    const auto print = DuplicateFinder::fingerprint(QUrl::fromLocalFile(file));
    ASSERT_TRUE(print);
    EXPECT_EQ(print->hash, QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
    // A file that is no picture still has a hash but no print, whereas a missing file has no
    // fingerprint at all.
    EXPECT_FALSE(print->print);
    EXPECT_FALSE(DuplicateFinder::fingerprint(QUrl::fromLocalFile(path(QStringLiteral("gone.bin")))));
}

struct GroupingCase {
    const char *name;
    DuplicateSensitivity sensitivity;
};

void PrintTo(const GroupingCase &c, std::ostream *os) { *os << c.name; }

// The fixture already brings GoogleTest's Test base, so the parameter comes through
// WithParamInterface; TestWithParam would add a second one.
class DuplicateTableTest : public DuplicateFinderFiles, public ::testing::WithParamInterface<GroupingCase> {};

// Inputs: original, byte copy, resized copy, a different picture, two identical PDFs, a vanished file and
// its twin. Expected groups by sensitivity.
TEST_P(DuplicateTableTest, groupsCopiesAndLeavesTheRestUnique)
{
    const QString original = picture(QStringLiteral("a.png"));
    const QString pdf = path(QStringLiteral("one.pdf"));
    ASSERT_TRUE(PdfFixtures::writeDocument(pdf, PdfFixtures::textPages({QStringLiteral("Hello")})));
    const QString vanishing = writeFile(QStringLiteral("twin1.txt"), "same words");
    // The checks below refer to these files by index, so a new one belongs at the end or the
    // indices must follow.
    QList<FileItem> files{item(original),
                          item(byteCopy(original, QStringLiteral("copy.png"))),
                          item(resizedCopy(QStringLiteral("small.jpg"))),
                          item(picture(QStringLiteral("b.png"), true)),
                          item(pdf, FileKind::pdf),
                          item(byteCopy(pdf, QStringLiteral("two.pdf")), FileKind::pdf),
                          item(vanishing, FileKind::document),
                          item(writeFile(QStringLiteral("twin2.txt"), "same words"), FileKind::document)};
    // Removed only after its item was made, so the analysis gets an entry whose file is gone.
    ASSERT_TRUE(QFile::remove(vanishing));
    QList<double> fractions;
    const DuplicateFinder::Result result = DuplicateFinder::analyze(
        files, GetParam().sensitivity, {}, [&](double f) { fractions << f; }, [] { return false; });

    // Eight files give steps of 1/8, which binary fractions hold exactly, so comparing with ==
    // works. The vanished file counts as a step too.
    EXPECT_EQ(fractions, (QList<double>{0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875, 1.0}));
    ASSERT_EQ(result.groups.size(), 2) << GetParam().name;
    // The re-saved JPEG has other bytes and thus another hash, so it joins the pictures only when
    // looks are compared.
    const QList<QUuid> pictures = GetParam().sensitivity == DuplicateSensitivity::similar
                                      ? QList<QUuid>{files[0].id, files[1].id, files[2].id}
                                      : QList<QUuid>{files[0].id, files[1].id};
    EXPECT_EQ(result.groups[0].fileIDs, pictures);
    EXPECT_EQ(result.groups[1].fileIDs, (QList<QUuid>{files[4].id, files[5].id}));
    // Both PDFs have the same size, so the earlier one is kept.
    EXPECT_EQ(result.groups[1].keeperID, files[4].id);
    // The vanished file cannot be matched, which leaves its twin without a partner; both are
    // reported as unique.
    QList<QUuid> unique{files[3].id, files[6].id, files[7].id};
    // Unique files keep their input order, so index 2 goes in front of 3.
    if (GetParam().sensitivity == DuplicateSensitivity::exact)
        unique.prepend(files[2].id);
    EXPECT_EQ(result.uniqueIDs, unique);
}

INSTANTIATE_TEST_SUITE_P(Sensitivities, DuplicateTableTest,
                         ::testing::Values(GroupingCase{"looks the same", DuplicateSensitivity::similar},
                                           GroupingCase{"exact", DuplicateSensitivity::exact}));

TEST_F(DuplicateFinderFiles, nothingOrACancelOnTheFirstFileReportsNoProgress)
{
    // Shared by both runs and not reset between them, so the final check covers the empty list and
    // the cancelled run alike.
    bool reported = false;
    const DuplicateFinder::Result empty =
        DuplicateFinder::analyze({}, DuplicateSensitivity::similar, {}, [&](double) { reported = true; }, [] { return false; });
    EXPECT_TRUE(empty.groups.isEmpty() && empty.uniqueIDs.isEmpty());
    const QList<FileItem> one{item(picture(QStringLiteral("a.png")))};
    // The cancel question answers yes from the start, so the exception has to come before the
    // first progress report.
    EXPECT_THROW(DuplicateFinder::analyze(one, DuplicateSensitivity::similar, {}, [&](double) { reported = true; },
                                          [] { return true; }),
                 Cancelled);
    EXPECT_FALSE(reported);
}

TEST_F(DuplicateFinderFiles, copyJobWritesTheFileUnderItsOwnName)
{
    // The name has two dots, so cutting it at either one would show in the output path.
    const QString source = writeFile(QStringLiteral("in/report.final.txt"), "contents");
    const QString staging = path(QStringLiteral("stage"));
    QDir().mkpath(staging);
    double last = 0;
    const JobOutput output = CopyFileJob(item(source, FileKind::document))
                                 .run(QUrl::fromLocalFile(staging), [&](double f) { last = f; }, CancelToken::none());
    EXPECT_EQ(output.url.toLocalFile(), QDir(staging).filePath(QStringLiteral("report.final.txt")));
    EXPECT_EQ(output.byteSize, 8);
    EXPECT_DOUBLE_EQ(last, 1.0);
    // A try block instead of EXPECT_THROW, because the message is checked too; ADD_FAILURE covers
    // the case where nothing is thrown.
    try {
        CopyFileJob(item(path(QStringLiteral("gone.txt")), FileKind::document))
            .run(QUrl::fromLocalFile(staging), [](double) {}, CancelToken::none());
        ADD_FAILURE() << "copying a missing file succeeded";
    } catch (const ToolError &error) {
        EXPECT_EQ(error.userMessage(), QStringLiteral("Pellovane couldn't copy this file."));
    }
}

} // namespace
