#pragma once

#include "Engine/Job.h"

#include <QList>

#include <mutex>

/// Collects progress reports in the order they arrive. The sink may be called from any thread while the log
/// lives; read `values` once the work has finished.
struct ProgressLog {
    std::mutex mutex;
    QList<double> values;

    ProgressCallback sink()
    {
        return [this](double value) {
            std::lock_guard lock(mutex);
            values.append(value);
        };
    }
};
