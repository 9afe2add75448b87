#pragma once

#include <QWidget>

#include <functional>

/// The failure card of a single job: a warning symbol, the message as plain text, and "Try again", which calls
/// `onRetry` once per click. GUI thread.
class FailedResult final : public QWidget {
    Q_OBJECT

public:
    FailedResult(const QString &message, std::function<void()> onRetry, QWidget *parent = nullptr);
};
