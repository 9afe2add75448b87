/*
 * Defines the logging category that the AI tool models write to.
 */
#include "App/AI/AiLogging.h"

Q_LOGGING_CATEGORY(lcAiTools, "pellovane.ai")
