#pragma once

#include "App/AI/LanguageRunModel.h"
#include "Model/FileItem.h"

#include <QList>
#include <QString>
#include <QUrl>

/// A text-result tool (summaries, meeting notes, chapters): one run turns the chosen files into one text,
/// which the screen shows and may edit, and which `save` writes into the day's results folder on request,
/// always as a new file. GUI thread.
class TextResultModel : public LanguageRunModel {
    Q_OBJECT
    Q_PROPERTY(QString result READ result WRITE setResult NOTIFY resultChanged)
    Q_PROPERTY(QUrl savedURL READ savedURL NOTIFY savedURLChanged)
    Q_PROPERTY(bool isDone READ isDone NOTIFY phaseChanged)

public:
    using Phase = TextPhase;

    /// The text of the last finished run, with the user's edits.
    const QString &result() const { return m_result; }
    void setResult(const QString &result);
    /// The file the last successful save wrote; empty when none.
    const QUrl &savedURL() const { return m_savedURL; }
    bool isDone() const { return phase().kind() == TextPhase::Kind::done; }

    /// Begins a run over `files` in list order, replacing any run still going; an empty list does nothing.
    virtual void start(const QList<FileItem> &files) = 0;

    /// Stops the run and forgets the result and the saved file (which stays on disk); announced by
    /// `wasReset`.
    void reset();

    /// Writes `result`, untrimmed, into a new file of the day's results folder named after the source, and
    /// remembers it in `savedURL`. A blank result writes nothing; a failed save sets `saveError` and
    /// keeps the result.
    void save();

Q_SIGNALS:
    void resultChanged();
    void savedURLChanged();
    void wasReset();

protected:
    TextResultModel(LanguageServices language, OutputPolicy outputs, QString sourceName, QObject *parent);

    /// What a start does before its run: forgets the saved file, then the result, and names the source.
    void beginRun(const QString &sourceName);
    /// A finished run: the result, then the done phase.
    void publish(const QString &text);
    const QString &sourceName() const { return m_sourceName; }

    /// The saved file's name, from `sourceName()`.
    virtual QString savedName() const = 0;
    /// Writes `text` to `path`, whole or not at all. Throws FileSystemError. By default UTF-8 text.
    virtual void write(const QString &text, const QString &path) const;
    /// Forgets what a subclass keeps beside the result; called by `beginRun` and `reset`.
    virtual void forgetResultExtras() {}

private:
    void setSavedURL(const QUrl &url);

    QString m_result;
    QUrl m_savedURL;
    QString m_sourceName;
};
