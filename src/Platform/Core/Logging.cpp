/*
 * Defines the category objects declared in the header; a category given no level starts at Qt's
 * default, while speech starts at info and skips debug lines.
 */
#include "Platform/Core/Logging.h"

Q_LOGGING_CATEGORY(lcJobs, "pellovane.jobs")
Q_LOGGING_CATEGORY(lcMedia, "pellovane.media")
Q_LOGGING_CATEGORY(lcImaging, "pellovane.imaging")
Q_LOGGING_CATEGORY(lcPdf, "pellovane.pdf")
Q_LOGGING_CATEGORY(lcCache, "pellovane.cache")
Q_LOGGING_CATEGORY(lcHelpers, "pellovane.helpers")
Q_LOGGING_CATEGORY(lcSpeech, "pellovane.speech", QtInfoMsg) // the recogniser talks a lot: debug on request
Q_LOGGING_CATEGORY(lcViews, "pellovane.views")
Q_LOGGING_CATEGORY(lcBackground, "pellovane.background")
