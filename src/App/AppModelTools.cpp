/*
 * Builds one model per tool record and passes group requests on to the models through the
 * functions the records carry. The constructor fills the entry list and the other methods only
 * walk it, so record order is also the order of each reset, commit or hand-over. A record that
 * leaves a function unset takes no part in that request and is skipped.
 */
#include "App/AppModelTools.h"

#include "App/Records/ToolServices.h"

AppModelTools::AppModelTools(const QList<ToolRecord> &records, const ToolServices &services, QObject *owner)
{
    m_entries.reserve(records.size());
    // Each entry keeps the address of the list's own element, so the loop must bind by reference,
    // and `records` must not be changed in a way that moves its elements.
    for (const ToolRecord &record : records)
        m_entries.append({&record, record.makeModel(services, owner)});
}

const ToolRecord *AppModelTools::record(const QString &toolId) const
{
    for (const Entry &entry : m_entries) {
        if (entry.record->id == toolId)
            return entry.record;
    }
    return nullptr;
}

QObject *AppModelTools::model(const QString &toolId) const
{
    for (const Entry &entry : m_entries) {
        if (entry.record->id == toolId)
            return entry.model;
    }
    return nullptr;
}

JobRunner *AppModelTools::runner(const QString &toolId) const
{
    for (const Entry &entry : m_entries) {
        if (entry.record->id == toolId)
            return entry.record->runner ? entry.record->runner(entry.model) : nullptr;
    }
    return nullptr;
}

QList<JobRunner *> AppModelTools::runners() const
{
    QList<JobRunner *> runners;
    for (const Entry &entry : m_entries) {
        if (entry.record->runner)
            runners.append(entry.record->runner(entry.model));
    }
    return runners;
}

void AppModelTools::resetRuns() const
{
    for (const Entry &entry : m_entries) {
        if (entry.record->resetRun)
            entry.record->resetRun(entry.model);
    }
}

void AppModelTools::commitPendingEdits() const
{
    for (const Entry &entry : m_entries) {
        if (entry.record->commitPendingEdit)
            entry.record->commitPendingEdit(entry.model);
    }
}

void AppModelTools::resetEditorsOnHome() const
{
    for (const Entry &entry : m_entries) {
        // The flag picks the occasion and the function does the work: `resetEditorsOnClear` calls
        // the same function under its own flag, so a tool can reset on either occasion, both or
        // neither.
        if (entry.record->resetsOnHome && entry.record->resetEditor)
            entry.record->resetEditor(entry.model);
    }
}

void AppModelTools::resetEditorsOnClear() const
{
    for (const Entry &entry : m_entries) {
        if (entry.record->resetsOnClear && entry.record->resetEditor)
            entry.record->resetEditor(entry.model);
    }
}

void AppModelTools::setPdfUnlockPrompt(PdfUnlockPrompt *prompt) const
{
    for (const Entry &entry : m_entries) {
        if (entry.record->setUnlockPrompt)
            entry.record->setUnlockPrompt(entry.model, prompt);
    }
}

void AppModelTools::setHelperPrograms(const HelperPrograms &programs) const
{
    for (const Entry &entry : m_entries) {
        if (entry.record->setHelperPrograms)
            entry.record->setHelperPrograms(entry.model, programs);
    }
}
