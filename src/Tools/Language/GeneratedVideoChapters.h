#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct GenerationSchema;
class QJsonObject;

/// One chapter as the model wrote it: a start time text (untrusted; "MM:SS" or "H:MM:SS" is asked for) and a
/// title.
struct GeneratedChapter {
    QString timestamp;
    QString title;

    friend bool operator==(const GeneratedChapter &, const GeneratedChapter &) = default;
};

/// The record the model fills for a video, in this field order.
struct GeneratedVideoChapters {
    QStringList titleIdeas;
    QString summary;
    QList<GeneratedChapter> chapters;
    QStringList tags;

    friend bool operator==(const GeneratedVideoChapters &, const GeneratedVideoChapters &) = default;

    /// The schema the model is asked to fill: the four fields with their guide texts.
    static const GenerationSchema &schema();
    /// The record in a JSON object shaped by `schema()` (as `LanguageSession::respondStructured` returns it).
    static GeneratedVideoChapters fromJson(const QJsonObject &object);
};
