#pragma once

#include "UI/Video/ToolJobStrip.h"

#include "Tools/Video/Subtitles/SubtitlesOptions.h"

class GlassSegmented;
class SubtitlesModel;

/// The three outputs as a glass segmented control: "Burn into video", "SRT file", "VTT file", or "Burn in",
/// "SRT", "VTT" in a compact strip. A click writes the model's output. GUI thread; the model outlives it.
class OutputSegmented final : public QWidget {
    Q_OBJECT

public:
    explicit OutputSegmented(SubtitlesModel &subs, QWidget *parent = nullptr);
    GlassSegmented *segmented() const { return m_segmented; }

protected:
    bool event(QEvent *event) override;

private:
    void rebuild(bool compact);

    SubtitlesModel &m_subs;
    GlassSegmented *m_segmented = nullptr;
    std::optional<bool> m_compact;
};

/// The subtitle tool's strip: the spoken language, the burnt-in caption style (dimmed and closed unless the
/// output is burn-in; left out of a compact strip), the output, and the main button that exports the
/// captions of the first clip ("Add subtitles", "Save SRT", "Save VTT"; "Listening…" and disabled while
/// transcribing), enabled once there are captions. While the export runs: its progress and Cancel.
/// GUI thread; the models outlive it.
class SubtitlesStrip final : public ToolJobStrip {
    Q_OBJECT

public:
    SubtitlesStrip(StripContext &context, AppModel &app, SubtitlesModel &subs, QWidget *parent = nullptr);

    /// Whether the export can start: the captions are ready and there is at least one.
    static bool canExport(const SubtitlesModel &subs);
};
