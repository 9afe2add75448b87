#pragma once

// The window bench's cases for the AI tools that make a file or a text from a photo or a document: summarize
// (a slow stand-in model), remove background and upscale (the real engines). GUI thread.

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

class AppModel;
class QWidget;
class StallTimeline;

namespace AiJobCases {

/// What one case measured: whether it finished, and from its start the elapsed time, the longest gap of the
/// heartbeat and the longest stretch of the GUI thread's own CPU time, in ms.
struct Measure {
    bool finished = false;
    qint64 elapsedMs = 0;
    qint64 stallMs = 0;
    qint64 busyMs = 0;
};

/// Whether `mode` names one of these cases ("summarize", "removeBg", "upscale").
bool handles(const QString &mode);
/// Whether the case needs the language model in place.
bool needsLanguageModel(const QString &mode);

/// Runs case `mode` on `urls` in `window` over `model`: the tool opened and the files listed and probed
/// first, then measured from the start (for remove background, from the drop, as the subjects are found
/// then) until the result shows. Remove background and upscale are started by the strip's main button, as
/// the user starts them. Nothing when the tool's engine is not in this build (said on stderr).
std::optional<Measure> run(const QString &mode, AppModel &model, QWidget &window, const QList<QUrl> &urls,
                           StallTimeline &timeline);

} // namespace AiJobCases
