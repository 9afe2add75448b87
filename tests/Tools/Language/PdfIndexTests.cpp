/*
 * Checks how PDF text is cut into chunks, indexed with page numbers and ranked against a question.
 * The chunk test feeds strings straight to the static splitter, while the fixture's tests write
 * small PDFs into the sandbox and build an index from them. Building the index is what reads the
 * PDF, so a refusal shows up as a ToolError from the constructor, which errorOf turns into a
 * comparable string.
 */
#include "Tools/Language/PdfIndex.h"

#include "Engine/ToolError.h"
#include "Support/PdfFixtures.h"
#include "Support/TestSandbox.h"

#include <gtest/gtest.h>

namespace {

QString repeated(const QString &sentence, int times)
{
    QStringList parts;
    for (int i = 0; i < times; ++i)
        parts.append(sentence);
    return parts.join(QLatin1Char(' '));
}

TEST(PdfIndexChunk, CollapsesLineEndsAndBlankLines)
{
    EXPECT_EQ(PdfIndex::chunk(QStringLiteral("Title\r\n\r  First line\nSecond line  \r\n\t\n"), 500),
              QStringList{QStringLiteral("Title First line Second line")});
    EXPECT_TRUE(PdfIndex::chunk(QStringLiteral(" \t\r\n \n"), 500).isEmpty());

    // 499 letters and a full stop make exactly 500 characters, so the limit itself still fits in
    // one chunk.
    const QString exact = QString(499, QLatin1Char('a')) + QLatin1Char('.');
    EXPECT_EQ(PdfIndex::chunk(exact, 500), QStringList{exact});

    // 40 sentences of 31 characters: packed greedily, 15 to a chunk (15 × 31 + 14 spaces = 479; 16 would be 511).
    const QString sentence = QStringLiteral("The quick brown fox jumps high.");
    ASSERT_EQ(sentence.size(), 31);
    const QStringList pieces = PdfIndex::chunk(repeated(sentence, 40), 500);
    ASSERT_EQ(pieces.size(), 3);
    EXPECT_EQ(pieces[0], repeated(sentence, 15));
    for (const QString &piece : pieces)
        EXPECT_LE(piece.size(), 500);
    // Chunks of 15, 15 and 10 sentences joined by single spaces must rebuild the input, so no
    // sentence is lost, repeated or cut at a boundary.
    EXPECT_EQ(pieces.join(QLatin1Char(' ')), repeated(sentence, 40));
}

class PdfIndexFile : public TestSandbox {
protected:
    // The blank middle page makes page numbers differ from chunk positions. The write is checked
    // with EXPECT because ASSERT cannot be used in a function that returns a value.
    QString threePages()
    {
        const QString file = path(QStringLiteral("three.pdf"));
        PdfFixtures::Document document({
            PdfFixtures::Page(QStringLiteral("Invoice taxes tax due by March"), QSizeF(500, 100)),
            PdfFixtures::Page(QString(), QSizeF(500, 100)),
            PdfFixtures::Page(QStringLiteral("Shipping address and invoice number"), QSizeF(500, 100)),
        });
        EXPECT_TRUE(PdfFixtures::writeDocument(file, document));
        return file;
    }

    static QString errorOf(const QString &file)
    {
        try {
            PdfIndex index(file);
        } catch (const ToolError &error) {
            return error.userMessage();
        }
        return QStringLiteral("(no error)");
    }
};

TEST_F(PdfIndexFile, IndexesPagesInOrderSkippingBlankOnes)
{
    const PdfIndex index(threePages());
    EXPECT_EQ(index.pageCount(), 3);
    // The second chunk carries page 3, not 2: pages count from 1 and the blank one keeps its
    // number.
    EXPECT_EQ(index.chunks(), (QList<DocChunk>{{QStringLiteral("Invoice taxes tax due by March"), 1},
                                               {QStringLiteral("Shipping address and invoice number"), 3}}));
}

TEST_F(PdfIndexFile, RetrievesByDistinctSharedWords)
{
    const PdfIndex index(threePages());
    const RetrievedChunk first{QStringLiteral("Invoice taxes tax due by March"), 1, 0};
    const RetrievedChunk third{QStringLiteral("Shipping address and invoice number"), 3, 0};
    const auto scored = [](RetrievedChunk chunk, double score) {
        chunk.score = score;
        return chunk;
    };
    // The score counts distinct question words found in the chunk, ignoring case. "tax, tax, TAX"
    // is one word and scores 1; "invoice NUMBER for shipping" shares three words with page 3 and
    // one with page 1. Equal scores stay in page order, chunks scoring 0 are left out, and k cuts
    // the list after ranking.
    const struct {
        QString question;
        int k;
        QList<RetrievedChunk> expected;
    } cases[] = {
        {QStringLiteral("tax, tax, TAX"), 5, {scored(first, 1)}},
        {QStringLiteral("Which invoice?"), 5, {scored(first, 1), scored(third, 1)}},
        {QStringLiteral("Which invoice?"), 1, {scored(first, 1)}},
        {QStringLiteral("invoice NUMBER for shipping"), 5, {scored(third, 3), scored(first, 1)}},
        {QStringLiteral("is it ok"), 5, {}},
        {QStringLiteral("penguins"), 5, {}},
        {QStringLiteral("invoice"), 0, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(index.retrieve(c.question, c.k), c.expected) << c.question.toStdString() << " k=" << c.k;
}

TEST_F(PdfIndexFile, RefusesFilesWithoutReadableText)
{
    const QString blank = path(QStringLiteral("blank.pdf"));
    // A page of spaces and a page with nothing both count as having no text.
    ASSERT_TRUE(PdfFixtures::writeDocument(blank, PdfFixtures::textPages({QStringLiteral("   "), QString()})));
    const QString locked = path(QStringLiteral("locked.pdf"));
    ASSERT_TRUE(PdfFixtures::encrypt(threePages(), locked, QStringLiteral("secret"), QStringLiteral("owner")));

    EXPECT_EQ(errorOf(blank), QStringLiteral("This PDF has no readable text — it may be a scan. Make it searchable first."));
    EXPECT_EQ(errorOf(writeFile(QStringLiteral("fake.pdf"), "not a pdf")), QStringLiteral("Pellovane couldn't read this PDF."));
    EXPECT_EQ(errorOf(locked), QStringLiteral("This PDF is password-protected. Open it with its password, then try again."));
}

} // namespace
