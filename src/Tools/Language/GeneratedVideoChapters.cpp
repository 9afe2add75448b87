/*
 * Describes to the language model the record wanted for a video and turns the JSON it answers with
 * into a plain struct. `schema()` and `fromJson()` are tied together by the property names alone,
 * so a name changed in one must change in the other, or the field silently reads as empty.
 */
#include "Tools/Language/GeneratedVideoChapters.h"

#include "Platform/Language/GenerationSchema.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// A value that is missing or not an array gives an empty list. An entry that is not a string
// becomes an empty string and keeps its place, so the list is as long as the array.
QStringList strings(const QJsonValue &value)
{
    QStringList result;
    for (const QJsonValue &entry : value.toArray())
        result.append(entry.toString());
    return result;
}

} // namespace

const GenerationSchema &GeneratedVideoChapters::schema()
{
    using Type = SchemaProperty::Type;
    // Built on the first call and shared afterwards, so the returned reference stays valid; C++
    // makes this initialization thread-safe.
    static const GenerationSchema schema{
        QStringLiteral("GeneratedVideoChapters"),
        {{QStringLiteral("titleIdeas"), QStringLiteral("Three alternative, catchy title ideas for this video."),
          Type::stringList, {}},
         {QStringLiteral("summary"), QStringLiteral("A 2\u20133 sentence description of the video, for the YouTube box."),
          Type::string, {}},
         {QStringLiteral("chapters"),
          QStringLiteral("Chapters: a start time and a short title. The first chapter must start at 00:00. Use only "
                         "the [timestamps] shown in the transcript."),
          Type::objectList,
          {{QStringLiteral("timestamp"),
            QStringLiteral("Start time as MM:SS or H:MM:SS, taken from the transcript's [timestamps]."), Type::string, {}},
           {QStringLiteral("title"), QStringLiteral("A short chapter title."), Type::string, {}}}},
         {QStringLiteral("tags"), QStringLiteral("5\u201310 relevant tags or keywords, lowercase, no # symbol."),
          Type::stringList, {}}}};
    return schema;
}

GeneratedVideoChapters GeneratedVideoChapters::fromJson(const QJsonObject &object)
{
    GeneratedVideoChapters result;
    result.titleIdeas = strings(object.value(QStringLiteral("titleIdeas")));
    result.summary = object.value(QStringLiteral("summary")).toString();
    // Chapters keep the array's order, and their timestamps stay raw text: nothing here checks the
    // format or that the first one is 00:00.
    for (const QJsonValue &entry : object.value(QStringLiteral("chapters")).toArray()) {
        const QJsonObject chapter = entry.toObject();
        result.chapters.append({chapter.value(QStringLiteral("timestamp")).toString(),
                                chapter.value(QStringLiteral("title")).toString()});
    }
    result.tags = strings(object.value(QStringLiteral("tags")));
    return result;
}
