/*
 * Performs one HTTPS GET by hand on a TLS socket and streams the body into the caller's device.
 * Socket and timer signals drive a small state machine inside a local event loop: received bytes
 * collect in one buffer, the head is taken from it first and fixes how the body is framed, then
 * the body is consumed as it arrives. Handlers do not throw; they record the outcome and end the
 * loop, and the waiting call then turns that outcome into an exception or an answer. One finished
 * flag, shared by all handlers, makes late signals harmless.
 */
#include "Tools/Speech/HttpsGet.h"

#include "Engine/FileSystemError.h"
#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"

#include <QEventLoop>
#include <QHash>
#include <QIODevice>
#include <QSslSocket>
#include <QTimer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace HttpsGet {

namespace {

// The token is polled by a timer, so this is roughly the longest a cancel waits while the event
// loop is idle.
constexpr int kCancelPollMilliseconds = 50;
// Far more than any real answer's status line and headers; a longer head is no answer of ours.
constexpr qsizetype kMaxHeadBytes = 64 * 1024;
// Applies while no line end has been found, so a stream that never ends its size line cannot grow
// the buffer forever.
constexpr qsizetype kMaxChunkLineBytes = 1024;
constexpr quint16 kHttpsPort = 443;

QString unfinished()
{
    return QStringLiteral("The language model download didn't finish.");
}

// Builds the whole request as bytes. The body is written to the sink exactly as framed, with no
// decompression, which is why the identity encoding is asked for.
QByteArray requestFor(const QUrl &url)
{
    QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (url.hasQuery())
        target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    // QUrl gives an IPv6 host without its brackets, but the Host header needs them: "::1" becomes
    // "[::1]". A port is added only when it differs from 443.
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':'))
        host = '[' + host + ']';
    if (url.port() != -1 && url.port() != kHttpsPort)
        host += ':' + QByteArray::number(url.port());
    return "GET " + target + " HTTP/1.1\r\nHost: " + host +
           "\r\nUser-Agent: Pellovane\r\nAccept: */*\r\nAccept-Encoding: identity\r\nConnection: close\r\n\r\n";
}

/// The status line and headers of an answer; header names in lower case.
struct Head {
    int status = 0;
    QHash<QByteArray, QByteArray> headers;
};

// Splits at line feeds and trims away the carriage returns, so "HTTP/1.1 200 OK" gives status 200.
// Nothing is returned when the first line is not HTTP/1.x or its status is not a number.
std::optional<Head> parseHead(const QByteArray &text)
{
    const QList<QByteArray> lines = text.split('\n');
    const QList<QByteArray> statusLine = lines.value(0).trimmed().split(' ');
    if (statusLine.size() < 2 || !statusLine[0].startsWith("HTTP/1."))
        return std::nullopt;
    Head head;
    bool ok = false;
    head.status = statusLine[1].toInt(&ok);
    if (!ok)
        return std::nullopt;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        // Skips lines without a colon or with nothing before it. When a header is repeated, the
        // first value is kept.
        if (colon > 0) {
            const QByteArray name = lines[i].left(colon).trimmed().toLower();
            if (!head.headers.contains(name))
                head.headers.insert(name, lines[i].mid(colon + 1).trimmed());
        }
    }
    return head;
}

/// One exchange, driven by the socket's signals inside a local event loop.
class Exchange {
public:
    Exchange(const QUrl &url, std::chrono::milliseconds stallTimeout, QIODevice &sink, const QString &sinkName,
             const Progress &progress)
        : m_url(url), m_stallTimeout(stallTimeout), m_sink(sink), m_sinkName(sinkName), m_progress(progress)
    {
    }

    // Runs the exchange to its end and may be called once per object, since the buffer, framing
    // and result fields are never reset. The handlers capture this object and the token by
    // reference, so both must live until the loop has ended.
    Answer run(const QSslConfiguration &tls, const CancelToken &cancel)
    {
        // The request waits for the finished handshake, so nothing is sent before the server has
        // passed TLS verification.
        QObject::connect(&m_socket, &QSslSocket::encrypted, &m_socket, [this] { m_socket.write(requestFor(m_url)); });
        QObject::connect(&m_socket, &QSslSocket::readyRead, &m_socket, [this] { receive(); });
        // A server may end the TLS session (close_notify) and leave the connection open: that ends the
        // stream as much as closing the connection does.
        QObject::connect(&m_socket, &QSslSocket::errorOccurred, &m_socket, [this](QAbstractSocket::SocketError error) {
            if (error == QAbstractSocket::RemoteHostClosedError)
                serverClosed();
            else
                fail(ToolError(unfinished(), Error(QStringLiteral("download"), m_url.toString(),
                                                   QStringLiteral("download speech model"), m_socket.errorString())));
        });
        // A remote close can raise both this signal and the error above; the second call returns
        // at the finished flag.
        QObject::connect(&m_socket, &QSslSocket::disconnected, &m_socket, [this] { serverClosed(); });

        m_stall.setSingleShot(true);
        m_stall.setInterval(m_stallTimeout);
        QObject::connect(&m_stall, &QTimer::timeout, &m_socket, [this] {
            fail(ToolError(unfinished(), u"received nothing for %1 ms after %2 bytes"_s.arg(m_stallTimeout.count())
                                             .arg(m_bodyBytes)));
        });
        QTimer cancelPoll;
        QObject::connect(&cancelPoll, &QTimer::timeout, &m_socket, [this, &cancel] {
            // Ends the loop without recording a failure; the check after the loop throws, because
            // an exception must not travel through Qt's event loop.
            if (cancel.isCancelled())
                finish();
        });

        m_socket.setSslConfiguration(tls);
        m_socket.connectToHostEncrypted(m_url.host(), quint16(m_url.port(kHttpsPort)));
        m_stall.start();
        cancelPoll.start(kCancelPollMilliseconds);
        // Connecting may already have failed and set the flag. A quit before the loop starts has
        // no effect, so entering it then would wait for an end that has already passed.
        if (!m_finished)
            m_loop.exec();
        cancelPoll.stop();
        m_stall.stop();
        m_socket.abort();

        // The order sets the priority: a failed write is reported before a cancel, and a cancel
        // before a network failure. The token is read again here, so a cancel that came just as
        // the body completed still throws.
        if (m_writeFailure)
            throw *m_writeFailure;
        if (cancel.isCancelled())
            throw Cancelled();
        if (m_failure)
            throw *m_failure;
        return m_answer;
    }

private:
    enum class Framing { length, chunked, untilClosed };
    enum class ChunkPart { size, data, dataEnd };

    void receive()
    {
        if (m_finished)
            return;
        // Restarts the countdown, so the timeout limits the silence between arrivals and not the
        // length of the whole download.
        m_stall.start();
        m_buffer += m_socket.readAll();
        if (!m_head && !takeHead())
            return;
        takeBody();
    }

    // Reads the status line and headers once they are whole; false while they are not (or on failure).
    bool takeHead()
    {
        const qsizetype end = m_buffer.indexOf("\r\n\r\n");
        if (end < 0) {
            if (m_buffer.size() > kMaxHeadBytes)
                fail(ToolError(unfinished(), u"the answer's head is over %1 bytes"_s.arg(kMaxHeadBytes)));
            return false;
        }
        m_head = parseHead(m_buffer.left(end));
        // Removes the head and its blank line; whatever is left in the buffer is already the start
        // of the body.
        m_buffer.remove(0, end + 4);
        if (!m_head) {
            fail(ToolError(unfinished(), QStringLiteral("the answer is not HTTP")));
            return false;
        }
        const int status = m_head->status;
        if (status >= 300 && status < 400) {
            const QByteArray location = m_head->headers.value("location");
            if (location.isEmpty()) {
                fail(ToolError(unfinished(), u"the server answered %1 without a target"_s.arg(status)));
                return false;
            }
            m_answer.redirect = m_url.resolved(QUrl::fromEncoded(location));
            finish();
            return false;
        }
        if (status < 200 || status >= 300) {
            fail(ToolError(unfinished(), u"the server answered %1"_s.arg(status)));
            return false;
        }
        const QByteArray coding = m_head->headers.value("transfer-encoding").toLower();
        bool hasLength = false;
        const qint64 length = m_head->headers.value("content-length").toLongLong(&hasLength);
        // Chunked framing wins over a length when both are given. A missing, unreadable or
        // negative length leaves the close of the connection as the end mark.
        if (coding.contains("chunked")) {
            m_framing = Framing::chunked;
        } else if (hasLength && length >= 0) {
            m_framing = Framing::length;
            m_length = length;
        } else {
            m_framing = Framing::untilClosed;
        }
        return true;
    }

    // Consumes what the buffer holds. It also runs right after the head with an empty buffer, so
    // an answer of length 0 finishes at once instead of waiting for bytes.
    void takeBody()
    {
        if (m_framing != Framing::chunked) {
            // Bytes beyond the announced length are dropped: with length 10, 8 bytes written and 5
            // buffered, 2 are written and 3 discarded.
            const qint64 wanted = m_framing == Framing::length ? m_length - m_bodyBytes : m_buffer.size();
            write(m_buffer.left(qsizetype(std::min<qint64>(wanted, m_buffer.size()))));
            m_buffer.clear();
            if (m_framing == Framing::length && m_bodyBytes >= m_length)
                finish();
            return;
        }
        // Cycles through size line, data and closing line end, and returns whenever the buffer
        // runs short. The part and the bytes left stay in fields, so a chunk may be spread over
        // several reads. The flag in the condition stops the loop after a failed write.
        while (!m_finished) {
            if (m_chunkPart == ChunkPart::size) {
                const qsizetype end = m_buffer.indexOf("\r\n");
                if (end < 0) {
                    if (m_buffer.size() > kMaxChunkLineBytes)
                        fail(ToolError(unfinished(), QStringLiteral("a chunk's size line is too long")));
                    return;
                }
                QByteArray line = m_buffer.left(end);
                m_buffer.remove(0, end + 2);
                // Anything after a semicolon is a chunk extension and is ignored. The size is
                // hexadecimal: "1A;x" means 26 bytes.
                if (const qsizetype extension = line.indexOf(';'); extension >= 0)
                    line.truncate(extension);
                bool ok = false;
                m_chunkLeft = line.trimmed().toLongLong(&ok, 16);
                if (!ok || m_chunkLeft < 0) {
                    fail(ToolError(unfinished(), QStringLiteral("a chunk's size cannot be read")));
                    return;
                }
                if (m_chunkLeft == 0) {
                    finish(); // the last chunk; trailers carry nothing we need
                    return;
                }
                m_chunkPart = ChunkPart::data;
            } else if (m_chunkPart == ChunkPart::data) {
                if (m_buffer.isEmpty())
                    return;
                const qsizetype take = qsizetype(std::min<qint64>(m_chunkLeft, m_buffer.size()));
                write(m_buffer.left(take));
                m_buffer.remove(0, take);
                m_chunkLeft -= take;
                if (m_chunkLeft == 0)
                    m_chunkPart = ChunkPart::dataEnd;
            } else {
                // The two bytes may arrive in separate reads, so a lone one stays in the buffer
                // until the next.
                if (m_buffer.size() < 2)
                    return;
                if (!m_buffer.startsWith("\r\n")) {
                    fail(ToolError(unfinished(), QStringLiteral("a chunk does not end where its size says")));
                    return;
                }
                m_buffer.remove(0, 2);
                m_chunkPart = ChunkPart::size;
            }
        }
    }

    void write(const QByteArray &bytes)
    {
        if (bytes.isEmpty() || m_finished)
            return;
        // A short write counts as a failure too, and the byte count grows only for blocks the sink
        // took whole.
        if (m_sink.write(bytes) != bytes.size()) {
            m_writeFailure.emplace(QStringLiteral("write download file"), m_sinkName, m_sink.errorString());
            finish();
            return;
        }
        m_bodyBytes += bytes.size();
        if (m_progress)
            m_progress(m_framing == Framing::length && m_length >= 1
                           ? std::optional<double>(double(m_bodyBytes) / double(m_length))
                           : std::nullopt);
    }

    void serverClosed()
    {
        if (m_finished)
            return;
        // Must come before the verdicts below, since the last bytes may complete the body and turn
        // the close into a success.
        receive(); // what arrived with the close
        if (m_finished)
            return;
        if (!m_head)
            fail(ToolError(unfinished(), QStringLiteral("the server closed the connection before answering")));
        else if (m_framing == Framing::untilClosed)
            finish(); // without a length or chunks, the close is the end of the body
        else if (m_framing == Framing::length)
            fail(ToolError(unfinished(), u"received %1 of %2 bytes"_s.arg(m_bodyBytes).arg(m_length)));
        else
            fail(ToolError(unfinished(), u"the chunks ended after %1 bytes"_s.arg(m_bodyBytes)));
    }

    // Only the first failure is kept; later ones are usually consequences of it.
    void fail(ToolError error)
    {
        if (m_finished)
            return;
        m_failure.emplace(std::move(error));
        finish();
    }

    // May be called repeatedly. Quitting only asks the loop to return, so the flag is what stops
    // handlers that still run.
    void finish()
    {
        m_finished = true;
        m_loop.quit();
    }

    const QUrl m_url;
    const std::chrono::milliseconds m_stallTimeout;
    // The sink and the progress function are borrowed from the caller and must outlive the
    // exchange.
    QIODevice &m_sink;
    const QString m_sinkName;
    const Progress &m_progress;

    QSslSocket m_socket;
    QTimer m_stall;
    QEventLoop m_loop;
    bool m_finished = false;
    // Bytes received but not yet consumed, of the head or of the body.
    QByteArray m_buffer;
    std::optional<Head> m_head;
    // Meaningful only once the head has been accepted.
    Framing m_framing = Framing::untilClosed;
    qint64 m_length = 0;
    qint64 m_bodyBytes = 0;
    ChunkPart m_chunkPart = ChunkPart::size;
    qint64 m_chunkLeft = 0;
    Answer m_answer;
    std::optional<ToolError> m_failure;
    std::optional<FileSystemError> m_writeFailure;
};

} // namespace

Answer get(const QUrl &url, const QSslConfiguration &tls, std::chrono::milliseconds stallTimeout, QIODevice &sink,
           const QString &sinkName, const Progress &progress, const CancelToken &cancel)
{
    // An already cancelled call opens no connection.
    cancel.throwIfCancelled();
    Exchange exchange(url, stallTimeout, sink, sinkName, progress);
    return exchange.run(tls, cancel);
}

} // namespace HttpsGet
