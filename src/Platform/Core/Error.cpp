/*
 * Builds the one-line text of an error from its four parts and turns a caught exception back into
 * such text for logs.
 */
#include "Platform/Core/Error.h"

namespace {

std::string joined(const QString &stage, const QString &path, const QString &operation, const QString &detail)
{
    // The stage is used only when no operation is given. "open input", "/a.mp4" and "No such file"
    // become "open input (/a.mp4): No such file".
    QString text = operation.isEmpty() ? stage : operation;
    if (!path.isEmpty())
        text += text.isEmpty() ? path : QStringLiteral(" (%1)").arg(path);
    if (!detail.isEmpty())
        text += text.isEmpty() ? detail : QStringLiteral(": %1").arg(detail);
    return text.toStdString();
}

} // namespace

Error::Error(QString stage, QString path, QString operation, QString detail, int errorNumber)
    : Error(stage, path, operation, detail, joined(stage, path, operation, detail), errorNumber)
{
}

Error::Error(QString stage, QString path, QString operation, QString detail, std::string what, int errorNumber)
    : m_stage(std::move(stage)), m_path(std::move(path)), m_operation(std::move(operation)),
      m_detail(std::move(detail)), m_what(std::move(what)), m_errorNumber(errorNumber)
{
}

QString Error::describe(const std::exception_ptr &error)
{
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const Error &failure) {
        // The text is joined afresh instead of taken from what(), which a derived error may have
        // set to a sentence without this context.
        return QString::fromStdString(joined(failure.stage(), failure.path(), failure.operation(), failure.detail()));
    } catch (const std::exception &failure) {
        return QString::fromUtf8(failure.what());
    } catch (...) {
        return QStringLiteral("an exception that is not a std::exception");
    }
}
