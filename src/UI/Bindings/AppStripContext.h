/*
 * Connects the strips to the running application: a strip asks through StripContext about files,
 * tools, job runners and finished results, and sends start, cancel and clean-up commands back the
 * same way. The class holds no data of its own, only references to the model, the requirement
 * probes and the desktop.
 */
#pragma once

#include "UI/Strips/StripContext.h"

class AppModel;
class ToolRequirementProbes;

/// The strips' view of the application model. GUI thread; the model, the probes and the desktop must
/// outlive it.
class AppStripContext final : public StripContext {
    Q_OBJECT

public:
    AppStripContext(AppModel &model, const ToolRequirementProbes &requirements, pv::Desktop &desktop,
                    QObject *parent = nullptr);

    QList<FileItem> files() const override;
    QString selectedToolId() const override;
    JobRunner *runner(const QString &toolId) const override;
    bool isSupported(const QString &toolId) const override;
    bool isLanguageModelReady() const override;
    std::optional<int> finishedTranslationCount() const override;
    bool hasRemovedDuplicates() const override;
    void start(const QString &toolId) override;
    void cancel(const QString &toolId) override;
    void removeFailedFiles(JobRunner &runner) override;
    pv::Desktop &desktop() override;

private:
    // The three references are bound at construction and cannot be re-pointed, so a different
    // model needs a new context.
    AppModel &m_model;
    const ToolRequirementProbes &m_requirements;
    pv::Desktop &m_desktop;
};
