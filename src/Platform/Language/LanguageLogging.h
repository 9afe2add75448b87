#pragma once

#include <QLoggingCategory>

// pellovane.language: loading the language model and its requests (never their text at warning level).
Q_DECLARE_LOGGING_CATEGORY(lcLanguage)
