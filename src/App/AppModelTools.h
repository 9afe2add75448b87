#pragma once

#include "App/Records/ToolRecord.h"

#include <QList>
#include <QObject>
#include <QString>

class HelperPrograms;
class JobRunner;
class PdfUnlockPrompt;
struct ToolServices;

/// Every tool's view model, made once from the tools' records in their order as children of the owner, which
/// deletes them; and what the application model asks of them as a group. GUI thread.
class AppModelTools {
public:
    struct Entry {
        const ToolRecord *record = nullptr;
        QObject *model = nullptr;
    };

    /// Makes a model for every record of `records` (which must outlive this), handing each the `services` it
    /// takes.
    AppModelTools(const QList<ToolRecord> &records, const ToolServices &services, QObject *owner);

    const QList<Entry> &entries() const { return m_entries; }
    /// The record of `toolId`, or null.
    const ToolRecord *record(const QString &toolId) const;
    /// The model of `toolId`, or null.
    QObject *model(const QString &toolId) const;
    /// The runner of a job-based tool; null for the others and for unknown identifiers.
    JobRunner *runner(const QString &toolId) const;
    /// Every runner, in record order.
    QList<JobRunner *> runners() const;

    /// Forgets every tool's last run: the runners' items and the text tools' results.
    void resetRuns() const;
    /// Commits an edit still being typed in any tool.
    void commitPendingEdits() const;
    /// Resets the editors that going home resets.
    void resetEditorsOnHome() const;
    /// Resets the editors that clearing the list resets.
    void resetEditorsOnClear() const;
    /// Installs how the PDF tools ask for a locked file's password (not owned; null: locked files are not asked
    /// about).
    void setPdfUnlockPrompt(PdfUnlockPrompt *prompt) const;
    /// Hands the helper programs' location to the tools whose jobs call them.
    void setHelperPrograms(const HelperPrograms &programs) const;

private:
    QList<Entry> m_entries;
};
