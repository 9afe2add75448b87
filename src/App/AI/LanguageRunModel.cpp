/*
 * Drives what every language run shares: it moves between phases, turns an exception into a
 * detailed log line plus a sentence for the user, and passes saves to the output policy. On the
 * worker, the model check comes before the actual work, and status texts travel back through a
 * handler that posts them to the GUI thread.
 */
#include "App/AI/LanguageRunModel.h"

#include "App/AI/AiLogging.h"
#include "Engine/ToolError.h"
#include "Tools/Language/IntelligenceAvailability.h"

#include <QDateTime>

LanguageRunModel::LanguageRunModel(LanguageServices language, OutputPolicy outputs, QObject *parent)
    : QObject(parent), m_language(language), m_outputs(std::move(outputs)), m_run(*language.pool, this)
{
}

void LanguageRunModel::cancel()
{
    // Stopping comes first: a slot on `phaseChanged` may start a new run, and stopping afterwards
    // would end that one instead.
    stopRun();
    setPhase(TextPhase::idle());
}

void LanguageRunModel::setPhase(const TextPhase &phase)
{
    if (m_phase == phase)
        return;
    m_phase = phase;
    setSaveError(QString());
    Q_EMIT phaseChanged();
}

void LanguageRunModel::setSaveError(const QString &sentence)
{
    if (m_saveError == sentence)
        return;
    m_saveError = sentence;
    Q_EMIT saveErrorChanged();
}

void LanguageRunModel::failSave(const std::exception_ptr &error)
{
    qCWarning(lcAiTools).noquote() << metaObject()->className() << "could not save:" << Error::describe(error);
    setSaveError(ToolError::userMessage(error));
}

void LanguageRunModel::fail(const std::exception_ptr &error)
{
    qCWarning(lcAiTools).noquote() << metaObject()->className() << "failed:" << Error::describe(error);
    setPhase(TextPhase::failed(ToolError::userMessage(error)));
}

QString LanguageRunModel::saveOutput(const QString &name, const std::function<void(const QString &path)> &write) const
{
    return m_outputs.save(name, QDateTime::currentDateTime(), write).toLocalFile();
}

void LanguageRunModel::requireModel(const LanguageModel &model)
{
    if (const auto unavailable = IntelligenceAvailability::unavailable(model))
        throw ToolError(unavailable->message, unavailable->detail);
}

LanguageStatusHandler LanguageRunModel::statusReporter(const BackgroundWork::Reporter &reporter)
{
    return [this, reporter](const QString &status) {
        reporter.post([this, status] {
            // Without this test, a status that arrives after the phase has moved on would bring
            // the running phase back.
            if (m_phase.isRunning())
                setPhase(TextPhase::running(status));
        });
    };
}
