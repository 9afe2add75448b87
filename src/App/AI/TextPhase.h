#pragma once

#include <QString>

/// Where a text-result tool stands (summaries, notes, chapters, receipts): idle, running with the status text
/// the screen shows, done (a text result is ready), review (receipt rows are ready to check), or failed with
/// the sentence shown. Equal when the case and its text are equal. A plain value.
class TextPhase {
public:
    enum class Kind { idle, running, done, review, failed };

    static TextPhase idle() { return TextPhase(Kind::idle, {}); }
    static TextPhase running(QString status) { return TextPhase(Kind::running, std::move(status)); }
    static TextPhase done() { return TextPhase(Kind::done, {}); }
    static TextPhase review() { return TextPhase(Kind::review, {}); }
    static TextPhase failed(QString message) { return TextPhase(Kind::failed, std::move(message)); }

    TextPhase() = default;

    Kind kind() const { return m_kind; }
    bool isRunning() const { return m_kind == Kind::running; }
    /// The status of a running phase; empty otherwise.
    QString status() const { return isRunning() ? m_text : QString(); }
    /// The sentence of a failed phase; empty otherwise.
    QString message() const { return m_kind == Kind::failed ? m_text : QString(); }

    bool operator==(const TextPhase &) const = default;

private:
    TextPhase(Kind kind, QString text) : m_kind(kind), m_text(std::move(text)) {}

    Kind m_kind = Kind::idle;
    QString m_text;
};
