#pragma once

#include <QObject>

/// The view model of the Summarize tool, so far only its return to the idle, empty state. GUI thread.
class SummarizeModel final : public QObject {
    Q_OBJECT

public:
    explicit SummarizeModel(QObject *parent = nullptr);

    /// Back to idle and empty; announces it with `wasReset`.
    void reset();

Q_SIGNALS:
    void wasReset();
};
