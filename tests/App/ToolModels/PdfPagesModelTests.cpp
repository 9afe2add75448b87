/*
 * Checks the page editor from loading PDFs to the written result, and the thumbnails of its cards.
 * sync() turns PDFs into documents made of page cards; clicks set a selection, and rotations,
 * drops and deletions change the cards and build an undo history. The output options then turn
 * documents or selected cards into compositions, which become jobs for the runner. Tests name
 * cards by flat position and compare a compact text layout. Loading and rendering are
 * asynchronous, so they wait on the event loop before reading the state.
 */
#include "App/ToolModels/PdfPagesModel.h"
#include "App/Previews/PdfThumbnailRenderer.h"
#include "Platform/Pdf/PdfDocument.h"
#include "Tools/PDF/Pages/PdfPagesJob.h"

#include "PdfModelTestSupport.h"
#include "Support/ExternalTools.h"
#include "Support/PdfFixtures.h"
#include "Support/TestSandbox.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace PdfModelTestSupport;

namespace {

const QString kPassword = QStringLiteral("pages-secret");

/// The page editor over a 3-page "a.pdf" (texts A1…A3) and a 2-page "b.pdf" (B1, B2); cards p0…p4 in
/// flat order.
class PagesEditorTest : public TestSandbox {
protected:
    void SetUp() override
    {
        TestSandbox::SetUp();
        ASSERT_TRUE(PdfFixtures::writeDocument(
            path(QStringLiteral("a.pdf")),
            PdfFixtures::textPages({QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3")})));
        ASSERT_TRUE(PdfFixtures::writeDocument(path(QStringLiteral("b.pdf")),
                                               PdfFixtures::textPages({QStringLiteral("B1"), QStringLiteral("B2")})));
        a = item(path(QStringLiteral("a.pdf")));
        b = item(path(QStringLiteral("b.pdf")));
        // This prompt has no answers, so a locked file is cancelled unless a test sets another
        // prompt.
        model.setUnlockPrompt(&prompt);
    }

    // When the model can keep its documents, nothing is loading and the wait ends at once.
    void load(const QList<FileItem> &files)
    {
        model.sync(files);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !model.isLoading(); }));
    }

    // Counts cards across the documents in their current order, so the same index may name another
    // card after a drop, deletion or undo. Keep the id where a test must follow one card through
    // an edit. An index past the end adds a failure and returns a null id.
    QUuid card(int flatIndex) const
    {
        int index = 0;
        for (const PdfEditorDoc &doc : model.docs()) {
            for (const PdfPageRef &page : doc.pages) {
                if (index++ == flatIndex)
                    return page.id;
            }
        }
        ADD_FAILURE() << "no card " << flatIndex;
        return {};
    }

    /// "A1 B2 …" per document: where each card's page comes from, with a rotation as "@270".
    QStringList layout() const
    {
        // There is one entry per document, and a document that has lost its pages gives an empty
        // string.
        QStringList docs;
        for (const PdfEditorDoc &doc : model.docs()) {
            QStringList pages;
            for (const PdfPageRef &page : doc.pages) {
                // Whatever does not come from a.pdf is shown as B, so the page of a third file
                // would also read "B1".
                QString name = (page.sourceURL == a.url ? u'A' : u'B') + QString::number(page.sourceIndex + 1);
                if (page.rotation != 0)
                    name += u'@' + QString::number(page.rotation);
                pages << name;
            }
            docs << pages.join(u' ');
        }
        return docs;
    }

    QSet<QUuid> cards(const QList<int> &flatIndexes) const
    {
        QSet<QUuid> ids;
        for (int index : flatIndexes)
            ids << card(index);
        return ids;
    }

    ScriptedPrompt prompt;
    PdfPagesModel model;
    FileItem a;
    FileItem b;
};

TEST_F(PagesEditorTest, LoadsEveryPdfAsADocumentAndKeepsEditsForTheSameFiles)
{
    // The item points at a.pdf itself, so its kind alone keeps it from becoming a document.
    const FileItem image = item(path(QStringLiteral("a.pdf")), FileKind::image);
    load({a, image, b});
    ASSERT_EQ(model.docs().size(), 2);
    EXPECT_EQ(model.docs().at(0).name, QStringLiteral("a"));
    EXPECT_EQ(layout(), (QStringList{QStringLiteral("A1 A2 A3"), QStringLiteral("B1 B2")}));
    EXPECT_EQ(model.totalPages(), 5);
    EXPECT_TRUE(model.hasMultipleDocs());
    EXPECT_TRUE(model.warnings().isEmpty());

    model.rotate(90);
    // Created after the rotation so that only signals from the second load are counted.
    QSignalSpy docsChanged(&model, &PdfPagesModel::docsChanged);
    load({a, b}); // the image left: the same PDFs
    EXPECT_EQ(docsChanged.count(), 0);
    EXPECT_EQ(layout().at(0), QStringLiteral("A1@90 A2@90 A3@90"));

    load({b, a});
    EXPECT_EQ(layout(), (QStringList{QStringLiteral("B1 B2"), QStringLiteral("A1 A2 A3")}));
    // If the earlier history had survived, this would bring back a's document in front.
    model.undo();
    EXPECT_EQ(layout().at(0), QStringLiteral("B1 B2")) << "a new set of files starts a new history";
}

TEST_F(PagesEditorTest, RemovingADocumentKeepsTheOthersAndTheirEdits)
{
    ASSERT_TRUE(PdfFixtures::writeDocument(path(QStringLiteral("c.pdf")), PdfFixtures::textPages({QStringLiteral("C1")})));
    const FileItem c = item(path(QStringLiteral("c.pdf")));
    load({a, b, c});
    // B1 moves into a's document, then everything turns; b is then taken off the list.
    model.drop(card(3), card(0), model.docs().at(0).id);
    // The drop made the order B1 A1 A2 A3 B2 C1, so card(1) is A1 and the turn reaches that card
    // alone.
    model.click(card(1), Qt::NoModifier);
    model.rotate(90);
    QSignalSpy reloaded(&model, &PdfPagesModel::isLoadingChanged);
    load({a, c});
    EXPECT_EQ(reloaded.count(), 0) << "nothing is read again";
    EXPECT_EQ(model.docs().size(), 2);
    EXPECT_EQ(layout().at(0), QStringLiteral("A1@90 A2 A3")) << "B1 went with its file";
    // Counted rather than compared as text, since layout() does not tell c's page from one of b's.
    EXPECT_EQ(model.docs().at(1).pages.size(), 1);
    // The selected card is still A1; it moved from position 1 to 0 when B1 left.
    EXPECT_EQ(model.selection(), cards({0}));
    // Undo returns to states without b too.
    model.undo();
    // The step undone is the turn. The state before it had B1 in front, and that page has been
    // taken out of the history too.
    EXPECT_EQ(layout().at(0), QStringLiteral("A1 A2 A3"));
    // Removing b's pages must not leave a job with nothing to write.
    for (const auto &job : model.outputJobs())
        EXPECT_GT(job->composition().pages.size(), 0);

    load({c, a}); // a new order: a new set of documents
    EXPECT_EQ(layout().at(1), QStringLiteral("A1 A2 A3"));
    model.undo();
    EXPECT_EQ(layout().at(1), QStringLiteral("A1 A2 A3")) << "a new order starts a new history";
}

TEST_F(PagesEditorTest, ClicksSelectByControlShiftAndPlainRules)
{
    load({a, b});
    struct Step {
        const char *what;
        int card;
        Qt::KeyboardModifiers modifiers;
        QList<int> selected;
    };
    // The rows form one chain: each starts from the selection and anchor left by the row before,
    // so they can't be reordered. For example, the anchor stays at 2 through the second row, and
    // the ctrl click on 3 then moves it there although 3 is deselected.
    const QList<Step> steps = {
        {"shift without an anchor selects the card alone", 2, Qt::ShiftModifier, {2}},
        {"shift selects the run from the anchor", 4, Qt::ShiftModifier, {2, 3, 4}},
        {"ctrl deselects and moves the anchor", 3, Qt::ControlModifier, {2, 4}},
        {"shift measures from the ctrl-clicked card and drops the rest", 0, Qt::ShiftModifier, {0, 1, 2, 3}},
        {"a plain click selects one", 1, Qt::NoModifier, {1}},
        {"ctrl wins over shift", 1, Qt::ControlModifier | Qt::ShiftModifier, {}},
        {"ctrl adds", 4, Qt::ControlModifier, {4}},
        {"shift across documents", 0, Qt::ShiftModifier, {0, 1, 2, 3, 4}},
    };
    for (const Step &step : steps) {
        model.click(card(step.card), step.modifiers);
        EXPECT_EQ(model.selection(), cards(step.selected)) << step.what;
    }
    model.selectAll();
    EXPECT_EQ(model.selection().size(), 5);
    // The last row left the anchor at card 4, which would give 2 to 4 here. Getting 0 to 2 shows
    // that selecting all moved it.
    model.click(card(2), Qt::ShiftModifier);
    EXPECT_EQ(model.selection(), cards({0, 1, 2})) << "select all anchors at the first card";
}

TEST_F(PagesEditorTest, RotatesDragsDeletesAndUndoesStepByStep)
{
    load({a, b});
    // The ids are taken before any edit and still name the documents later, even when one has no
    // cards left.
    const QUuid docB = model.docs().at(1).id;
    const QUuid docA = model.docs().at(0).id;

    model.rotate(-90); // nothing selected: every card, one step
    // A turn by -90 is stored as 270, so rotations compare as positive angles below 360.
    EXPECT_EQ(layout(), (QStringList{QStringLiteral("A1@270 A2@270 A3@270"), QStringLiteral("B1@270 B2@270")}));
    model.undo();
    model.click(card(0), Qt::NoModifier);
    model.click(card(2), Qt::ControlModifier);
    model.rotate(-90);
    EXPECT_EQ(layout(), (QStringList{QStringLiteral("A1@270 A2 A3@270"), QStringLiteral("B1 B2")}));

    // Dragging a selected card moves the whole selection, in order, before the target.
    model.drop(card(2), card(4), docB);
    // The dragged card(2) was A3 and the target card(4) was B2. A1 comes along because it is
    // selected too, and the two keep their order without A2 between them.
    EXPECT_EQ(layout(), (QStringList{QStringLiteral("A2"), QStringLiteral("B1 A1@270 A3@270 B2")}));
    EXPECT_EQ(model.selection().size(), 2);
    // Dropped onto a page that moves with it (itself, or the rest of the dragged selection): nothing moves.
    QSignalSpy docsChanged(&model, &PdfPagesModel::docsChanged);
    // The flat order is now A2 B1 A1 A3 B2, so cards 2 and 3 are the selected A1 and A3. The first
    // call drops A1 onto A3, the second drops A3 onto itself.
    model.drop(card(2), card(3), docB);
    model.drop(card(3), card(3), docB);
    EXPECT_EQ(docsChanged.count(), 0);
    EXPECT_EQ(layout(), (QStringList{QStringLiteral("A2"), QStringLiteral("B1 A1@270 A3@270 B2")}));
    // An unselected card moves alone; without a page to go before it goes to the end.
    const QUuid a2 = card(0);
    // A card dropped onto itself stays where it is, even though the call names another document.
    model.drop(a2, a2, docB);
    EXPECT_EQ(docsChanged.count(), 0);
    model.drop(a2, std::nullopt, docB);
    // The first document has lost its last page but stays in the list, so it can still be named as
    // a target.
    EXPECT_EQ(layout(), (QStringList{QString(), QStringLiteral("B1 A1@270 A3@270 B2 A2")}));
    model.drop(QUuid::createUuid(), std::nullopt, docA); // gone card: no step
    model.drop(a2, std::nullopt, QUuid::createUuid());   // unknown document: no step

    // With the first document empty, flat position 0 is now B1.
    model.click(card(0), Qt::NoModifier);
    model.deleteSelected();
    EXPECT_EQ(layout().at(1), QStringLiteral("A1@270 A3@270 B2 A2"));
    EXPECT_TRUE(model.selection().isEmpty());
    model.deleteSelected(); // nothing selected: no step

    // The states run from the newest to the oldest: before the deletion, before A2 moved, before
    // the selection moved and before the turn. The calls above that changed nothing must not
    // appear, as an extra step would shift each later comparison.
    const QStringList history[] = {
        {QString(), QStringLiteral("B1 A1@270 A3@270 B2 A2")},
        {QStringLiteral("A2"), QStringLiteral("B1 A1@270 A3@270 B2")},
        {QStringLiteral("A1@270 A2 A3@270"), QStringLiteral("B1 B2")},
        {QStringLiteral("A1 A2 A3"), QStringLiteral("B1 B2")},
    };
    for (const QStringList &expected : history) {
        model.undo();
        EXPECT_EQ(layout(), expected);
    }
    model.undo(); // the history is used up
    EXPECT_EQ(layout(), history[3]);
    model.redo();
    model.redo();
    // Two redos from the oldest state repeat the turn and then the move of the selection.
    EXPECT_EQ(layout(), history[1]);
    model.rotate(90);
    model.redo(); // a new edit emptied the redo history
    EXPECT_EQ(layout(), (QStringList{QStringLiteral("A2@90"), QStringLiteral("B1@90 A1 A3 B2@90")}))
        << "nothing selected: every card turns, 270 + 90 back to 0";
}

TEST_F(PagesEditorTest, UndoDropsSelectedCardsTheRestoredStateLacks)
{
    load({a});
    model.click(card(0), Qt::NoModifier);
    // Remembered by id, because position 0 names A2 once this card is deleted.
    const QUuid kept = card(0);
    model.deleteSelected();
    model.undo();
    // Selects three cards, including the one that undo brought back. Redo deletes that card again,
    // so the selection has to shrink to the two left.
    model.selectAll();
    model.redo();
    EXPECT_EQ(model.selection(), cards({0, 1})) << "the deleted card is no longer selected";
    EXPECT_FALSE(model.selection().contains(kept));
}

TEST_F(PagesEditorTest, MergeOneWritesTheNewOrderWithRotation)
{
    load({a, b});
    model.drop(card(3), card(0), model.docs().at(0).id); // B1 first
    model.click(card(1), Qt::NoModifier);               // A1
    model.rotate(-90);
    // No options were set, so the model's starting choice already joins both documents into one
    // output.
    ASSERT_EQ(model.compositions().size(), 1);
    EXPECT_EQ(PdfPagesJob::outputName(model.compositions().at(0)), QStringLiteral("Merged.pdf"));

    model.start();
    ASSERT_TRUE(waitUntilFinished(*model.runner()));
    const QList<FileResult> results = model.runner()->results();
    ASSERT_EQ(results.size(), 1);
    const QString output = results.at(0).outputURL.toLocalFile();
    // The model files into the shared results folder, where an earlier run may have left a "Merged.pdf".
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Merged( \\d+)?\\.pdf$")).match(results.at(0).outputURL.fileName()).hasMatch())
        << results.at(0).outputURL.fileName().toStdString();
    EXPECT_EQ(PdfFixtures::qpdfPageCount(output), 5);
    // The page texts show where each page came from, so this checks the order and not just the
    // number of pages.
    EXPECT_EQ(PdfFixtures::pageTexts(output),
              (QStringList{QStringLiteral("B1"), QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3"),
                           QStringLiteral("B2")}));
    const ExternalTools::Result json =
        ExternalTools::runOrFail(QStringLiteral("qpdf"), {QStringLiteral("--json=2"), QStringLiteral("--json-key=pages"),
                                                          QStringLiteral("--json-key=qpdf"), output});
    const QJsonObject top = QJsonDocument::fromJson(json.standardOutput).object();
    const QJsonArray pages = top.value(u"pages").toArray();
    // In this qpdf format the second array element holds the objects, under keys such as "obj:5 0
    // R". The page list gives only the "5 0 R" part, so the prefix is added for the lookup.
    const QJsonObject objects = top.value(u"qpdf").toArray().at(1).toObject();
    ASSERT_EQ(pages.size(), 5);
    QList<int> rotations;
    for (const QJsonValue &page : pages) {
        const QString object = page.toObject().value(u"object").toString();
        const QJsonObject dictionary = objects.value(QStringLiteral("obj:") + object).toObject().value(u"value").toObject();
        // A page whose dictionary has no /Rotate counts as 0.
        rotations << dictionary.value(u"/Rotate").toInt(0);
    }
    // Only A1 was turned, and it is the second page after B1 was moved to the front.
    EXPECT_EQ(rotations, (QList<int>{0, 270, 0, 0, 0}));
}

TEST_F(PagesEditorTest, LockedSourcesArePromptedAndEachJobGetsOnlyItsOwnPasswords)
{
    ASSERT_TRUE(PdfFixtures::encrypt(path(QStringLiteral("b.pdf")), path(QStringLiteral("b locked.pdf")), kPassword,
                                     kPassword));
    const FileItem locked = item(path(QStringLiteral("b locked.pdf")));
    // A file whose prompt is cancelled is listed by name and makes no document, while the other
    // one still loads.
    load({a, locked});
    EXPECT_EQ(model.lockedOut(), QStringList{QStringLiteral("b locked.pdf")}) << "the scripted prompt cancelled";
    EXPECT_EQ(model.docs().size(), 1);

    // One answer is enough for the one locked file; a second question would be cancelled.
    ScriptedPrompt unlocking({kPassword});
    model.setUnlockPrompt(&unlocking);
    // The changed order makes this a new set of files, so the locked one is opened afresh with the
    // new prompt.
    load({locked, a});
    EXPECT_TRUE(model.lockedOut().isEmpty());
    EXPECT_EQ(layout().size(), 2);
    EXPECT_EQ(model.totalPages(), 5);

    model.setOptions(PdfPagesOptions{PdfOutputMode::separateDocs, 10.0});
    const auto jobs = model.outputJobs();
    // Each document becomes its own job, in the order of the list, so the locked file's job comes
    // first.
    ASSERT_EQ(jobs.size(), 2);
    // Passwords are keyed by the source file, so a job can look up the one for each page it takes.
    EXPECT_EQ(jobs.at(0)->passwords(), (QHash<QUrl, QString>{{locked.url, kPassword}}));
    EXPECT_TRUE(jobs.at(1)->passwords().isEmpty()) << "a.pdf takes no page from the locked file";
    EXPECT_EQ(jobs.at(1)->source(), a);

    load({a});
    model.setOptions(PdfPagesOptions{PdfOutputMode::mergeOne, 10.0});
    ASSERT_EQ(model.outputJobs().size(), 1);
    EXPECT_TRUE(model.outputJobs().at(0)->passwords().isEmpty()) << "a new load forgets the passwords";
}

TEST_F(PagesEditorTest, NothingToWriteLeavesTheRunnerUntouched)
{
    load({a, b});
    // No card is selected after loading, so this mode has no page to write.
    model.setOptions(PdfPagesOptions{PdfOutputMode::extractSelected, 10.0});
    QSignalSpy itemsChanged(model.runner(), &JobRunner::itemsChanged);
    model.start();
    EXPECT_EQ(itemsChanged.count(), 0);
    EXPECT_FALSE(model.runner()->isRunning());
}

TEST_F(PagesEditorTest, AThumbnailIsRenderedOnceOffTheGuiThreadAtTwoPixelsPerPoint)
{
    load({a});
    const PdfPageRef page = model.docs().at(0).pages.at(1);
    // The key cuts the width to a whole number, 208, while the bitmap below is rounded to 209. The
    // page index counts from 0, so the second page is "#1".
    const QString key = PdfThumbnailRenderer::key(page.sourceURL, page.sourceIndex, 208.9);
    EXPECT_TRUE(key.endsWith(QStringLiteral("a.pdf#1#208"))) << key.toStdString();
    EXPECT_TRUE(PdfThumbnailRenderer::key(page.sourceURL, 3, 208).endsWith(QStringLiteral("#3#208")));

    QSignalSpy ready(&model, &PdfPagesModel::thumbnailReady);
    EXPECT_FALSE(model.thumbnail(page, 208.9)) << "a miss returns nothing";
    // No event loop has run between the two calls, so the first render is still pending. The
    // single signal expected below proves that the second call did not add another.
    EXPECT_FALSE(model.thumbnail(page, 208.9)) << "and queues one render";
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready.count() > 0; }));
    EXPECT_EQ(ready.count(), 1);
    // The signal carries the key, by which a receiver can tell which thumbnail has arrived.
    EXPECT_EQ(ready.at(0).at(0).toString(), key);
    const std::optional<QImage> image = model.thumbnail(page, 208.9);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(209, 104)) << "200×100 points at 208.9 points wide: 209 by round(104.45)";
    EXPECT_EQ(image->devicePixelRatio(), 2.0);
    // The requested width is in pixels, so at a ratio of 2 the image takes up half of it: 209
    // becomes 104.5 and 104 becomes 52.
    EXPECT_EQ(image->deviceIndependentSize(), QSizeF(104.5, 52));

    const PdfPageRef elsewhere(QUuid::createUuid(), b.url, 0, 0); // b is not loaded
    EXPECT_FALSE(model.thumbnail(elsewhere, 208));
    // a.pdf has three pages with the indexes 0 to 2, so 3 is the first one past the end.
    const PdfPageRef beyond(QUuid::createUuid(), a.url, 3, 0);
    EXPECT_FALSE(model.thumbnail(beyond, 208));
}

TEST_F(PagesEditorTest, RenderingFollowsTheShownPageAndRefusesHugeBitmaps)
{
    PdfFixtures::Document document({PdfFixtures::Page(QString(), QSizeF(200, 100)),
                                    PdfFixtures::Page(QString(), QSizeF(200, 100), 90),
                                    PdfFixtures::Page(QString(), QSizeF(10, 14400))});
    ASSERT_TRUE(PdfFixtures::writeDocument(path(QStringLiteral("shapes.pdf")), document));
    // The renderer is called directly on an open document, so the result is there at once and no
    // model or event loop is involved.
    const PdfDocument pdf = PdfDocument::open(path(QStringLiteral("shapes.pdf")));
    struct Case {
        int page;
        double width;
        QSize pixels; // empty: no image
    };
    // A default QSize is invalid and therefore empty, which the loop below reads as "no image
    // expected".
    const QSize none;
    // The height follows the shape of the page. A width of 0.4 rounds to 0 pixels, so there is
    // nothing to draw. The last page is 1,440 times as high as it is wide: 20 pixels give a height
    // of 28,800, which is still drawn, while 208 would need over 62 million pixels.
    const QList<Case> cases = {
        {0, 208, QSize(208, 104)},
        {1, 208, QSize(208, 416)}, // turned by its own /Rotate: 100 × 200 as shown
        {0, 0.4, none},
        {2, 20, QSize(20, 28800)},
        {2, 208, none}, // 208 × 299,520 pixels passes the cap
    };
    for (const Case &c : cases) {
        const QImage image = PdfThumbnailRenderer::render(pdf, c.page, c.width);
        if (c.pixels.isEmpty()) {
            EXPECT_TRUE(image.isNull()) << c.page << " at " << c.width;
        } else {
            EXPECT_EQ(image.size(), c.pixels) << c.page << " at " << c.width;
            EXPECT_EQ(image.devicePixelRatio(), 2.0);
        }
    }
}

} // namespace
