/*
 * Keeps the result text and the file it was saved to in step: changing the text drops the saved
 * URL, and a successful save sets it again. A subclass calls `beginRun`, starts its run and ends
 * it with `publish`, supplying the file name and clearing its own extras through the virtual
 * methods.
 */
#include "App/AI/TextResultModel.h"

#include "App/AI/AiLogging.h"
#include "Tools/Language/TextExport.h"

TextResultModel::TextResultModel(LanguageServices language, OutputPolicy outputs, QString sourceName,
                                 QObject *parent)
    : LanguageRunModel(language, std::move(outputs), parent), m_sourceName(std::move(sourceName))
{
}

void TextResultModel::setResult(const QString &result)
{
    // Writing back the same text keeps the saved URL, since the file still matches.
    if (m_result == result)
        return;
    m_result = result;
    // The saved file no longer holds what is shown: "Save" comes back rather than "Saved · Show".
    setSavedURL(QUrl());
    Q_EMIT resultChanged();
}

void TextResultModel::reset()
{
    // Stopped first, so a run still going cannot fill in what is cleared below.
    stopRun();
    setPhase(TextPhase::idle());
    setResult(QString());
    setSavedURL(QUrl());
    setSaveError(QString());
    forgetResultExtras();
    Q_EMIT wasReset();
}

void TextResultModel::save()
{
    if (m_result.trimmed().isEmpty())
        return;
    try {
        const QString path = saveOutput(savedName(), [this](const QString &staged) { write(m_result, staged); });
        setSaveError(QString());
        setSavedURL(QUrl::fromLocalFile(path));
        qCInfo(lcAiTools).noquote() << "Saved" << path;
    } catch (...) {
        failSave(std::current_exception());
    }
}

void TextResultModel::beginRun(const QString &sourceName)
{
    setSavedURL(QUrl());
    setResult(QString());
    forgetResultExtras();
    m_sourceName = sourceName;
}

void TextResultModel::publish(const QString &text)
{
    // The text goes first, so whoever reacts to the done phase finds it in place.
    setResult(text);
    setPhase(TextPhase::done());
}

void TextResultModel::write(const QString &text, const QString &path) const
{
    TextExport::write(text, path, false);
}

void TextResultModel::setSavedURL(const QUrl &url)
{
    if (m_savedURL == url)
        return;
    m_savedURL = url;
    Q_EMIT savedURLChanged();
}
