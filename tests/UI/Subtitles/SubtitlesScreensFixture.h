#pragma once

#include "UI/Video/VideoScreensFixture.h"

#include "Model/ToolIds.h"
#include "UI/Subtitles/CaptionEditor.h"
#include "UI/Subtitles/CaptionList.h"
#include "UI/Subtitles/CaptionListModel.h"
#include "UI/Subtitles/CaptionRow.h"
#include "UI/Subtitles/SubtitlePreview.h"
#include "UI/Subtitles/SubtitlesEditor.h"

#include "App/Background/BackgroundWork.h"
#include "App/ToolModels/SubtitlesModel.h"
#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"

#include <QMutex>
#include <QSemaphore>

/// The languages a speech engine was asked to hear, in order. Written on the engine's thread.
class HeardLanguages {
public:
    void add(const QString &id)
    {
        const QMutexLocker lock(&m_mutex);
        m_ids << id;
    }
    QStringList ids() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_ids;
    }

private:
    mutable QMutex m_mutex;
    QStringList m_ids;
};

/// A speech engine for the screens: notes the language in `heard` when given, reports preparing, waits at
/// `atPreparing` when given, reports `fraction`, waits at `atFraction` when given, then returns its words or
/// throws its error.
class FakeTranscriber final : public Transcriber {
public:
    struct Script {
        QList<TranscribedWord> words;
        std::optional<QString> languageLabel;
        double fraction = 1.0;
        std::shared_ptr<QSemaphore> atPreparing;
        std::shared_ptr<QSemaphore> atFraction;
        std::optional<QString> failure;
        std::shared_ptr<HeardLanguages> heard;
    };

    /// The engine that hears `words` in `languageLabel` at once.
    static Script says(QList<TranscribedWord> words, std::optional<QString> languageLabel)
    {
        Script script;
        script.words = std::move(words);
        script.languageLabel = std::move(languageLabel);
        return script;
    }

    explicit FakeTranscriber(Script script) : m_script(std::move(script)) {}
    TranscriptionEngineKind engineKind() const override { return TranscriptionEngineKind::whisper; }
    TranscriptionResult transcribe(const QString &, const TranscriptionLanguage &language, const CancelToken &,
                                   const TranscriptionPhaseHandler &onPhase) const override
    {
        if (m_script.heard)
            m_script.heard->add(language.id);
        onPhase(TranscriptionPhase::preparing());
        if (m_script.atPreparing)
            m_script.atPreparing->acquire();
        onPhase(TranscriptionPhase::transcribing(m_script.fraction));
        if (m_script.atFraction)
            m_script.atFraction->acquire();
        if (m_script.failure)
            throw ToolError(*m_script.failure);
        return TranscriptionResult{m_script.words, m_script.languageLabel};
    }

private:
    Script m_script;
};

/// The subtitle tool in the main window, transcribed by a fake engine: "hello world", "second line", "hello
/// again", in English, over an 8-second clip.
class SubtitlesScreensTest : public VideoScreensTest {
protected:
    static QList<TranscribedWord> threeLines()
    {
        return {{"hello", 0.2, 0.9}, {"world", 0.9, 1.6}, {"second", 3.0, 3.7},
                {"line", 3.7, 4.4},  {"hello", 6.0, 6.7}, {"again", 6.7, 7.4}};
    }

    void TearDown() override
    {
        // An engine held at a gate must not outlive the test.
        for (const auto &gate : gates)
            gate->release(100);
        BackgroundWork::lane(BackgroundWork::Lane::lengthy).waitForDone();
        VideoScreensTest::TearDown();
    }

    SubtitlesModel &subs() { return *model->toolModel<SubtitlesModel>(ToolIds::videoSubtitles); }

    void speak(FakeTranscriber::Script script)
    {
        if (script.atPreparing)
            gates << script.atPreparing;
        if (script.atFraction)
            gates << script.atFraction;
        subs().setTranscriberMaker([script] { return std::make_unique<FakeTranscriber>(script); });
    }

    /// Opens the tool, drops an 8-second clip, and waits for the three captions.
    void openWithCaptions()
    {
        speak(FakeTranscriber::says(threeLines(), QStringLiteral("English")));
        open(QStringLiteral("video.subtitles"));
        dropFiles({clip(QStringLiteral("talk.mp4"), 8.0)});
        ASSERT_TRUE(QTest::qWaitFor([this] { return subs().phase() == SubtitlesPhase::ready(); }, 10000));
        settle();
        ASSERT_NE(editor(), nullptr);
    }

    CaptionEditor *editor() const { return shown<CaptionEditor>(QStringLiteral("captionEditor")); }
    CaptionList *list() const { return editor() ? editor()->list() : nullptr; }
    SubtitlePreview *preview() const { return shown<SubtitlePreview>(QStringLiteral("subtitlePreview")); }
    /// The live row put on caption `index`, as a click on that row puts it.
    CaptionRow *row(int index) { return list()->openRow(subs().captions().at(index).id); }

    /// The colour the list shows a little inside the left edge of caption `index`'s row, half-way down: the
    /// row's fill (clear when it has none).
    QColor rowFill(int index)
    {
        CaptionList *captions = list();
        const QRect place = captions->visualRect(captions->rows()->index(index));
        const QImage shown = captions->viewport()->grab().toImage();
        return shown.pixelColor(place.left() + 4, place.top() + (place.height() - CaptionList::spacing) / 2);
    }

    QList<std::shared_ptr<QSemaphore>> gates;
};
