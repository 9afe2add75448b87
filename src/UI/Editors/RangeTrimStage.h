#pragma once

#include "UI/Components/TrimRangeBinding.h"
#include "UI/Components/VideoScrubber.h"
#include "UI/Video/JobToolStage.h"

#include "Model/FileItem.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class AppModel;
class AppServices;
class BatchToolModel;

/// A trim tool's main area, shared by the video and the audio trim: the job stage over one file (never a batch
/// queue), whose editor marks ranges of that file on the scrubber, several allowed. Until the file's length is
/// known the editor shows the file instead; with two files or more a note names the file used. The editor
/// prepares the model for the file when it first shows, for another file, and when the length arrives.
/// Removing empties the whole list. What tells the two tools apart is their `Config`. GUI thread; the models and
/// services outlive it.
class RangeTrimStage : public JobToolStage {
    Q_OBJECT

public:
    struct Config {
        QString name; ///< the stage's object name, and the prefix of its editor's and scrubber's
        QString emptyPrompt;
        QString formats;
        QStringList keepGoing;
        FileKind kind = FileKind::video; ///< what the scrubber shows: frames and the picture's size, or the waveform
        /// The file the tool works on among the listed ones; none when the list holds nothing it can trim.
        std::function<std::optional<FileItem>(const QList<FileItem> &)> fileOf;
        /// The note above the editor while two files or more are listed.
        std::function<QString(const FileItem &)> note;
        /// While the length is unknown: the file with the chip "Reading the clip…" (`ReadingClip`), else its
        /// plain preview.
        bool readingChip = false;
        /// Called with the file after every change of the model's options (not of the active range alone).
        std::function<void(const FileItem &)> optionsChanged;
    };

    /// What the editor reads and writes on its tool model.
    struct Ranges {
        BatchToolModel &model;
        /// Makes a scrubber's spec the editor of the model's ranges (`bindTrimRanges`).
        std::function<void(VideoScrubber::Spec &)> bind;
        /// Shows the model's ranges and active range on a scrubber.
        std::function<void(VideoScrubber &)> show;
        std::function<void(const FileItem &)> prepare;
        /// Calls `changed` after every change of the active range, while `context` lives.
        std::function<void(QObject *context, std::function<void()> changed)> followActive;
    };

protected:
    /// `trim` is any trim model `bindTrimRanges` takes that also has `prepare(std::optional<FileItem>)` and an
    /// `activeSegmentIDChanged` signal.
    template <typename TrimModelT>
    RangeTrimStage(const ToolStageInputs &inputs, AppModel &app, AppServices &services, TrimModelT &trim,
                   Config config, QWidget *parent)
        : RangeTrimStage(inputs, app, services, rangesOf(trim), std::move(config), parent)
    {
    }

private:
    template <typename TrimModelT>
    static Ranges rangesOf(TrimModelT &trim)
    {
        return {trim, [&trim](VideoScrubber::Spec &spec) { bindTrimRanges(spec, trim); },
                [&trim](VideoScrubber &scrubber) { scrubber.setRanges(trim.options().segments, trim.activeSegmentID()); },
                [&trim](const FileItem &file) { trim.prepare(file); },
                [&trim](QObject *context, std::function<void()> changed) {
                    QObject::connect(&trim, &TrimModelT::activeSegmentIDChanged, context, std::move(changed));
                }};
    }

    RangeTrimStage(const ToolStageInputs &inputs, AppModel &app, AppServices &services, Ranges ranges,
                   Config config, QWidget *parent);
};
