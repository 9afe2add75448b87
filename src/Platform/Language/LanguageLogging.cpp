/*
 * Defines the language logging category; debug lines stay off unless logging rules enable them.
 */
#include "Platform/Language/LanguageLogging.h"

Q_LOGGING_CATEGORY(lcLanguage, "pellovane.language", QtInfoMsg)
