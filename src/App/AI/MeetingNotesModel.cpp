/*
 * Turns one or more files into a single text and has the language model write notes from it.
 * `start` names the source, a worker extracts the files and generates from the joined text, and
 * the notes are then published. The output option plays no part in the run: `savedName` and
 * `write` both read it, which keeps extension and format in step.
 */
#include "App/AI/MeetingNotesModel.h"

#include "App/ToolModels/ChangeTracking.h"
#include "Engine/JobFiles.h"
#include "Platform/Core/CancelToken.h"
#include "Tools/Language/MeetingNotesGenerator.h"
#include "Tools/Language/SourceText.h"
#include "Tools/Language/TextExport.h"

#include <QStringList>

MeetingNotesModel::MeetingNotesModel(const ToolServices &services, QObject *parent)
    : MeetingNotesModel(services.language, services.outputs, parent)
{
}

MeetingNotesModel::MeetingNotesModel(LanguageServices language, OutputPolicy outputs, QObject *parent)
    : TextResultModel(language, std::move(outputs), QStringLiteral("Meeting"), parent)
{
}

void MeetingNotesModel::setOptions(const MeetingNotesOptions &options)
{
    if (storeIfChanged(m_options, options))
        Q_EMIT optionsChanged();
}

void MeetingNotesModel::start(const QList<FileItem> &files)
{
    if (files.isEmpty())
        return;
    beginRun(files.size() == 1 ? JobFiles::stem(files.first()) : QStringLiteral("Meeting"));
    startRun<QString>(
        QStringLiteral("Transcribing…"),
        [files, maker = transcriberMaker()](LanguageModel &model, const CancelToken &cancel,
                                           const LanguageStatusHandler &status) {
            QStringList texts;
            // An exception from one file leaves the loop, so the whole run fails rather than
            // giving notes with a part missing.
            for (const FileItem &file : files) {
                texts.append(SourceText::extract(file, cancel, status, maker).text);
                cancel.throwIfCancelled();
            }
            return MeetingNotesGenerator::generate(model, texts.join(QStringLiteral("\n\n")), cancel, status);
        },
        [this](QString notes) { publish(notes); });
}

QString MeetingNotesModel::savedName() const
{
    // The literal supplies the dot: source "standup" with extension "md" gives "standup notes.md".
    return sourceName() + QStringLiteral(" notes.") + MeetingNotesOutputs::fileExtension(m_options.output);
}

void MeetingNotesModel::write(const QString &text, const QString &path) const
{
    TextExport::write(text, path, m_options.output == MeetingNotesOutput::docx);
}
