#pragma once

#include "App/ToolModels/BatchToolModel.h"
#include "Tools/AI/RemoveBackground/SubjectModel.h"

#include <QObject>

#include <memory>

/// The view model of the remove-background tool, so far its batch runner and the background model, both
/// made with the model and kept for its life: the background model stays loaded between batches and
/// previews of the session until it has been idle for a while. GUI thread.
class RemoveBgModel final : public BatchToolModel {
    Q_OBJECT

public:
    explicit RemoveBgModel(QObject *parent = nullptr);
    RemoveBgModel(const OutputPolicy &outputs, QObject *parent);

    /// The background model every job and preview of this tool shares.
    const std::shared_ptr<const SubjectModel> &subjectModel() const { return m_subjectModel; }

private:
    std::shared_ptr<const SubjectModel> m_subjectModel = std::make_shared<const SubjectModel>();
};
