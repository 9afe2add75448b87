#pragma once

#include <QStringList>
#include <QtGlobal>

#include <mutex>

/// Collects the warnings logged (from any thread) while it lives, each as "<category> <text>"; the handler
/// that was installed before comes back afterwards. One at a time.
class LoggedWarnings {
public:
    LoggedWarnings()
    {
        clear();
        s_previous = qInstallMessageHandler(&LoggedWarnings::handle);
    }
    ~LoggedWarnings() { qInstallMessageHandler(s_previous); }
    LoggedWarnings(const LoggedWarnings &) = delete;
    LoggedWarnings &operator=(const LoggedWarnings &) = delete;

    static QStringList all()
    {
        std::lock_guard lock(s_mutex);
        return s_lines;
    }

private:
    static void clear()
    {
        std::lock_guard lock(s_mutex);
        s_lines.clear();
    }
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (type != QtWarningMsg)
            return;
        std::lock_guard lock(s_mutex);
        s_lines << QString::fromLatin1(context.category) + QLatin1Char(' ') + text;
    }
    static inline QtMessageHandler s_previous = nullptr;
    static inline std::mutex s_mutex;
    static inline QStringList s_lines;
};
