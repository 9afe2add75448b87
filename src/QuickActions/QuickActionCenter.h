#pragma once

#include "Engine/Job.h"
#include "Model/FileItem.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

/// One output of a quick action that succeeded: the file it was made from and where the result went.
struct QuickActionOutput {
    FileItem source;
    FileResult result;
    bool operator==(const QuickActionOutput &) const = default;
};

/// Runs the quick actions that file-manager requests and menu-bar drops start, on a runner of its own, and
/// says when one produced outputs. So far only its success hook exists. GUI thread.
class QuickActionCenter final : public QObject {
    Q_OBJECT

public:
    /// Called on the GUI thread after a request produced at least one output, with the catalogue id of the
    /// tool that does the same work and the outputs in job order. Whoever installs it must not be kept
    /// alive by it.
    using SuccessHook = std::function<void(const QString &toolId, const QList<QuickActionOutput> &outputs)>;

    explicit QuickActionCenter(QObject *parent = nullptr);

    const SuccessHook &onSuccess() const { return m_onSuccess; }
    void setOnSuccess(SuccessHook hook) { m_onSuccess = std::move(hook); }

private:
    SuccessHook m_onSuccess;
};
