#pragma once

#include "Platform/Core/CancelToken.h"
#include "Platform/Core/GuiDelivery.h"
#include "Platform/Core/WorkQueue.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <optional>

/// Reads the facts of listed files (a video's length and size, a picture's size, a PDF's pages) off the GUI
/// thread, each with the probe it is given. The probes wait in one queue over the light lane that as many of
/// its threads take from as it has, one probe per turn: a large drop's probes keep none of them from a drag's
/// look or a key frame for longer than one probe. A file that is forgotten before its probe starts is never
/// probed; one forgotten while it is probed has its probe's token fired. What a probe finds reaches its
/// `apply` on the GUI thread while this object lives.
///
/// GUI thread. Going away fires the tokens of the probes still running and drops those waiting, without
/// waiting for any: a probe holds its own copy of what it calls.
class FileProbes final : public QObject {
    Q_OBJECT

public:
    template <class Value>
    using Probe = std::function<std::optional<Value>(const QUrl &, const CancelToken &)>;

    explicit FileProbes(QObject *parent = nullptr);
    ~FileProbes() override;

    /// Queues `probe` of the file `id` at `url`; `apply` receives what it finds (nothing: no call).
    template <class Value>
    void start(const QUuid &id, const QUrl &url, Probe<Value> probe, std::function<void(const Value &)> apply);

    /// Stops the probes of every file not in `listed`: those waiting never run, those running see their
    /// token fire.
    void forgetAllBut(const QSet<QUuid> &listed);
    /// Whether no probe is waiting or running.
    bool isIdle() const { return m_pending.isEmpty(); }

private:
    QHash<QUuid, CancelToken> m_pending; // a probe starts, and goes on, only while its token has not fired
    WorkQueue m_queue;
};

template <class Value>
void FileProbes::start(const QUuid &id, const QUrl &url, Probe<Value> probe, std::function<void(const Value &)> apply)
{
    const CancelToken token;
    m_pending.insert(id, token);
    m_queue.post([self = QPointer<FileProbes>(this), token, probe = std::move(probe), apply = std::move(apply), id,
                  url] {
        std::optional<Value> value;
        if (!token.isCancelled())
            value = probe(url, token);
        deliverIfAlive(self, [apply, id, value = std::move(value)](FileProbes &probes) {
            probes.m_pending.remove(id);
            if (value)
                apply(*value);
        });
    });
}
