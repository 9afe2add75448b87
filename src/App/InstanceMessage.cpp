/*
 * Builds and reads the messages one start of the program sends another. `pathsFromArguments` turns
 * a command line into the absolute paths that `encode` packs behind a verb, and `encodeRequest`
 * packs an id the same way. Both finish in `framed`, which puts the length in front. `decode`
 * takes the payload with that length already removed, and tells the forms apart by the same verb
 * constants.
 */
#include "App/InstanceMessage.h"

#include "App/QuickActions/FileManagerRequest.h"

#include <QDir>
#include <QRegularExpression>
#include <QUrl>
#include <QtEndian>

namespace InstanceMessage {
namespace {

const QByteArray activateVerb = QByteArrayLiteral("activate");
const QByteArray openVerb = QByteArrayLiteral("open");
const QByteArray requestVerb = QByteArrayLiteral("request");

// The length counts the payload only, not its own four bytes: "activate" becomes 00 00 00 08 and
// eight letters, twelve bytes in all.
QByteArray framed(const QByteArray &payload)
{
    QByteArray message(4, '\0');
    qToBigEndian<quint32>(quint32(payload.size()), message.data());
    return message + payload;
}

} // namespace

QStringList pathsFromArguments(const QStringList &arguments, const QString &workingFolder)
{
    // The "://" is required, so a file name that merely holds a colon, such as "a:b.mp4", still
    // counts as a path.
    static const QRegularExpression otherScheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    const QDir base(workingFolder);
    QStringList paths;
    for (const QString &argument : arguments) {
        if (argument.isEmpty())
            continue;
        if (argument.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
            const QUrl url(argument);
            if (url.isLocalFile() && !url.toLocalFile().isEmpty())
                paths.append(QDir::cleanPath(url.toLocalFile()));
            continue;
        }
        if (otherScheme.match(argument).hasMatch())
            continue;
        paths.append(QDir::cleanPath(base.absoluteFilePath(argument)));
    }
    return paths;
}

QByteArray encode(const QStringList &paths, int *leftOut)
{
    if (leftOut)
        *leftOut = 0;
    if (paths.isEmpty())
        return framed(activateVerb);
    QByteArray payload = openVerb;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QByteArray path = paths[i].toUtf8();
        // The 1 is the NUL before the path. Packing stops at the first path that does not fit,
        // even if a later one is shorter: stopping at index 7 of 10 reports 3 left out.
        if (payload.size() + 1 + path.size() > maxPayloadBytes) {
            if (leftOut)
                *leftOut = int(paths.size() - i);
            break;
        }
        payload += '\0';
        payload += path;
    }
    return framed(payload);
}

QByteArray encodeRequest(const QString &id)
{
    return framed(requestVerb + '\0' + id.toUtf8());
}

std::optional<Request> decode(const QByteArray &payload)
{
    if (payload.size() > maxPayloadBytes)
        return std::nullopt;
    if (payload == activateVerb)
        return Request{};
    const QList<QByteArray> parts = payload.split('\0');
    // Exactly two parts are needed, so a "request" with a further NUL falls through to the "open"
    // test and is refused there.
    if (parts.size() == 2 && parts.first() == requestVerb) {
        const QString id = QString::fromUtf8(parts[1]);
        if (!FileManagerService::isRequestID(id))
            return std::nullopt;
        Request request;
        request.requestID = id;
        return request;
    }
    if (parts.size() < 2 || parts.first() != openVerb)
        return std::nullopt;
    Request request;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString path = QString::fromUtf8(parts[i]);
        // A relative path is dropped without refusing the rest of the message.
        if (QDir::isAbsolutePath(path))
            request.paths.append(path);
    }
    return request;
}

} // namespace InstanceMessage
