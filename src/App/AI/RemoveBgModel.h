#pragma once

#include "Engine/JobRunner.h"
#include "Tools/AI/RemoveBackground/SubjectModel.h"

#include <QObject>

#include <memory>

/// The view model of the remove-background tool, so far its batch runner and the background model, both
/// made with the model and kept for its life: the background model stays loaded between batches and
/// previews of the session until it has been idle for a while. GUI thread.
class RemoveBgModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(JobRunner *runner READ runner CONSTANT)

public:
    explicit RemoveBgModel(QObject *parent = nullptr);

    JobRunner *runner() const { return m_runner; }
    /// The background model every job and preview of this tool shares.
    const std::shared_ptr<const SubjectModel> &subjectModel() const { return m_subjectModel; }

private:
    JobRunner *m_runner; // child of this model
    std::shared_ptr<const SubjectModel> m_subjectModel = std::make_shared<const SubjectModel>();
};
