#pragma once

#include <QObject>

/// The view model of the chat-with-PDF tool, so far only its return to the idle, empty state. GUI thread.
class ChatPdfModel final : public QObject {
    Q_OBJECT

public:
    explicit ChatPdfModel(QObject *parent = nullptr);

    /// Back to idle and empty; announces it with `wasReset`.
    void reset();

Q_SIGNALS:
    void wasReset();
};
