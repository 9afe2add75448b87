/*
 * Turns the whisper program's JSON into segments, strict about the times and texts and lenient
 * about the language. Reading a file only loads its bytes and hands them to parse, which checks
 * the structure from the outside in. Faults go through fail, which throws, so a caller gets a
 * whole transcript or an exception and not a part of one.
 */
#include "Platform/Speech/WhisperTranscript.h"

#include "Platform/Core/Error.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

[[noreturn]] void fail(const QString &path, const QString &reason)
{
    throw Error(QStringLiteral("read"), path, QStringLiteral("read whisper transcript"), reason);
}

qint64 milliseconds(const QJsonObject &offsets, const QString &key, const QString &path)
{
    const QJsonValue value = offsets.value(key);
    // A missing key or a string is not a number, and 1200.5 differs from its floor of 1200; both
    // are refused rather than rounded.
    const double number = value.toDouble(std::nan(""));
    if (!value.isDouble() || number != std::floor(number))
        fail(path, QStringLiteral("a segment's offsets.%1 is not a whole number").arg(key));
    return qint64(number);
}

} // namespace

WhisperTranscript WhisperTranscript::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(path, file.errorString());
    const QByteArray bytes = file.readAll();
    // readAll does not report an error itself, so without this check a read that broke off would
    // look like a shorter file.
    if (file.error() != QFileDevice::NoError)
        fail(path, file.errorString());
    return parse(bytes, path);
}

WhisperTranscript WhisperTranscript::parse(const QByteArray &json, const QString &path)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        fail(path, error.errorString());
    if (!document.isObject())
        fail(path, QStringLiteral("not a JSON object"));
    const QJsonObject root = document.object();

    WhisperTranscript transcript;
    const QJsonValue result = root.value(QStringLiteral("result"));
    if (result.isObject()) {
        const QJsonValue language = result.toObject().value(QStringLiteral("language"));
        if (language.isString())
            transcript.language = language.toString();
    }

    const QJsonValue segments = root.value(QStringLiteral("transcription"));
    // An empty list passes and gives a transcript without segments.
    if (!segments.isArray())
        fail(path, QStringLiteral("no \"transcription\" list"));
    for (const QJsonValue &entry : segments.toArray()) {
        // An entry that is not an object becomes an empty one here and fails the check below.
        const QJsonObject segment = entry.toObject();
        const QJsonValue offsets = segment.value(QStringLiteral("offsets"));
        const QJsonValue text = segment.value(QStringLiteral("text"));
        if (!offsets.isObject() || !text.isString())
            fail(path, QStringLiteral("a segment without offsets or text"));
        transcript.segments.append({milliseconds(offsets.toObject(), QStringLiteral("from"), path),
                                    milliseconds(offsets.toObject(), QStringLiteral("to"), path), text.toString()});
    }
    return transcript;
}
