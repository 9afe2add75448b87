#pragma once

#include "Model/FileItem.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class HelperPrograms;
class JobRunner;
class PdfUnlockPrompt;
class QObject;
struct ToolServices;

/// How the working files reach a tool's start when its strip starts it with the model's current options.
enum class ToolStart {
    /// The tool is started by its own screen only (an editor that needs typed input, a text tool).
    none,
    /// Every working file, in list order.
    wholeList,
    /// The first working file only.
    firstFile,
    /// The model's own state; the list is not handed over.
    withoutFiles,
};

/// Where files dropped on the window go while the tool is open.
enum class DropRoute {
    /// Into the working list, as for any tool.
    list,
    /// The last video into the video slot, the audio files into the clips.
    videoSlotAndAudios,
    /// The last video into the video slot, the last image becomes the logo.
    videoSlotAndLogo,
    /// The PDFs into the list, the last image becomes the logo.
    pdfsAndLogo,
};

/// What the application knows of one tool beyond its catalogue row: how its view model is made and driven,
/// and the words the shell uses for it. One record per tool identifier, kept in its family's folder; the
/// record's identifier is a catalogue row. The texts are filled by the family; the functions by
/// `ToolBinding::bind` from the model's own interface, and they take that model. Immutable once made.
struct ToolRecord {
    QString id{};

    /// How the strip starts the tool (`AppModel::startTool`).
    ToolStart start = ToolStart::none;
    /// What the job stage says while a batch runs ("Compressing").
    QString workingTitle{};
    /// The headline after a single-file run ("Compressed"). Present exactly for the tools whose runner the
    /// top bar and the strip follow as the selected tool's runner.
    std::optional<QString> resultTitle{};
    /// The recent-results line's verb ("Trimmed"); empty: "Done with " and the tool's name.
    QString recentsVerb{};
    /// The recents verb names the output's format: "Converted to MP4".
    bool recentsNamesFormat = false;
    /// The output is a smaller copy of the same content, so its size saving is worth stating.
    bool showsSizeSaving = false;
    /// The top bar offers to sort the working list of two or more files.
    bool offersSort = false;
    /// Each working file is a job of its own (false: one output from the whole list, or from its first file).
    bool batches = true;
    /// The tool has a control strip (the chat has none).
    bool hasStrip = true;
    /// Once its runner has finished, the strip shows the batch done face in place of the tool's own.
    bool endsOnBatchDone = false;
    DropRoute dropRoute = DropRoute::list;
    /// Going home resets the tool's editor (its logo and text).
    bool resetsOnHome = false;
    /// Clearing the list resets the tool's editor.
    bool resetsOnClear = false;

    /// Makes the view model, a child of `owner`, handing it the services it takes (a batch tool the results
    /// policy, a language tool the language model too).
    std::function<QObject *(const ToolServices &services, QObject *owner)> makeModel{};
    /// The model's batch runner; absent for a tool without one.
    std::function<JobRunner *(const QObject *model)> runner{};
    /// Starts the model on the working files as `start` says; absent when `start` is none.
    std::function<void(QObject *model, const QList<FileItem> &files)> startWith{};
    /// Stops the model's batch; absent without a runner.
    std::function<void(QObject *model)> cancel{};
    /// Forgets the last run: the runner's items, or a text tool's own result.
    std::function<void(QObject *model)> resetRun{};
    /// Resets the model's editor; absent for a model without one.
    std::function<void(QObject *model)> resetEditor{};
    /// Commits an edit still being typed; absent for a model without one.
    std::function<void(QObject *model)> commitPendingEdit{};
    /// Hands the helper programs' location to a model whose jobs run one.
    std::function<void(QObject *model, const HelperPrograms &programs)> setHelperPrograms{};
    /// Installs how a PDF model asks for passwords.
    std::function<void(QObject *model, PdfUnlockPrompt *prompt)> setUnlockPrompt{};
    /// Hands a dropped image to a watermark editor as its logo.
    std::function<void(QObject *model, const QUrl &image)> setLogo{};
};
