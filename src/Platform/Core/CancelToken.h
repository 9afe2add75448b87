#pragma once

#include <chrono>
#include <exception>
#include <memory>

/// Thrown by work that stopped because its `CancelToken` fired. It is not a failure: the batch runner changes
/// no item state for it and it is never shown to the user.
class Cancelled final : public std::exception {
public:
    const char *what() const noexcept override { return "cancelled"; }
};

/// One cancellation flag shared by whoever may cancel (the runner) and the work that honours it (a job, an
/// export, a child program). Copies share the same flag. Every member is safe from any thread.
class CancelToken {
public:
    CancelToken();

    /// Fires the token; wakes every `waitFor` in progress. Firing twice is harmless.
    void cancel() const;
    bool isCancelled() const;

    /// Throws `Cancelled` when the token has fired.
    void throwIfCancelled() const;

    /// Sleeps up to `duration`, returning early when the token fires. Returns true when it fired.
    bool waitFor(std::chrono::milliseconds duration) const;

    /// A token that never fires, for work started outside a batch.
    static const CancelToken &none();

private:
    struct State;
    std::shared_ptr<State> m_state;
};
