/*
 * Holds the data side of meeting notes: the schema the model fills, the reading of its JSON
 * answer, and the table of output formats with their stored names and display texts. The schema
 * and `fromJson()` must use the same property names, since a key that is not found reads as empty.
 * The format functions look up one shared table, so a stored name is written and read back from
 * the same row.
 */
#include "Tools/Language/MeetingNotes.h"

#include "Platform/Language/GenerationSchema.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// Anything but an array yields an empty list; an entry that is not a string is kept as an empty
// string.
QStringList strings(const QJsonValue &value)
{
    QStringList result;
    for (const QJsonValue &entry : value.toArray())
        result.append(entry.toString());
    return result;
}

// One output format with its texts. `stored` is the name `fromString()` looks for, so changing it
// makes values saved under the old name unreadable.
struct OutputRow {
    MeetingNotesOutput output;
    const char *stored;
    const char *title;
    const char *subtitle;
};

// `row()` picks from this table by fixed index, so the order matters: Markdown first, Word second.
const OutputRow kOutputs[] = {
    {MeetingNotesOutput::markdown, "markdown", "Markdown", "A .md file with headings"},
    {MeetingNotesOutput::docx, "docx", "Word document", "A .docx you can open in Word or Pages"},
};

// Any value other than `docx` gets the Markdown row, so a new format needs a branch here as well
// as a row in the table.
const OutputRow &row(MeetingNotesOutput output)
{
    return output == MeetingNotesOutput::docx ? kOutputs[1] : kOutputs[0];
}

} // namespace

const GenerationSchema &GeneratedMeetingNotes::schema()
{
    using Type = SchemaProperty::Type;
    // Created once, on first use, and then shared by all callers. The guide texts ask for an empty
    // string when no owner was named, which the Markdown rendering relies on to leave the owner
    // out.
    static const GenerationSchema schema{
        QStringLiteral("GeneratedMeetingNotes"),
        {{QStringLiteral("summary"), QStringLiteral("A 2–4 sentence summary of what the meeting covered."), Type::string, {}},
         {QStringLiteral("decisions"), QStringLiteral("Decisions that were actually made. Empty if none were."),
          Type::stringList, {}},
         {QStringLiteral("actionItems"), QStringLiteral("Action items agreed in the meeting."), Type::objectList,
          {{QStringLiteral("task"), QStringLiteral("What needs to be done."), Type::string, {}},
           {QStringLiteral("owner"),
            QStringLiteral("The person responsible, only if a name was mentioned; otherwise an empty string."),
            Type::string, {}}}},
         {QStringLiteral("openQuestions"), QStringLiteral("Questions raised but left unresolved. Empty if none."),
          Type::stringList, {}}}};
    return schema;
}

GeneratedMeetingNotes GeneratedMeetingNotes::fromJson(const QJsonObject &object)
{
    GeneratedMeetingNotes notes;
    notes.summary = object.value(QStringLiteral("summary")).toString();
    notes.decisions = strings(object.value(QStringLiteral("decisions")));
    // An entry that is not an object still adds an item, with both its task and owner empty.
    for (const QJsonValue &entry : object.value(QStringLiteral("actionItems")).toArray()) {
        const QJsonObject item = entry.toObject();
        notes.actionItems.append({item.value(QStringLiteral("task")).toString(), item.value(QStringLiteral("owner")).toString()});
    }
    notes.openQuestions = strings(object.value(QStringLiteral("openQuestions")));
    return notes;
}

const QList<MeetingNotesOutput> &MeetingNotesOutputs::allCases()
{
    static const QList<MeetingNotesOutput> cases{MeetingNotesOutput::markdown, MeetingNotesOutput::docx};
    return cases;
}

QString MeetingNotesOutputs::toString(MeetingNotesOutput output) { return QString::fromUtf8(row(output).stored); }
QString MeetingNotesOutputs::title(MeetingNotesOutput output) { return QString::fromUtf8(row(output).title); }
QString MeetingNotesOutputs::subtitle(MeetingNotesOutput output) { return QString::fromUtf8(row(output).subtitle); }
QString MeetingNotesOutputs::fileExtension(MeetingNotesOutput output)
{
    return output == MeetingNotesOutput::docx ? QStringLiteral("docx") : QStringLiteral("md");
}

std::optional<MeetingNotesOutput> MeetingNotesOutputs::fromString(const QString &stored)
{
    // The comparison is exact, including case: "docx" finds the Word row, while "DOCX" or an empty
    // string ends in no value, leaving the fallback to the caller.
    for (const OutputRow &row : kOutputs) {
        if (stored == QLatin1String(row.stored))
            return row.output;
    }
    return std::nullopt;
}
