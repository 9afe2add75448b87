#pragma once

#include "Engine/Job.h"
#include "Tools/Video/Subtitles/SubtitlesOptions.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

namespace pv {
class Desktop;
}

/// The card of a finished subtitle export: how many captions, what was made ("SRT file · English"), and
/// "Show in Files", "Open" and a drag chip for the first output, and "Subtitle another" when the owner
/// offers starting over. Reveal, open and drag go through the desktop; only finished outputs are handed out.
/// GUI thread; the desktop outlives the card.
class SubtitleResult final : public QWidget {
    Q_OBJECT

public:
    struct Spec {
        SubtitleOutput output = SubtitleOutput::srt;
        int captionCount = 0;
        std::optional<QString> languageLabel;
        QList<FileResult> results;
        std::function<void()> onStartOver;
    };

    SubtitleResult(pv::Desktop &desktop, Spec spec, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    pv::Desktop &m_desktop;
    Spec m_spec;
};
