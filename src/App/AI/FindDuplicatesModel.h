#pragma once

#include "Engine/JobRunner.h"

#include <QObject>

/// The view model of the find-duplicates tool, so far only its batch runner, made with the model and kept for its
/// life. GUI thread.
class FindDuplicatesModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(JobRunner *runner READ runner CONSTANT)

public:
    explicit FindDuplicatesModel(QObject *parent = nullptr);

    JobRunner *runner() const { return m_runner; }

private:
    JobRunner *m_runner; // child of this model
};
