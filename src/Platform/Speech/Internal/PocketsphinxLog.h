#pragma once

// Internal to Platform/Speech.

#include <QString>

/// The recogniser library reports through one process-wide message hook, and prints its whole configuration
/// on stderr unless told not to. `install` routes every message to the pellovane.speech logging category at
/// debug level (the library also calls ordinary conditions errors; a real failure reaches the log through the
/// error it causes), fatal ones as critical, and keeps each thread's last error so a failed call can say why.
namespace PocketsphinxLog {

/// Installs the hook; only the first call does anything. Any thread.
void install();

/// Forgets this thread's last error; call before a library call whose failure is to be explained.
void clearLastError();

/// This thread's last error message since `clearLastError`, or `fallback` when there was none.
QString lastError(const QString &fallback);

} // namespace PocketsphinxLog
