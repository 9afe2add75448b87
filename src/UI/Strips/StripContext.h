#pragma once

#include "Model/FileItem.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class JobRunner;

namespace pv {
class Desktop;
}

/// What the strips need of the application: the working files, the selected tool, each tool's runner and the
/// few operations the strips call. The application binds it to its model; tests use a recording fake. Emits
/// `changed()` whenever anything it answers changes (a runner's own state is followed through the runner).
/// GUI thread; it owns nothing the strips hold, and it must outlive them.
class StripContext : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    /// The working files.
    virtual QList<FileItem> files() const = 0;
    /// The selected tool's identifier, or empty on the home screen.
    virtual QString selectedToolId() const = 0;
    /// The runner of tool `toolId`, or null for a tool without one. The context owns it.
    virtual JobRunner *runner(const QString &toolId) const = 0;
    /// Whether the machine meets the tool's requirement right now (engine requirements included).
    virtual bool isSupported(const QString &toolId) const = 0;
    /// Whether the local language model can run now; tools needing it hide their strip otherwise.
    virtual bool isLanguageModelReady() const = 0;
    /// While the translate tool (which has no runner) is selected and has finished: the number of translated
    /// items; else nothing.
    virtual std::optional<int> finishedTranslationCount() const = 0;
    /// While the duplicate finder is selected: whether its duplicates have been moved to the Trash (its strip
    /// is then gone).
    virtual bool hasRemovedDuplicates() const = 0;

    /// Starts tool `toolId` on the working files with its current options.
    virtual void start(const QString &toolId) = 0;
    /// Stops the batch of tool `toolId`.
    virtual void cancel(const QString &toolId) = 0;
    /// Removes the failed items from `runner` and their files from the working list.
    virtual void removeFailedFiles(JobRunner &runner) = 0;
    /// Opens folders and reveals outputs.
    virtual pv::Desktop &desktop() = 0;

Q_SIGNALS:
    void changed();
};
