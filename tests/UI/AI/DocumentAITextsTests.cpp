// The pure rules behind the chat, duplicates and translate screens: finding a passage in a page's text,
// turning an answer into runs with bounded citations, and the sentences the screens and strips show.

#include "UI/AI/ChatAnswerText.h"
#include "UI/AI/DuplicateTexts.h"
#include "UI/AI/PageTextLocator.h"
#include "UI/AI/TranslateTexts.h"

#include "Model/ToolCatalog.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextDocument>

namespace {

using PageTextLocator::Range;

// Searching works on a normalized copy of the text, so the map that leads back to the original
// positions matters as much as the text itself.
TEST(PageTextLocator, NormalizeCollapsesWhitespaceAndKeepsWhereEachUnitCameFrom)
{
    // The map holds one original index per unit kept. The spaces at 1 and 2 become one space that
    // maps to 2, the last of its run; the line feed at 4 becomes a space, and the trailing space
    // is dropped.
    const auto [text, map] = PageTextLocator::normalize(QStringLiteral("a  b\nc "));
    EXPECT_EQ(text, QStringLiteral("a b c"));
    EXPECT_EQ(map, (QList<qsizetype>{0, 2, 3, 4, 5}));
    // Tab, line feed and no-break space count as whitespace too, so nothing is left.
    EXPECT_TRUE(PageTextLocator::normalize(QStringLiteral(" \t\n\u00A0")).first.isEmpty());
}

// A range is a start and a length in units of the page as written, not of its normalized form; an
// empty list means the passage is not found.
struct LocatorCase {
    const char *name;
    QString passage;
    QString page;
    QList<Range> found;
};

class Locator : public ::testing::TestWithParam<LocatorCase> {};

// The comparison covers order as well as content, so ranges must come in reading order.
TEST_P(Locator, FindsEveryPlaceWhateverTheWhitespace)
{
    EXPECT_EQ(PageTextLocator::ranges(GetParam().passage, GetParam().page), GetParam().found);
}

// In the line-break case "due" starts at 6 and "March" ends at 18, giving length 13 for a passage
// of 11 units. In the first case the search goes on after each match: "aa" in "aaaa" is found at 0
// and 2, not at 1. The names become test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, Locator,
    ::testing::Values(
        LocatorCase{"twoInFourNeverOverlap", QStringLiteral("aa"), QStringLiteral("aaaa"), {{0, 2}, {2, 2}}},
        // The range covers the whole run of whitespace the passage crossed.
        LocatorCase{"acrossALineBreakAndTab", QStringLiteral("due 5 March"), QStringLiteral("It is due\n\t 5 March."), {{6, 13}}},
        LocatorCase{"acrossANoBreakSpace", QStringLiteral("5 March"), QStringLiteral("5\u00A0March"), {{0, 7}}},
        LocatorCase{"letterCaseCounts", QStringLiteral("the deadline"), QStringLiteral("The deadline"), {}},
        LocatorCase{"onlyWhitespaceIsNeverFound", QStringLiteral("  \n"), QStringLiteral("a b"), {}},
        LocatorCase{"threeTimes", QStringLiteral("ab"), QStringLiteral("ab x ab x ab"), {{0, 2}, {5, 2}, {10, 2}}},
        // A decomposed é on the page matches a composed one in the passage, and the range covers both units.
        LocatorCase{"decomposedMatchesComposed", QStringLiteral("café"), QStringLiteral("un cafe\u0301 noir"), {{3, 5}}},
        LocatorCase{"composedMatchesDecomposed", QStringLiteral("cafe\u0301"), QStringLiteral("café"), {{0, 4}}}),
    [](const auto &info) { return std::string(info.param.name); });

// An answer, the number of pages it may cite, and the exact runs it must split into.
struct CitationCase {
    const char *name;
    QString answer;
    int pageCount;
    QList<ChatAnswerText::Run> runs;
};

class Citations : public ::testing::TestWithParam<CitationCase> {};

// Runs are compared one by one, with text, style and page, so a citation that wrongly stays text
// fails just as a wrong link does.
TEST_P(Citations, BecomeLinksOnlyToPagesOfTheDocument)
{
    EXPECT_EQ(ChatAnswerText::runs(GetParam().answer, GetParam().pageCount), GetParam().runs);
}

using Run = ChatAnswerText::Run;

Run plain(const QString &text)
{
    Run run;
    run.text = text;
    return run;
}
Run styled(const QString &text, bool bold, bool italic, bool code)
{
    Run run = plain(text);
    run.bold = bold;
    run.italic = italic;
    run.code = code;
    return run;
}
// The text has one fixed form however the answer spelled it: "[P2]" and "[p.2]" are both expected
// as "[p. 2]".
Run cite(int page)
{
    Run run = plain(QStringLiteral("[p. %1]").arg(page));
    run.page = page;
    return run;
}

// A citation must name a single page from 1 to the page count: 0 and 9 of 3 stay text, and so does
// "3, 5" even with 9 pages. The run before a link gains a spacing character, which is why
// "due[p.2]" expects one after "due". Emphasis and code marks turn into styles, while Markdown
// links and HTML stay as typed.
INSTANTIATE_TEST_SUITE_P(
    Cases, Citations,
    ::testing::Values(
        CitationCase{"capitalWithoutStopOrSpace", QStringLiteral("It is due 5 March [P2]."), 3,
                     {plain(QStringLiteral("It is due 5 March  ")), cite(2),
                      plain(QStringLiteral("."))}},
        CitationCase{"rightAfterAWord", QStringLiteral("due[p.2]"), 3,
                     {plain(QStringLiteral("due ")), cite(2)}},
        CitationCase{"twoPagesStayText", QStringLiteral("See [p. 3, 5]"), 9, {plain(QStringLiteral("See [p. 3, 5]"))}},
        CitationCase{"pastTheLastPageStaysText", QStringLiteral("See [p. 9]"), 3, {plain(QStringLiteral("See [p. 9]"))}},
        CitationCase{"pageZeroStaysText", QStringLiteral("See [p. 0]"), 3, {plain(QStringLiteral("See [p. 0]"))}},
        CitationCase{"markdownLinkStaysText", QStringLiteral("[x](file:///etc/passwd)"), 3,
                     {plain(QStringLiteral("[x](file:///etc/passwd)"))}},
        CitationCase{"htmlStaysText", QStringLiteral("<img src=a>"), 3, {plain(QStringLiteral("<img src=a>"))}},
        CitationCase{"emphasisAndCode", QStringLiteral("**Due** on *Monday* at `noon`"), 3,
                     {styled(QStringLiteral("Due"), true, false, false), plain(QStringLiteral(" on ")), styled(QStringLiteral("Monday"), false, true, false),
                      plain(QStringLiteral(" at ")), styled(QStringLiteral("noon"), false, false, true)}}),
    [](const auto &info) { return std::string(info.param.name); });

// The string form is strict: the scheme must match in letter case, the page must be bare digits,
// so "+2" fails, and it must lie within the page count. Anything else gives no page, so a file or
// web link never turns into a jump.
TEST(ChatAnswerText, OnlyCitationLinksWithinThePagesNameAPage)
{
    EXPECT_EQ(ChatAnswerText::citedPage(QStringLiteral("pellovane-page://2"), 3), 2);
    EXPECT_EQ(ChatAnswerText::citedPage(QStringLiteral("pellovane-page://4"), 3), std::nullopt);
    EXPECT_EQ(ChatAnswerText::citedPage(QStringLiteral("Pellovane-Page://2"), 3), std::nullopt);
    EXPECT_EQ(ChatAnswerText::citedPage(QStringLiteral("pellovane-page://+2"), 3), std::nullopt);
    EXPECT_EQ(ChatAnswerText::citedPage(QStringLiteral("file:///etc/passwd"), 3), std::nullopt);
    EXPECT_EQ(ChatAnswerText::citedPage(QStringLiteral("https://2"), 3), std::nullopt);
    // As a clicked link arrives from the text view.
    EXPECT_EQ(ChatAnswerText::citedPage(QUrl(QStringLiteral("pellovane-page://2")), 3), 2);
    // QUrl takes an all-digit host for an IPv4 number and rewrites it as four byte-sized parts.
    // Page 300 becomes 1 × 256 + 44 and fills two of them, so this case shows that the page is put
    // together again from more than the last part.
    EXPECT_EQ(ChatAnswerText::citedPage(QUrl(QStringLiteral("pellovane-page://300")), 300), 300);
    EXPECT_EQ(ChatAnswerText::citedPage(QUrl(QStringLiteral("pellovane-page://4")), 3), std::nullopt);
    EXPECT_EQ(ChatAnswerText::citedPage(QUrl(QStringLiteral("https://2")), 3), std::nullopt);
}

// Model output goes in as plain text: the tags and the web link must be readable as typed, with
// the citation as the only thing to click.
TEST(ChatAnswerText, TheDocumentHoldsTheTextAsWrittenAndOneLinkPerCitation)
{
    QTextDocument document;
    ChatAnswerText::build(document, ChatAnswerText::runs(QStringLiteral("<b>x</b> [p. 2] [x](https://a)"), 3), false);
    EXPECT_EQ(document.toPlainText(), QStringLiteral("<b>x</b>  [p. 2] [x](https://a)"));
    QStringList anchors;
    // A link is a property of the character format, so each fragment of each block is looked at;
    // the web address would show up here if it had become an anchor.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor())
                anchors << it.fragment().charFormat().anchorHref();
    EXPECT_EQ(anchors, QStringList{QStringLiteral("pellovane-page://2")});
}

// The bytes are given as 0 where the whole line is compared, so the wording is tested without
// depending on how sizes are formatted.
TEST(DuplicateTexts, CountWordsFollowTheirNumbers)
{
    EXPECT_EQ(DuplicateTexts::summaryLine(5, 1, 1, 0), QStringLiteral("5 photos scanned · 1 duplicate in 1 set · ~0 bytes can be freed"));
    // Only the duplicate and set words switch to the singular; "photos" stays plural even for 1.
    EXPECT_TRUE(DuplicateTexts::summaryLine(1, 2, 2, 0).startsWith(QStringLiteral("1 photos scanned · 2 duplicates in 2 sets")));
    EXPECT_EQ(DuplicateTexts::noDuplicatesLine(1), QStringLiteral("All 1 photos look unique. Scan somewhere else to keep looking."));
    // The percentage is cut, not rounded: 0.999 reads 99%, so 100% does not show before the work
    // is complete.
    EXPECT_EQ(DuplicateTexts::analyzingLine(0.999, 5), QStringLiteral("99% · 5 photos scanned"));
    EXPECT_EQ(DuplicateTexts::groupHeading(2), QStringLiteral("keep 1, remove 2"));
    EXPECT_EQ(DuplicateTexts::movedTitle(1), QStringLiteral("Moved 1 duplicate to the Trash"));
    EXPECT_EQ(DuplicateTexts::freedLine(0, 0), QStringLiteral("Freed ~0 bytes"));
    EXPECT_TRUE(DuplicateTexts::freedLine(0, 1).endsWith(QStringLiteral(" · 1 couldn't be moved")));
    // The action picks the figure: saving uses the first count, 5, and trashing the second, 3.
    EXPECT_EQ(DuplicateTexts::mainTitle(DedupeAction::saveUnique, 5, 3), QStringLiteral("Save 5 photos"));
    EXPECT_EQ(DuplicateTexts::mainTitle(DedupeAction::saveUnique, 1, 1), QStringLiteral("Save 1 photo"));
    EXPECT_EQ(DuplicateTexts::mainTitle(DedupeAction::removeDuplicates, 5, 3), QStringLiteral("Trash 3 duplicates"));
    EXPECT_EQ(DuplicateTexts::mainTitle(DedupeAction::removeDuplicates, 5, 1), QStringLiteral("Trash 1 duplicate"));
    EXPECT_EQ(DuplicateTexts::resultCaption(3, 2), QStringLiteral("3 duplicates in 2 sets"));
    EXPECT_EQ(DuplicateTexts::confirmTitle(1), QStringLiteral("Move 1 duplicate to the Trash?"));
    EXPECT_EQ(DuplicateTexts::confirmTitle(2), QStringLiteral("Move 2 duplicates to the Trash?"));
}

// One document needs no number in the title; from several on the title counts them.
TEST(TranslateTexts, TitlesFiguresAndFollowUps)
{
    EXPECT_EQ(TranslateTexts::mainTitle(1), QStringLiteral("Translate"));
    EXPECT_EQ(TranslateTexts::mainTitle(3), QStringLiteral("Translate 3 documents"));
    EXPECT_EQ(TranslateTexts::documents(1), QStringLiteral("1 document"));
    const QList<QueueFigure> before = TranslateTexts::queueFigures(2, QStringLiteral("Spanish"), false, false, 0);
    // Before the start the third figure shows a dash under "Progress"; once finished, the same
    // place reads "Done" with the count.
    EXPECT_EQ(before.at(2), (QueueFigure{QStringLiteral("Progress"), QStringLiteral("—"), std::nullopt, false}));
    EXPECT_TRUE(before.at(1).accent);
    const QList<QueueFigure> after = TranslateTexts::queueFigures(3, QStringLiteral("Spanish"), true, true, 3);
    EXPECT_EQ(after.at(2), (QueueFigure{QStringLiteral("Done"), QStringLiteral("3 of 3"), std::nullopt, false}));

    QList<Tool> candidates;
    // Both ids must be in the catalog, since the lookup is dereferenced unchecked.
    for (const QString &id : {QStringLiteral("ai.summarize"), QStringLiteral("pdf.imagesToPdf")})
        candidates.append(*ToolCatalog::tool(id));
    QStringList offered;
    // The suggestions depend on the kind of file produced: a .docx can be summarized, but it is no
    // image to put into a PDF.
    for (const Tool &tool : TranslateTexts::followUps(QUrl::fromLocalFile(QStringLiteral("/r/Notes (Spanish).docx")), candidates))
        offered << tool.id;
    EXPECT_EQ(offered, QStringList{QStringLiteral("ai.summarize")});
}

} // namespace
