#pragma once

#include <QString>

#include <exception>
#include <string>

/// The base of every error of ours: the stage that failed (a layer's own word such as "open", "read",
/// "write"; may be empty), the file it concerns (may be empty for in-memory work), what was being done and
/// the library's or the system's own text. Layers derive their errors from it and add what they know;
/// `what()` joins the four so a log line says everything. Where the failure was the system's refusal, the error
/// also carries the system's error number (`errno`), so a caller can tell a full disk from a damaged file
/// without reading the text.
class Error : public std::exception {
public:
    Error(QString stage, QString path, QString operation, QString detail, int errorNumber = 0);

    const QString &stage() const { return m_stage; }
    const QString &path() const { return m_path; }
    /// What was being done, e.g. "open input", "decode video".
    const QString &operation() const { return m_operation; }
    /// The library's or the system's own text, or our explanation.
    const QString &detail() const { return m_detail; }
    /// The system's error number behind the failure (ENOSPC, EROFS, …), or 0 when the system gave none.
    int errorNumber() const { return m_errorNumber; }
    const char *what() const noexcept override { return m_what.c_str(); }

    /// Everything known of a failure for a log or a failure report: an `Error`'s joined context, any other
    /// exception's `what()`, or a plain note for something that is no exception. Empty for a null pointer.
    static QString describe(const std::exception_ptr &error);

protected:
    /// For errors whose `what()` is something else (a sentence meant for people).
    Error(QString stage, QString path, QString operation, QString detail, std::string what, int errorNumber = 0);

private:
    QString m_stage;
    QString m_path;
    QString m_operation;
    QString m_detail;
    std::string m_what;
    int m_errorNumber = 0;
};
