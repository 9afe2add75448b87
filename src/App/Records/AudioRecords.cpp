// The audio tools' records.
#include "App/Records/FamilyRecords.h"
#include "App/Records/ToolBinding.h"

#include "App/ToolModels/AudioConvertModel.h"
#include "App/ToolModels/AudioTrimModel.h"

using ToolBinding::bind;

// With `firstFile`, `bind` wraps the trim model's single-file `start`: it gets the first file of
// the list, and an empty list starts nothing. The convert model gets the full list, and
// `recentsNamesFormat` adds the output's extension, so an .mp3 result reads "Converted to MP3".
QList<ToolRecord> FamilyRecords::audio()
{
    return {
        bind<AudioTrimModel>({.id = QStringLiteral("audio.trim"),
                              .start = ToolStart::firstFile,
                              .resultTitle = QStringLiteral("Trimmed"),
                              .recentsVerb = QStringLiteral("Trimmed"),
                              .batches = false}),
        bind<AudioConvertModel>({.id = QStringLiteral("audio.convert"),
                                 .start = ToolStart::wholeList,
                                 .workingTitle = QStringLiteral("Converting"),
                                 .resultTitle = QStringLiteral("Converted"),
                                 .recentsVerb = QStringLiteral("Converted"),
                                 .recentsNamesFormat = true}),
    };
}
