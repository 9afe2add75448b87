/*
 * Keeps recent results as a JSON array in the settings and words the line shown for each. `load`
 * passes the stored bytes to `decode`, which hands each element to `entry`; one refused element
 * refuses the whole list. `adding` merges new results ahead of older ones but stores nothing, so
 * its result must go to `save`. Reading and writing share the key names and the reference date,
 * and the wording comes from the tool records, with the catalogue as fallback.
 */
#include "App/RecentFiles.h"

#include "App/Records/ToolRecords.h"
#include "App/Settings.h"
#include "Model/ToolCatalog.h"
#include "Util/Format.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QSet>
#include <QTimeZone>

#include <cmath>

namespace {

// These names are part of the stored format: `entry` refuses an element that lacks one of the six,
// so renaming a key makes lists saved earlier unreadable.
const QString kSourceName = QStringLiteral("sourceName");
const QString kSource = QStringLiteral("source");
const QString kOutput = QStringLiteral("output");
const QString kToolID = QStringLiteral("toolID");
const QString kOutputBytes = QStringLiteral("outputBytes");
const QString kDate = QStringLiteral("date");

QDateTime referenceDate()
{
    return QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
}

/// The tools whose line also gives the output's size.
bool isCompressTool(const QString &toolId)
{
    const ToolRecord *record = ToolRecords::find(toolId);
    return record && record->showsSizeSaving;
}

/// A stored URL: strictly parsed, and only a local file is accepted.
std::optional<QUrl> fileUrl(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    // Strict parsing refuses a malformed URL where tolerant parsing would repair it into a path
    // that was never stored.
    const QUrl url(value.toString(), QUrl::StrictMode);
    if (!url.isValid() || !url.isLocalFile() || url.toLocalFile().isEmpty())
        return std::nullopt;
    return url;
}

std::optional<qint64> integer(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // The limit lies just below 2^53 (about 9.007e15), up to which a double holds every whole
    // number exactly. So 1.5 and 1e16 are refused, while 1048576 passes.
    if (!std::isfinite(number) || number != std::trunc(number) || std::fabs(number) > 9.0e15)
        return std::nullopt;
    return qint64(number);
}

std::optional<RecentFile> entry(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue sourceName = object.value(kSourceName);
    const QJsonValue toolID = object.value(kToolID);
    const QJsonValue date = object.value(kDate);
    const std::optional<QUrl> source = fileUrl(object.value(kSource));
    const std::optional<QUrl> output = fileUrl(object.value(kOutput));
    const std::optional<qint64> outputBytes = integer(object.value(kOutputBytes));
    // A missing key reads as an undefined value, which fails these type checks, so absence needs
    // no test of its own.
    if (!sourceName.isString() || !toolID.isString() || !date.isDouble() || !std::isfinite(date.toDouble())
        || !source || !output || !outputBytes)
        return std::nullopt;
    RecentFile file;
    file.sourceName = sourceName.toString();
    file.source = *source;
    file.output = *output;
    file.toolID = toolID.toString();
    file.outputBytes = *outputBytes;
    // Seconds become whole milliseconds: 86400.5 gives 86400500, half a second into 2 January 2001
    // UTC. Rounding rather than truncating keeps an inexact double from losing a millisecond.
    file.date = referenceDate().addMSecs(std::llround(date.toDouble() * 1000.0));
    return file;
}

} // namespace

QString RecentFile::id() const
{
    return output.toLocalFile();
}

QString RecentFile::summary() const
{
    const QString phrase = RecentFiles::verb(toolID, output);
    if (isCompressTool(toolID))
        return phrase + QStringLiteral(" \u00B7 ") + Format::bytes(outputBytes);
    return phrase;
}

namespace RecentFiles {

QByteArray encode(const QList<RecentFile> &list)
{
    QJsonArray array;
    for (const RecentFile &file : list) {
        QJsonObject object;
        object.insert(kSourceName, file.sourceName);
        // The encoded form escapes spaces and non-ASCII characters, so the strict parser in
        // `fileUrl` can read it back.
        object.insert(kSource, file.source.toString(QUrl::FullyEncoded));
        object.insert(kOutput, file.output.toString(QUrl::FullyEncoded));
        object.insert(kToolID, file.toolID);
        object.insert(kOutputBytes, double(file.outputBytes));
        object.insert(kDate, double(referenceDate().msecsTo(file.date)) / 1000.0);
        array.append(object);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

std::optional<QList<RecentFile>> decode(const QByteArray &data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QList<RecentFile> list;
    const QJsonArray array = document.array();
    for (const QJsonValue &value : array) {
        std::optional<RecentFile> file = entry(value);
        if (!file)
            return std::nullopt;
        list.append(std::move(*file));
    }
    return list;
}

QList<RecentFile> load(const Settings &settings)
{
    const QVariant stored = settings.value(Settings::recentFilesKey());
    // Checked first because `toByteArray` would also convert other types, such as a string.
    if (stored.typeId() != QMetaType::QByteArray)
        return {};
    return decode(stored.toByteArray()).value_or(QList<RecentFile>());
}

QList<RecentFile> adding(const QList<RecentFile> &additions, const QList<RecentFile> &existing)
{
    // The output decides what is a duplicate: adding A to a list of B, A gives A, B, with the new
    // A's details. Repeats within `additions` itself stay.
    QSet<QUrl> outputs;
    for (const RecentFile &file : additions)
        outputs.insert(file.output);
    QList<RecentFile> combined = additions;
    for (const RecentFile &file : existing) {
        if (!outputs.contains(file.output))
            combined.append(file);
    }
    return combined.mid(0, limit);
}

void save(const QList<RecentFile> &list, Settings &settings)
{
    settings.setValue(Settings::recentFilesKey(), encode(list.mid(0, limit)));
}

QString verb(const QString &toolId, const QUrl &output)
{
    const ToolRecord *record = ToolRecords::find(toolId);
    if (record && record->recentsNamesFormat) {
        // For an output "photo.jpeg" the suffix becomes "JPEG" and then "JPG", giving "Converted
        // to JPG"; without a suffix the verb stands alone.
        QString extension = QFileInfo(output.path()).suffix().toUpper();
        if (extension.isEmpty())
            return record->recentsVerb;
        if (extension == QLatin1String("JPEG"))
            extension = QStringLiteral("JPG");
        return record->recentsVerb + QStringLiteral(" to ") + extension;
    }
    if (record && !record->recentsVerb.isEmpty())
        return record->recentsVerb;
    if (const std::optional<Tool> tool = ToolCatalog::tool(toolId))
        return QStringLiteral("Done with ") + tool->name;
    return QStringLiteral("Done with Pellovane");
}

} // namespace RecentFiles
