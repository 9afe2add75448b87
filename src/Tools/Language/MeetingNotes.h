#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct GenerationSchema;
class QJsonObject;

/// One action item the model found: what to do and who does it (empty when no name was mentioned).
struct GeneratedActionItem {
    QString task;
    QString owner;

    friend bool operator==(const GeneratedActionItem &, const GeneratedActionItem &) = default;
};

/// The record the model fills for a meeting, in this field order.
struct GeneratedMeetingNotes {
    QString summary;
    QStringList decisions;
    QList<GeneratedActionItem> actionItems;
    QStringList openQuestions;

    friend bool operator==(const GeneratedMeetingNotes &, const GeneratedMeetingNotes &) = default;

    /// The schema the model is asked to fill: the four fields with their guide texts.
    static const GenerationSchema &schema();
    /// The record in a JSON object shaped by `schema()` (as `LanguageSession::respondStructured` returns it).
    static GeneratedMeetingNotes fromJson(const QJsonObject &object);
};

/// How meeting notes are saved. Stored as "markdown", "docx"; the cases in this order form the list.
enum class MeetingNotesOutput { markdown, docx };

struct MeetingNotesOptions {
    MeetingNotesOutput output = MeetingNotesOutput::markdown;

    friend bool operator==(const MeetingNotesOptions &, const MeetingNotesOptions &) = default;
};

namespace MeetingNotesOutputs {
const QList<MeetingNotesOutput> &allCases();
QString toString(MeetingNotesOutput output);
std::optional<MeetingNotesOutput> fromString(const QString &stored);
QString title(MeetingNotesOutput output);
QString subtitle(MeetingNotesOutput output);
/// "md" or "docx", without the dot.
QString fileExtension(MeetingNotesOutput output);
} // namespace MeetingNotesOutputs
