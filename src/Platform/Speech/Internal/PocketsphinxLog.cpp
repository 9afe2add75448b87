/*
 * Receives the C library's printf-style messages, passes them to Qt logging and remembers the
 * latest error text per thread. A caller clears that text, makes its library call and reads the
 * text on the same thread if the call failed.
 */
#include "Platform/Speech/Internal/PocketsphinxLog.h"

#include "Platform/Core/Logging.h"

#include <sphinxbase/err.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace PocketsphinxLog {
namespace {

thread_local QString lastErrorText;

QString format(const char *pattern, va_list arguments)
{
    // Longer messages are cut to 1023 bytes; vsnprintf still terminates them.
    char text[1024];
    std::vsnprintf(text, sizeof text, pattern, arguments);
    return QString::fromLocal8Bit(text).trimmed();
}

void onMessage(void *, err_lvl_t level, const char *pattern, ...)
{
    const bool isError = level == ERR_ERROR || level == ERR_FATAL;
    // Errors pass even with debug logging off, because `lastError` needs their text.
    if (!isError && !lcSpeech().isDebugEnabled())
        return;
    va_list arguments;
    va_start(arguments, pattern);
    const QString text = format(pattern, arguments);
    va_end(arguments);
    if (text.isEmpty())
        return;
    if (level == ERR_FATAL) {
        lastErrorText = text;
        qCCritical(lcSpeech).noquote() << "pocketsphinx:" << text;
    } else if (level == ERR_ERROR) {
        lastErrorText = text;
        qCDebug(lcSpeech).noquote() << "pocketsphinx error:" << text;
    } else {
        qCDebug(lcSpeech).noquote() << "pocketsphinx:" << text;
    }
}

} // namespace

void install()
{
    static std::once_flag once;
    std::call_once(once, [] {
        err_set_logfp(nullptr); // no configuration dump on stderr
        err_set_callback(&onMessage, nullptr);
    });
}

void clearLastError()
{
    lastErrorText.clear();
}

QString lastError(const QString &fallback)
{
    return lastErrorText.isEmpty() ? fallback : lastErrorText;
}

} // namespace PocketsphinxLog
