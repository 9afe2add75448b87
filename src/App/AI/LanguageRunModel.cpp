#include "App/AI/LanguageRunModel.h"

#include "App/AI/AiLogging.h"
#include "Engine/FileSystemError.h"
#include "Engine/ToolError.h"
#include "Tools/Language/IntelligenceAvailability.h"

#include <QDateTime>
#include <QDir>

LanguageRunModel::LanguageRunModel(LanguageServices language, OutputPolicy outputs, QObject *parent)
    : QObject(parent), m_language(language), m_outputs(std::move(outputs)), m_run(*language.pool, this)
{
}

void LanguageRunModel::cancel()
{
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

QString LanguageRunModel::saveDestination(const QString &name) const
{
    const QString folder = m_outputs.datedDirectory(QDateTime::currentDateTime()).toLocalFile();
    if (!QDir().mkpath(folder))
        throw FileSystemError(QStringLiteral("create the results folder"), folder, QStringLiteral("mkpath failed"));
    return OutputPolicy::uniqueDestination(QUrl::fromLocalFile(folder), name).toLocalFile();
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
            if (m_phase.isRunning())
                setPhase(TextPhase::running(status));
        });
    };
}
