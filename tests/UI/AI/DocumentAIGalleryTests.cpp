// Renders the chat, find-duplicates and translate screens in their main states, light and dark, into
// <build>/gallery/docai-<state>-<scheme>.png for a person to look at, after walking each state as a screen
// reader would: every painted text and control must be named.

#include "DocumentAIScreensFixture.h"

#include "Model/ToolIds.h"
#include "UI/AccessibilityWalk.h"
#include "UI/ViewsCaughtUp.h"
#include "UI/Components/MediaThumbnail.h"
#include "UI/Stage/ChatPagePanel.h"

#include "App/AI/ChatPdfModel.h"
#include "App/AI/FindDuplicatesModel.h"
#include "App/AI/TranslateModel.h"
#include "DesignSystem/Appearance.h"

#include "Support/PdfFixtures.h"

#include <QDir>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

namespace {

// Walks one window through three tools in turn and, for each state, checks the accessible names
// before it writes the light and dark pictures. The test body puts the window in a state and calls
// capture, which waits for picturesArrived and saves into folder. Window, model and scripted
// language model are the fixture's and live through the whole walk, so each state builds on the
// one before and the captures must keep their order.
class DocumentAIGallery : public DocumentAIScreensTest {
protected:
    QString folder() const
    {
        // A sibling of the folder that holds the test binary. Creating it again when it exists
        // succeeds, so each picture can ask for the path afresh.
        const QString path = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../gallery"));
        QDir().mkpath(path);
        return path;
    }

    /// Whether every picture shown has arrived: the file thumbnails and the cited page.
    bool picturesArrived() const
    {
        // A thumbnail hidden inside the window is passed over: it will not be in the picture, so
        // it must not hold up the wait.
        for (const MediaThumbnail *thumbnail : window->findChildren<MediaThumbnail *>())
            if (thumbnail->isVisibleTo(window.get()) && thumbnail->isLoading())
                return false;
        for (const ChatPagePanel *page : window->findChildren<ChatPagePanel *>())
            if (page->isVisibleTo(window.get()) && page->isRendering())
                return false;
        return true;
    }

    void capture(const QString &state)
    {
        // The views must show the new state before the repaint, or the wait below would look at
        // the pictures of the state before.
        settle();
        waitForPictures();
        window->repaint(); // the thumbnails start loading at their first paint
        // A fatal failure here leaves capture only; the calling test goes on to its next state.
        ASSERT_TRUE(QTest::qWaitFor([&] { return picturesArrived(); }, 20000)) << state.toStdString();
        settle();
        waitForPictures();
        // The names are checked once per state, ahead of the palette changes. A fault is not
        // fatal, so the pictures are still written and show the screen concerned.
        const QStringList faults = accessibilityFaults(window.get());
        EXPECT_TRUE(faults.isEmpty()) << state.toStdString() << ": " << faults.join(QLatin1Char('\n')).toStdString();
        for (const bool dark : {false, true}) {
            window->setPalette(pv::Appearance::makePalette(dark));
            settle();
            waitForPictures();
            const QImage image = window->grab().toImage();
            // State "chat-empty" gives docai-chat-empty-light.png, then docai-chat-empty-dark.png;
            // files from an earlier run are overwritten.
            const QString file = QStringLiteral("%1/docai-%2-%3.png").arg(folder(), state, dark ? QStringLiteral("dark") : QStringLiteral("light"));
            ASSERT_TRUE(image.save(file)) << file.toStdString();
        }
        // Back to light, so that the next state is built and walked in the same palette as the
        // first.
        window->setPalette(pv::Appearance::makePalette(false));
        settle();
        waitForPictures();
    }
};

TEST_F(DocumentAIGallery, ChatDuplicatesAndTranslate)
{
    window->resize(1180, 760);
    // Chat: the drop prompt, then a conversation with a cited answer and its marked page.
    open(QStringLiteral("ai.chatPdf"));
    capture(QStringLiteral("chat-empty"));
    const QString pdf = path(QStringLiteral("plan.pdf"));
    // Three pages, with the date on the second only. The reply below cites page 2, which exists,
    // and page 9, which does not, so one picture shows both a link and a citation left as text.
    ASSERT_TRUE(PdfFixtures::writeDocument(pdf, PdfFixtures::Document({
        PdfFixtures::Page(QStringLiteral("An introduction to the plan."), QSizeF(420, 560)),
        PdfFixtures::Page(QStringLiteral("The key dates: the deadline is 5 March 2025."), QSizeF(420, 560)),
        PdfFixtures::Page(QStringLiteral("Thanks for reading."), QSizeF(420, 560))})));
    language.setResponder([](const ScriptedLanguageModel::Request &) {
        return QStringLiteral("The deadline is **5 March 2025** [p. 2]. Nothing else is dated [p. 9].");
    });
    add({pdf});
    // The fixture's add waits only until the file is listed; the chat reports ready separately,
    // and a question needs that.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->toolModel<ChatPdfModel>(ToolIds::aiChatPdf)->status().kind() == ChatPdfModel::Status::Kind::ready; }, 20000));
    capture(QStringLiteral("chat-starter"));
    model->toolModel<ChatPdfModel>(ToolIds::aiChatPdf)->setDraft(QStringLiteral("What are the key dates?"));
    model->toolModel<ChatPdfModel>(ToolIds::aiChatPdf)->ask();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->toolModel<ChatPdfModel>(ToolIds::aiChatPdf)->messages().size() == 2; }, 20000));
    capture(QStringLiteral("chat-answer"));

    // Duplicates: the sets found, then the Trash outcome.
    open(QStringLiteral("ai.findDuplicates"));
    capture(QStringLiteral("duplicates-empty"));
    QImage picture(320, 240, QImage::Format_RGB32);
    picture.fill(QColor(40, 120, 200));
    // The painter is a temporary that ends with this statement, so nothing is still painting on
    // the image when it is saved.
    QPainter(&picture).fillRect(40, 40, 120, 90, QColor(250, 200, 40));
    const QString a = path(QStringLiteral("a.jpg"));
    ASSERT_TRUE(picture.save(a, "JPEG", 95));
    // A byte-for-byte copy, hence an exact duplicate; b.jpg is a plain fill of another colour and
    // stays unique.
    QFile::copy(a, path(QStringLiteral("a copy.jpg")));
    picture.fill(QColor(200, 60, 60));
    ASSERT_TRUE(picture.save(path(QStringLiteral("b.jpg")), "JPEG", 95));
    add({a, path(QStringLiteral("a copy.jpg")), path(QStringLiteral("b.jpg"))});
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->toolModel<FindDuplicatesModel>(ToolIds::aiFindDuplicates)->phase().kind() == FindDuplicatesModel::Phase::Kind::ready; }, 60000));
    capture(QStringLiteral("duplicates-sets"));
    model->toolModel<FindDuplicatesModel>(ToolIds::aiFindDuplicates)->removeDuplicates(model->files(), [](const QString &) { return false; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->toolModel<FindDuplicatesModel>(ToolIds::aiFindDuplicates)->removeOutcome().has_value(); }, 20000));
    capture(QStringLiteral("duplicates-trash"));

    // Translate: two documents waiting, then done.
    language.setResponder([](const ScriptedLanguageModel::Request &request) {
        // The prompt is taken as instructions, a blank line, then a JSON object; adding 2 steps
        // over the two line feeds. With "Translate\n\n{…}" the index is 9 and the JSON starts at
        // 11.
        const QString json = request.prompt.mid(request.prompt.indexOf(QStringLiteral("\n\n")) + 2);
        QJsonObject texts = QJsonDocument::fromJson(json.toUtf8()).object();
        // Keys stay as they came and only the values change, so each translation can be matched to
        // the text it answers.
        for (auto it = texts.begin(); it != texts.end(); ++it)
            it.value() = QStringLiteral("ES: ") + it.value().toString();
        return QString::fromUtf8(QJsonDocument(texts).toJson(QJsonDocument::Compact));
    });
    open(QStringLiteral("ai.translate"));
    capture(QStringLiteral("translate-empty"));
    add({writeFile(QStringLiteral("report.txt"), "The quarterly report shows that sales grew in every region.\n\nOur team opened two new offices."),
         writeFile(QStringLiteral("notes.txt"), "Meeting notes from the planning session about the new offices.")});
    capture(QStringLiteral("translate-queue"));
    model->toolModel<TranslateModel>(ToolIds::aiTranslate)->start(model->files());
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->toolModel<TranslateModel>(ToolIds::aiTranslate)->isFinished(); }, 60000));
    capture(QStringLiteral("translate-done"));
    // The new list replaces the two finished documents: add waits for exactly one file, which it
    // would not reach if the old ones stayed.
    add({writeFile(QStringLiteral("one.txt"), "The quarterly report shows that sales grew in every region.")});
    capture(QStringLiteral("translate-file"));
}

} // namespace
