#pragma once

#include "App/ToolModels/BatchToolModel.h"
#include "App/ToolModels/SubtitlesPhase.h"
#include "Model/FileItem.h"
#include "Tools/Speech/Caption.h"
#include "Tools/Speech/Transcriber.h"
#include "Tools/Video/Subtitles/SubtitlesOptions.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class BackgroundWork;
class CaptionReplaceCommand;
class JobRunner;
class QUndoStack;

/// The subtitle editor's model: transcribes one video's speech into editable captions (off the GUI thread,
/// newest request only), tells the screens which caption is under the playhead, finds captions by text,
/// edits them with undo, and exports them through its own runner.
///
/// GUI thread. Every observed member is a property whose setter notifies only on a real change. Edits take
/// an undo stack the caller owns (null: the change cannot be undone); captions are named by id, and an id
/// not in the list changes nothing.
class SubtitlesModel final : public BatchToolModel {
    Q_OBJECT
    Q_PROPERTY(SubtitlesOptions options READ options WRITE setOptions NOTIFY optionsChanged)
    Q_PROPERTY(SubtitlesPhase phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(bool isTranscribing READ isTranscribing NOTIFY phaseChanged)
    Q_PROPERTY(QList<Caption> captions READ captions NOTIFY captionsChanged)
    Q_PROPERTY(std::optional<QUuid> selectedCaptionID READ selectedCaptionID WRITE setSelectedCaptionID NOTIFY
                   selectedCaptionIDChanged)
    Q_PROPERTY(std::optional<QUuid> activeCaptionID READ activeCaptionID NOTIFY activeCaptionIDChanged)
    Q_PROPERTY(bool followPlayback READ followPlayback WRITE setFollowPlayback NOTIFY followPlaybackChanged)
    Q_PROPERTY(std::optional<QUuid> editingCaptionID READ editingCaptionID WRITE setEditingCaptionID NOTIFY
                   editingCaptionIDChanged)
    Q_PROPERTY(bool isScrollingList READ isScrollingList WRITE setScrollingList NOTIFY isScrollingListChanged)
    Q_PROPERTY(std::optional<TranscriptionEngineKind> engineKind READ engineKind NOTIFY engineKindChanged)
    Q_PROPERTY(std::optional<QString> languageLabel READ languageLabel NOTIFY languageLabelChanged)
    Q_PROPERTY(std::optional<SubtitleOutput> lastExportedOutput READ lastExportedOutput NOTIFY
                   lastExportedOutputChanged)
    Q_PROPERTY(double seekTarget READ seekTarget NOTIFY seekTargetChanged)
    Q_PROPERTY(int seekToken READ seekToken NOTIFY seekTokenChanged)

public:
    using Phase = SubtitlesPhase;
    /// Makes the transcriber of one run, on the GUI thread; by default `TranscriberFactory::make`.
    using TranscriberMaker = std::function<std::unique_ptr<Transcriber>()>;

    /// The text typed into the focused caption and not yet written into `captions`.
    struct PendingEdit {
        QUuid id;
        QString text;
        friend bool operator==(const PendingEdit &, const PendingEdit &) = default;
    };

    explicit SubtitlesModel(QObject *parent = nullptr);
    SubtitlesModel(const OutputPolicy &outputs, QObject *parent);
    ~SubtitlesModel() override;

    /// For tests and the application: the engine maker used by the next transcription.
    void setTranscriberMaker(TranscriberMaker make);

    const SubtitlesOptions &options() const { return m_options; }
    void setOptions(const SubtitlesOptions &options);
    const Phase &phase() const { return m_phase; }
    bool isTranscribing() const { return m_phase.isTranscribing(); }
    const QList<Caption> &captions() const { return m_captions; }
    std::optional<QUuid> selectedCaptionID() const { return m_selectedCaptionID; }
    void setSelectedCaptionID(const std::optional<QUuid> &id);
    std::optional<QUuid> activeCaptionID() const { return m_activeCaptionID; }
    bool followPlayback() const { return m_followPlayback; }
    void setFollowPlayback(bool follow);
    std::optional<QUuid> editingCaptionID() const { return m_editingCaptionID; }
    void setEditingCaptionID(const std::optional<QUuid> &id);
    bool isScrollingList() const { return m_isScrollingList; }
    void setScrollingList(bool scrolling);
    std::optional<TranscriptionEngineKind> engineKind() const { return m_engineKind; }
    std::optional<QString> languageLabel() const { return m_languageLabel; }
    std::optional<SubtitleOutput> lastExportedOutput() const { return m_lastExportedOutput; }
    double seekTarget() const { return m_seekTarget; }
    int seekToken() const { return m_seekToken; }
    std::optional<PendingEdit> pendingEdit() const { return m_pendingEdit; }

    // Transcription

    /// Without a file: forgets the prepared file and resets the transcription state (not the runner). The
    /// prepared file again: nothing, so the user's work stays. Another file: transcribes it.
    void prepare(const std::optional<FileItem> &file);
    /// Empties the captions, enters `preparing` and transcribes `file` on a worker; returns at once. A run
    /// still going is cancelled and nothing of it is applied any more.
    void startTranscription(const FileItem &file);
    /// Resets the runner, then transcribes `file` anew.
    void retranscribe(const FileItem &file);
    /// Stops the running transcription and returns to `idle`; the captions stay.
    void cancelTranscription();

    // Playback and search

    /// Makes the caption under `seconds` the active one (none in a gap, at a caption's end, before the first).
    void updatePlayhead(double seconds);
    /// The last caption starting at or before `seconds`; the first one for an earlier time; none without any.
    std::optional<Caption> captionAtOrBefore(double seconds) const;
    /// The 1-based position of the active caption, else of the selected one; none when neither is listed.
    std::optional<int> currentPosition() const;
    /// Commits a pending edit (not undoable), stops list scrolling and asks the player to seek to `seconds`
    /// (0 for a negative time); every call changes `seekToken`.
    void seek(double seconds);
    /// Selects `caption` and seeks to its start.
    void selectAndSeek(const Caption &caption);
    /// The player started: commits a pending edit (not undoable) and lets the list follow again.
    void playbackStarted();
    /// The caption list follows the active caption only while nobody scrolls or edits it.
    bool shouldFollowActiveCaption() const;
    /// The ids of the captions whose one-line text contains `query` (trimmed of spaces and tabs), ignoring
    /// letter case, in list order; nothing for a blank query.
    QList<QUuid> matches(const QString &query) const;

    /// Commits a pending edit (not undoable) and exports the captions of `file` as the options say. The
    /// output kind is remembered only when the runner really starts the batch (it ignores a start while
    /// one runs).
    void exportCaptions(const FileItem &file);

    // Editing

    void setPendingEdit(const QUuid &id, const QString &text);
    /// Drops the pending edit only when it belongs to `id`.
    void clearPendingEdit(const QUuid &id);
    /// Writes the pending text into its caption; true when the caption list changed.
    bool commitPendingEdit(QUndoStack *undo);
    /// Sets a caption's text, limited to two lines ("Edit Caption").
    void updateText(const QUuid &id, const QString &text, QUndoStack *undo);
    /// Moves a caption's start and end by the given seconds, within its neighbours and keeping at least
    /// 0.2 s ("Nudge Timing").
    void nudge(const QUuid &id, double startBy, double endBy, QUndoStack *undo);
    /// Joins a caption with the next one and selects it ("Merge Captions").
    void mergeWithNext(const QUuid &id, QUndoStack *undo);
    /// Cuts a caption of two or more words in two at its middle word and selects the first half ("Split
    /// Caption").
    void split(const QUuid &id, QUndoStack *undo);
    /// Deletes a caption; a selected one passes the selection to the caption that followed it, else the
    /// last ("Delete Caption").
    void remove(const QUuid &id, QUndoStack *undo);

    /// `text` with its third and later lines joined onto the second with single spaces.
    static QString clampToTwoLines(const QString &text);

    /// The shortest caption a nudge leaves, in seconds.
    static constexpr double shortestNudgedCaption = 0.2;

Q_SIGNALS:
    void phaseChanged();
    void captionsChanged();
    void selectedCaptionIDChanged();
    void activeCaptionIDChanged();
    void followPlaybackChanged();
    void editingCaptionIDChanged();
    void isScrollingListChanged();
    void engineKindChanged();
    void languageLabelChanged();
    void lastExportedOutputChanged();
    void seekTargetChanged();
    void seekTokenChanged();

private:
    friend class CaptionReplaceCommand;

    void resetTranscription();
    /// Stops the current run: its work, its late phase reports and its result are ignored from now on.
    void endRun();
    void applyPhaseReport(quint64 run, const TranscriptionPhase &report);
    void finishTranscription(quint64 run, const TranscriptionResult &result);
    void failTranscription(quint64 run, const std::exception_ptr &error);

    std::optional<QUuid> captionIDAt(double seconds) const;
    std::optional<int> indexOf(const std::optional<QUuid> &id) const;
    /// The one way edits change `captions`: `count` captions from `position` become `replacement`, pushed
    /// onto `undo` as one command named `action` when a stack is given.
    void replace(int position, int count, const QList<Caption> &replacement, QUndoStack *undo,
                 const QString &action);
    /// Puts `replacement` in place of `count` captions from `position` (one change of `captions`); nothing
    /// for a range outside the list.
    void replaceSlice(int position, qsizetype count, const QList<Caption> &replacement);

    void setPhase(const Phase &phase);
    void setCaptions(const QList<Caption> &captions);
    void setActiveCaptionID(const std::optional<QUuid> &id);
    void setEngineKind(std::optional<TranscriptionEngineKind> kind);
    void setLanguageLabel(const std::optional<QString> &label);
    void setLastExportedOutput(std::optional<SubtitleOutput> output);
    void setSeekTarget(double seconds);

    BackgroundWork *const m_transcription;
    TranscriberMaker m_makeTranscriber;

    SubtitlesOptions m_options;
    Phase m_phase;
    QList<Caption> m_captions;
    std::optional<QUuid> m_selectedCaptionID;
    std::optional<QUuid> m_activeCaptionID;
    bool m_followPlayback = true;
    std::optional<QUuid> m_editingCaptionID;
    bool m_isScrollingList = false;
    std::optional<TranscriptionEngineKind> m_engineKind;
    std::optional<QString> m_languageLabel;
    std::optional<SubtitleOutput> m_lastExportedOutput;
    double m_seekTarget = 0;
    int m_seekToken = 0;
    std::optional<QUuid> m_preparedFileID;
    std::optional<PendingEdit> m_pendingEdit;
    /// The run whose reports and result still count; 0 when none does.
    quint64 m_currentRun = 0;
    quint64 m_lastRun = 0;
};
