#pragma once

#include "UI/Stage/StageServices.h"
#include "UI/Video/JobToolStage.h"

#include "Engine/Job.h"
#include "Model/FileItem.h"
#include "Model/Tool.h"

#include <QWidget>

#include <functional>
#include <optional>

class TranscribeModel;
class QPlainTextEdit;

/// The finished transcript of one recording: a card with its preview (one paragraph of caption text, read on
/// the pool; "The transcript is ready in the file below." while none), the drag-out tile, "Show in Files",
/// "Copy text" and the keep-going tools. Copy takes a plain transcript whole and a caption file's captions one
/// per line; a transcript that cannot be read leaves the clipboard as it was. GUI thread; the services
/// outlive the view.
class TranscriptResult final : public QWidget {
    Q_OBJECT

public:
    TranscriptResult(StageServices services, FileResult output, FileItem source, QList<Tool> keepGoing,
                     std::function<void(const Tool &)> onKeepGoing, QWidget *parent = nullptr);

    /// The preview shown now (empty: the fallback sentence).
    QString previewText() const { return m_preview; }
    /// Whether the transcript file has been read (or found unreadable).
    bool isLoaded() const { return m_loaded; }
    void copyText();

Q_SIGNALS:
    /// The transcript file has been read.
    void loaded();

private:
    void load();

    StageServices m_services;
    FileResult m_output;
    QPlainTextEdit *m_text;
    QString m_preview;
    std::optional<QString> m_copy;
    bool m_loaded = false;
};

/// The transcribe tool's main area: the job stage over its runner, with the transcript as the single result.
/// GUI thread.
class TranscribeStage final : public JobToolStage {
    Q_OBJECT

public:
    TranscribeStage(const ToolStageInputs &inputs, TranscribeModel &transcribe, QWidget *parent = nullptr);
};
