#pragma once

#include "Tools/Language/SubtitleCue.h"
#include "Tools/Language/TranslateInputFormat.h"

#include <QList>
#include <QStringList>

/// A document read for the language tools: its format, its text segments in document order and, for a
/// subtitle file, its cues (one segment per cue, in cue order; empty for text documents).
struct TranslatableDocument {
    TranslateInputFormat input = TranslateInputFormat::txt;
    QStringList segments;
    QList<SubtitleCue> cues;
};
