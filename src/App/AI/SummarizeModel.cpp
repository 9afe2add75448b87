/*
 * Joins the text of the chosen files, has the language model summarize it, and remembers the
 * length used so the screen can tell when result and option no longer match. The first function
 * given to `startRun` works from copies taken at the start; the second stores the summary in the
 * model.
 */
#include "App/AI/SummarizeModel.h"

#include "App/ToolModels/ChangeTracking.h"
#include "Engine/JobFiles.h"
#include "Platform/Core/CancelToken.h"
#include "Tools/Language/SourceText.h"
#include "Tools/Language/Summarizer.h"

#include <QStringList>

SummarizeModel::SummarizeModel(const ToolServices &services, QObject *parent)
    : SummarizeModel(services.language, services.outputs, parent)
{
}

SummarizeModel::SummarizeModel(LanguageServices language, OutputPolicy outputs, QObject *parent)
    : TextResultModel(language, std::move(outputs), QStringLiteral("Summary"), parent)
{
}

void SummarizeModel::setOptions(const SummarizeOptions &options)
{
    if (storeIfChanged(m_options, options))
        Q_EMIT optionsChanged();
}

bool SummarizeModel::lengthChanged() const
{
    // Choosing the old length again makes this false without a new run.
    return isDone() && m_resultLength && *m_resultLength != m_options.length;
}

void SummarizeModel::start(const QList<FileItem> &files)
{
    if (files.isEmpty())
        return;
    beginRun(files.size() == 1 ? JobFiles::stem(files.first()) : QStringLiteral("%1 files").arg(files.size()));
    // Taken once, so the summary and the length recorded with it agree even if the option changes
    // during the run.
    const SummaryLength length = m_options.length;
    startRun<QString>(
        QStringLiteral("Reading…"),
        [files, length, maker = transcriberMaker()](LanguageModel &model, const CancelToken &cancel,
                                                    const LanguageStatusHandler &status) {
            QStringList texts;
            for (const FileItem &file : files) {
                texts.append(SourceText::extract(file, cancel, status, maker).text);
                // Ends a cancelled run before the next file is opened.
                cancel.throwIfCancelled();
            }
            return Summarizer::summarize(model, texts.join(QStringLiteral("\n\n")), length, cancel, status);
        },
        [this, length](QString summary) {
            setResult(summary);
            // Stored before `publish` sets the done phase, so `lengthChanged` can already compare
            // when that phase is announced.
            setResultLength(length);
            publish(summary);
        });
}

QString SummarizeModel::savedName() const
{
    return sourceName() + QStringLiteral(" summary.") + SummaryOutputs::fileExtension(m_options.output);
}

void SummarizeModel::forgetResultExtras()
{
    setResultLength(std::nullopt);
}

void SummarizeModel::setResultLength(std::optional<SummaryLength> length)
{
    if (storeIfChanged(m_resultLength, length))
        Q_EMIT resultLengthChanged();
}
