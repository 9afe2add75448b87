#pragma once

#include "UI/Video/VideoScreensFixture.h"

#include "UI/Audio/AudioClipLane.h"
#include "UI/Audio/ReplaceAudioEditor.h"
#include "UI/Audio/ReplacePreviewBuilder.h"
#include "UI/Shell/StageContainer.h"
#include "UI/Strips/MainButton.h"
#include "UI/Strips/OptionsButton.h"
#include "UI/Strips/ToolStrip.h"

#include "DesignSystem/Kit/PopoverLayer.h"

#include <QMouseEvent>

/// The main window with the audio screens, and what their tests share: tones made with ffmpeg, the editor and
/// its lanes, drags on a lane, clicks, the strip's main button and Options panel.
class AudioScreensTest : public VideoScreensTest {
protected:
    /// A sine tone of `seconds` at `frequency` Hz, AAC in M4A.
    static QString tone(const QString &name, double seconds, int frequency = 440)
    {
        return MediaFixtures::clip(name, MediaFixtures::sineSource(seconds, 44100, frequency)
                                             + QStringList{"-c:a", "aac", "-b:a", "128k"});
    }

    /// 3 s at 440 Hz, then 3 s at 880 Hz, AAC in M4A.
    static QString twoTone(const QString &name)
    {
        return MediaFixtures::clip(name, {"-f", "lavfi", "-i",
                                          "aevalsrc=if(lt(t\\,3)\\,0.5*sin(2*PI*440*t)\\,0.5*sin(2*PI*880*t)):s=44100:d=6",
                                          "-c:a", "aac", "-b:a", "128k"});
    }

    QWidget *stage() const { return window->findChild<StageContainer *>(QStringLiteral("stageContainer"))->currentStage(); }
    QWidget *strip() const { return window->findChild<ToolStrip *>(QStringLiteral("toolStrip"))->currentStrip(); }
    MainButton *mainButton() const { return shown<MainButton>(QStringLiteral("controlStrip.main")); }
    ReplaceAudioEditor *editor() const { return shown<ReplaceAudioEditor>(QStringLiteral("replaceAudioEditor")); }

    void click(QWidget *widget)
    {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        settle();
    }

    QWidget *openOptions()
    {
        auto *options = shown<OptionsButton>(QStringLiteral("controlStrip.options"));
        EXPECT_NE(options, nullptr);
        if (!options)
            return nullptr;
        click(options);
        return options->popover() ? options->popover()->panel() : nullptr;
    }

    void closeOptions()
    {
        if (auto *options = shown<OptionsButton>(QStringLiteral("controlStrip.options")); options && options->popover())
            options->popover()->dismiss();
        settle();
    }

    /// Drags on `lane` from the middle of `part` by `dx` pixels, in steps, and lets go.
    static void dragLane(AudioClipLane *lane, AudioClipLane::Part part, double dx)
    {
        const QPointF from = lane->partRect(part).center();
        QTest::mousePress(lane, Qt::LeftButton, {}, from.toPoint());
        const int steps = 8;
        for (int step = 1; step <= steps; ++step) {
            const QPointF at = from + QPointF(dx * step / steps, 0);
            QMouseEvent move(QEvent::MouseMove, at, lane->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(lane, &move);
        }
        const QPointF to = from + QPointF(dx, 0);
        QMouseEvent release(QEvent::MouseButtonRelease, to, lane->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(lane, &release);
    }

    /// Waits until the editor's player plays the newest preview (or the video, with no clips).
    static bool previewSettles(ReplaceAudioEditor *editor)
    {
        return QTest::qWaitFor([editor] {
            return editor->hasPlayer() && !editor->previewBuilder()->isBuilding()
                && (editor->lanes().isEmpty() || !editor->previewPath().isEmpty());
        }, 30000);
    }

    /// The preview files left in the temporary folder.
    static QStringList previewFiles()
    {
        return QDir(QDir::tempPath()).entryList({QStringLiteral("pellovane-replace-preview-*")},
                                                QDir::AllEntries | QDir::NoDotAndDotDot);
    }
};
