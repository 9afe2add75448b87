#pragma once

#include <QLoggingCategory>

// pellovane.ai: the AI tools' runs, saves and the duplicates' move to the Trash.
Q_DECLARE_LOGGING_CATEGORY(lcAiTools)
