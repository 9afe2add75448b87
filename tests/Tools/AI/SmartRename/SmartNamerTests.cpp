/*
 * Checks how text found in an image or PDF becomes a file name. The tables and plain tests feed
 * strings straight to the static helpers of SmartNamer, which clean, style, pick a line and fit
 * the byte limit. The SmartRenameFiles tests then make real files in a sandbox folder and take the
 * whole path through SmartNamer::outputName, and through SmartRenameJob, which copies the file
 * under that name. Expected failures are compared by the exact sentence a ToolError shows the
 * user.
 */
#include "Tools/AI/SmartRename/SmartNamer.h"
#include "Tools/AI/SmartRename/SmartRenameJob.h"

#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Support/ImageFixtures.h"
#include "Support/MediaFixtures.h"
#include "Support/PdfFixtures.h"
#include "Support/TestSandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QPainter>

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct CleanCase {
    const char *phrase;
    const char *title;
    const char *kebab;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CleanCase.
void PrintTo(const CleanCase &c, std::ostream *os) { *os << c.kebab; }

class SanitizeAndStyleTest : public ::testing::TestWithParam<CleanCase> {};

TEST_P(SanitizeAndStyleTest, keepsOnlyWordsAndStylesThem)
{
    const QString clean = SmartNamer::sanitize(QString::fromUtf8(GetParam().phrase));
    EXPECT_EQ(SmartNamer::style(clean, SmartNameStyle::titleCase), QString::fromUtf8(GetParam().title));
    EXPECT_EQ(SmartNamer::style(clean, SmartNameStyle::kebab), QString::fromUtf8(GetParam().kebab));
}

// Marks turn into word breaks, so a?b|c<d>e gives five words, and so do the invisible zero-width
// space and soft hyphen. The second row has fourteen words and keeps ten. An underscore inside a
// word survives title case (Notes_of) but becomes a hyphen in kebab case, and a phrase of marks
// alone ends up empty rather than as stray hyphens.
INSTANTIATE_TEST_SUITE_P(
    Table, SanitizeAndStyleTest,
    ::testing::Values(CleanCase{"budget: 2024/draft **final**", "Budget 2024 Draft Final", "budget-2024-draft-final"},
                      CleanCase{"one two three four five six seven eight nine ten eleven twelve thirteen fourteen",
                                "One Two Three Four Five Six Seven Eight Nine Ten",
                                "one-two-three-four-five-six-seven-eight-nine-ten"},
                      CleanCase{"  -- notes_of the day.  ", "Notes_of The Day", "notes-of-the-day"},
                      CleanCase{"Zero\u200Bwidth\u00ADjoin", "Zero Width Join", "zero-width-join"},
                      CleanCase{"élan vital", "Élan Vital", "élan-vital"},
                      CleanCase{"a?b|c<d>e", "A B C D E", "a-b-c-d-e"}, CleanCase{"::--", "", ""}));

TEST(SmartNamer, cutsALongPhraseTo64CharactersAndTrims)
{
    // The first three words and two spaces take 20 + 1 + 14 + 1 + 28 = 64 characters, so the cut
    // falls right after the third word and the fourth is dropped whole.
    const QString phrase = QStringLiteral("Supercalifragilistic expialidocious antidisestablishmentarianism "
                                          "pneumonoultramicroscopic");
    const QString clean = SmartNamer::sanitize(phrase);
    EXPECT_EQ(clean, phrase.left(64).trimmed());
    EXPECT_EQ(SmartNamer::sanitize(QString(70, QLatin1Char('x')) + QStringLiteral(" end")).size(), 64);
}

struct LineCase {
    const char *text;
    bool usable;
};

void PrintTo(const LineCase &c, std::ostream *os) { *os << c.text; }

class UsableLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(UsableLineTest, needsTwoToEightyCharactersWithALetter)
{
    EXPECT_EQ(SmartNamer::isUsable(QString::fromUtf8(GetParam().text)), GetParam().usable) << GetParam().text;
}

// A is one character short and 12-34/56 has no letter. The two Japanese characters count as
// letters, so the letter test is not limited to ASCII.
INSTANTIATE_TEST_SUITE_P(Table, UsableLineTest,
                         ::testing::Values(LineCase{"A", false}, LineCase{"\tAb ", true}, LineCase{"12-34/56", false},
                                           LineCase{"日本", true}, LineCase{"", false}));

TEST(SmartNamer, choosesTheFirstMeaningfulAndTheTallestLine)
{
    // The date has no letter and the next line is empty, so both are passed over. The winning line
    // comes back without its outer spaces, and U+2028 ends it just as a newline would.
    EXPECT_EQ(SmartNamer::firstMeaningfulLine(QStringLiteral("2024-07-01\r\n\n  Annual Report \u2028Body")),
              QStringLiteral("Annual Report"));
    // 81 letters are one too many and 1 is too short, so no line is left and the result is
    // nullopt, not an empty string.
    EXPECT_EQ(SmartNamer::firstMeaningfulLine(QString(81, QLatin1Char('a')) + QStringLiteral("\n1")), std::nullopt);
    // The last value of each rectangle is the height that decides. The mark at 0.9 is the tallest
    // but has no letter, and the two signs tie at 0.2, where the earlier entry in the list wins
    // although the other has the smaller y.
    const QList<TextLine> lines{{QStringLiteral("caption text"), QRectF(0, 0, 1, 0.05)},
                                {QStringLiteral("MAIN STREET"), QRectF(0, 0.5, 1, 0.2)},
                                {QStringLiteral("OTHER SIGN"), QRectF(0, 0.1, 1, 0.2)},
                                {QStringLiteral("!"), QRectF(0, 0.1, 1, 0.9)}};
    EXPECT_EQ(SmartNamer::prominentLine(lines), QStringLiteral("MAIN STREET"));
    EXPECT_EQ(SmartNamer::prominentLine({}), std::nullopt);
}

class SmartRenameFiles : public TestSandbox {
protected:
    // Takes the size from disk, so the file has to be written before its item is made; a missing
    // file would give size 0.
    static FileItem item(const QString &file, FileKind kind)
    {
        return FileItem(QUuid::createUuid(), QUrl::fromLocalFile(file), kind, QFileInfo(file).size());
    }
    // Folds both outcomes into one string, the name or the prefixed error sentence, so one table
    // can hold successes and failures. An exception of another type passes through.
    static QString sentenceOf(const FileItem &file, const SmartRenameOptions &options = {})
    {
        try {
            return SmartNamer::outputName(file, options);
        } catch (const ToolError &error) {
            return QStringLiteral("error: ") + error.userMessage();
        }
    }
    /// A photo of a big title over a small caption.
    QString titlePhoto(const QString &name)
    {
        QImage image(1200, 500, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(90);
        painter.setFont(font);
        painter.drawText(QRect(0, 60, 1200, 160), Qt::AlignCenter, QStringLiteral("Harbour Festival"));
        font.setPixelSize(30);
        painter.setFont(font);
        painter.drawText(QRect(0, 330, 1200, 60), Qt::AlignCenter, QStringLiteral("tickets at the gate"));
        painter.end();
        const QString file = path(name);
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(ImageFixtures::writeImage(image, file, "png"));
        return file;
    }
};

TEST_F(SmartRenameFiles, namesEachKindOfFileOrSaysWhyNot)
{
    const QString photo = titlePhoto(QStringLiteral("IMG_0001.png"));
    const QString pdf = path(QStringLiteral("scan.pdf"));
    // The first text has no letter, so the name has to come from the second.
    ASSERT_TRUE(PdfFixtures::writeDocument(pdf, PdfFixtures::textPages({QStringLiteral("12-34"),
                                                                       QStringLiteral("Quarterly Report")})));
    const QString locked = path(QStringLiteral("locked.pdf"));
    ASSERT_TRUE(PdfFixtures::encrypt(pdf, locked, QStringLiteral("secret"), QStringLiteral("owner")));
    QImage blank(300, 200, QImage::Format_RGB32);
    blank.fill(QColor(90, 140, 200));
    const QString textless = path(QStringLiteral("sky.jpg"));
    ASSERT_TRUE(ImageFixtures::writeImage(blank, textless, "jpg"));
    const QString noTextPdf = path(QStringLiteral("blank.pdf"));
    ASSERT_TRUE(PdfFixtures::writePdf(noTextPdf, 1));
    const QString onlyMarks = path(QStringLiteral("marks.pdf"));
    // The line as a whole is usable, since it has letters and is under 80 characters; it fails
    // later, when the ten-word limit drops Title as the eleventh word.
    ASSERT_TRUE(PdfFixtures::writeDocument(onlyMarks, PdfFixtures::textPages({QStringLiteral("_ _ _ _ _ _ _ _ _ _ Title")})));
    const QString noName = path(QStringLiteral("noext"));
    ASSERT_TRUE(QFile::copy(photo, noName));

    struct Row {
        FileItem file;
        SmartRenameOptions options;
        QString expected;
    };
    const QList<Row> rows{
        {item(photo, FileKind::image), {}, QStringLiteral("Harbour Festival.png")},
        {item(photo, FileKind::image), {SmartNameStyle::kebab, false}, QStringLiteral("harbour-festival.png")},
        {item(noName, FileKind::image), {}, QStringLiteral("Harbour Festival")},
        {item(pdf, FileKind::pdf), {}, QStringLiteral("Quarterly Report.pdf")},
        {item(locked, FileKind::pdf), {},
         QStringLiteral("error: This PDF is password-protected. Open it with its password, then try again.")},
        {item(MediaFixtures::h264WithAudio(), FileKind::video), {},
         QStringLiteral("error: Smart Rename works on images and PDFs.")},
        {item(textless, FileKind::image), {},
         QStringLiteral("error: Pellovane couldn't find anything to name this photo by.")},
        {item(writeFile(QStringLiteral("bad.png"), "no picture"), FileKind::image), {},
         QStringLiteral("error: Pellovane couldn't read this image.")},
        {item(writeFile(QStringLiteral("bad.pdf"), "no pdf"), FileKind::pdf), {},
         QStringLiteral("error: Pellovane couldn't read this PDF.")},
        {item(noTextPdf, FileKind::pdf), {}, QStringLiteral("error: Pellovane couldn't find text to name this PDF by.")},
        // Ten words of marks come first, so nothing is left once they are trimmed.
        {item(onlyMarks, FileKind::pdf), {}, QStringLiteral("error: Pellovane couldn't find a good name for this file.")},
    };
    for (const Row &row : rows)
        EXPECT_EQ(sentenceOf(row.file, row.options), row.expected) << row.file.displayName().toStdString();
}

TEST_F(SmartRenameFiles, putsTheModificationDateFirstAndCopiesUnderTheNewName)
{
    const QString photo = titlePhoto(QStringLiteral("IMG_0002.png"));
    QFile file(photo);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // setFileTime needs an open file, hence the open above. Noon leaves hours on either side, so a
    // modest time-zone shift would not change the day.
    ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2023, 4, 5), QTime(12, 0)), QFileDevice::FileModificationTime));
    file.close();
    // The date keeps its own hyphens in both styles; what differs is the joint to the words, a
    // space here and a hyphen in kebab case.
    EXPECT_EQ(sentenceOf(item(photo, FileKind::image), {SmartNameStyle::titleCase, true}),
              QStringLiteral("2023-04-05 Harbour Festival.png"));
    EXPECT_EQ(sentenceOf(item(photo, FileKind::image), {SmartNameStyle::kebab, true}),
              QStringLiteral("2023-04-05-harbour-festival.png"));

    const QString staging = path(QStringLiteral("stage"));
    QDir().mkpath(staging);
    QList<double> fractions;
    const JobOutput output = SmartRenameJob(item(photo, FileKind::image), {})
                                 .run(QUrl::fromLocalFile(staging), [&](double f) { fractions << f; },
                                      CancelToken::none());
    EXPECT_EQ(output.url.toLocalFile(), QDir(staging).filePath(QStringLiteral("Harbour Festival.png")));
    // Equal digests show that the picture is copied byte for byte and not encoded again.
    EXPECT_EQ(PdfFixtures::digestOf(output.url.toLocalFile()), PdfFixtures::digestOf(photo));
    EXPECT_EQ(fractions, (QList<double>{0.1, 1.0}));
    EXPECT_TRUE(QFileInfo::exists(photo));
    try {
        SmartRenameJob(item(photo, FileKind::image), {})
            .run(QUrl::fromLocalFile(path(QStringLiteral("missing"))), [](double) {}, CancelToken::none());
        ADD_FAILURE() << "copying into a missing folder succeeded";
    } catch (const ToolError &error) {
        EXPECT_EQ(error.userMessage(), QStringLiteral("Pellovane couldn't write the renamed copy."));
    }
}

TEST(SmartNamer, aNameNeverPassesTheFileSystemsByteLimit)
{
    // A dated name of 64 four-byte characters passes 255 bytes of UTF-8: it is cut on a whole character.
    QString emoji;
    // Each character is one surrogate pair: two QString units, but four bytes in UTF-8.
    for (int i = 0; i < 64; ++i)
        emoji += QString::fromUcs4(U"\U0001F600", 1);
    const QString name = SmartNamer::fileName(QStringLiteral("2023-04-05 ") + emoji, QStringLiteral("jpeg"));
    EXPECT_LE(name.toUtf8().size(), SmartNamer::maxNameBytes);
    // The date with its space takes 11 bytes and .jpeg takes 5, which leaves 239 of 255. That
    // holds 59 whole characters (236 bytes, 252 in total); a sixtieth would make 256. In QString
    // units 59 characters are 2 * 59.
    EXPECT_EQ(name, QStringLiteral("2023-04-05 ") + emoji.left(2 * 59) + QStringLiteral(".jpeg"));
    EXPECT_EQ(SmartNamer::fileName(QStringLiteral("Short"), QString()), QStringLiteral("Short"));
}

} // namespace
