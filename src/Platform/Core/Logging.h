#pragma once

#include <QLoggingCategory>

// One logging category per area, so a user or a developer can turn on exactly the trail they need
// (QT_LOGGING_RULES="pellovane.media.debug=true"). Failures are logged as warnings with their detail.
Q_DECLARE_LOGGING_CATEGORY(lcJobs)    // pellovane.jobs: the runner, outputs, moves
Q_DECLARE_LOGGING_CATEGORY(lcMedia)   // pellovane.media: reading, composing and exporting media
Q_DECLARE_LOGGING_CATEGORY(lcImaging) // pellovane.imaging: reading and writing images, metadata
Q_DECLARE_LOGGING_CATEGORY(lcPdf)     // pellovane.pdf: opening, rendering and writing PDFs
Q_DECLARE_LOGGING_CATEGORY(lcCache)   // pellovane.cache: thumbnails, waveforms
Q_DECLARE_LOGGING_CATEGORY(lcHelpers) // pellovane.helpers: child programs (lame, cwebp, whisper-cli)
Q_DECLARE_LOGGING_CATEGORY(lcSpeech)  // pellovane.speech: the speech recogniser and its models
Q_DECLARE_LOGGING_CATEGORY(lcViews)   // pellovane.views: the screens' own background work (pages, previews)
Q_DECLARE_LOGGING_CATEGORY(lcBackground) // pellovane.background: the background lanes and their queues
