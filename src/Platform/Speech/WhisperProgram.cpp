/*
 * Builds the helper's command line, runs it through HelperProgram and turns lines of its standard
 * error into fractions. The check of a build compares its help text with requiredOptions, a list
 * kept by hand beside arguments, so an option added to one must be added to the other. A run hands
 * each line to progressIn as it arrives, and lastProgress applies the same parser to text already
 * collected.
 */
#include "Platform/Speech/WhisperProgram.h"

#include "Platform/Core/CancelToken.h"
#include "Platform/Core/Logging.h"

#include <QRegularExpression>

#include <algorithm>

namespace WhisperProgram {

QStringList arguments(const Invocation &invocation)
{
    return {QStringLiteral("-m"),  invocation.modelPath,    QStringLiteral("-f"),  invocation.audioPath,
            QStringLiteral("-l"),  invocation.language,     QStringLiteral("-oj"), QStringLiteral("-of"),
            invocation.outputPrefix, QStringLiteral("-pp"), QStringLiteral("-t"),  QString::number(invocation.threads)};
}

int threadCount(int processors)
{
    // With 1 processor, or 0 reported, the difference is 0 or -1 and the floor gives 1.
    return std::max(1, processors - 1);
}

const QStringList &requiredOptions()
{
    static const QStringList options{QStringLiteral("-m"),  QStringLiteral("-f"),  QStringLiteral("-l"),
                                     QStringLiteral("-oj"), QStringLiteral("-of"), QStringLiteral("-pp"),
                                     QStringLiteral("-t")};
    return options;
}

QStringList missingOptions(const QString &helpText)
{
    QStringList missing;
    // Escaping keeps the option literal, and multiline mode lets ^ and $ match at every line of
    // the help, not only at its two ends.
    for (const QString &option : requiredOptions()) {
        // An option as the help lists it: at a line's start or after white space, ended by a comma, white space
        // or the end ("-oj" must not be taken for "-ojf", nor "-f" for "-fp").
        const QRegularExpression listed(QStringLiteral("(^|\\s)%1(?=[,\\s]|$)").arg(QRegularExpression::escape(option)),
                                        QRegularExpression::MultilineOption);
        if (!listed.match(helpText).hasMatch())
            missing << option;
    }
    return missing;
}

bool acceptsOptions(const QString &program, const CancelToken &cancel)
{
    HelperProgram::Outcome outcome;
    try {
        outcome = HelperProgram::run(program, {QStringLiteral("--help")}, cancel);
    } catch (const std::runtime_error &failure) {
        qCWarning(lcHelpers) << "whisper program check:" << failure.what();
        return false;
    }
    if (!outcome.succeeded()) {
        qCWarning(lcHelpers) << "whisper program check:" << program << "--help exited with" << outcome.exitCode;
        return false;
    }
    // The options are looked for on standard error only, so a build that prints its help elsewhere
    // counts as lacking them all.
    const QStringList missing = missingOptions(QString::fromUtf8(outcome.standardError));
    if (!missing.isEmpty()) {
        qCWarning(lcHelpers) << "whisper program check:" << program << "does not list" << missing;
        return false;
    }
    return true;
}

std::optional<double> progressIn(QStringView line)
{
    static const QString marker = QStringLiteral("progress =");
    const qsizetype found = line.indexOf(marker);
    if (found < 0)
        return std::nullopt;
    // For "progress =  42%" the spaces are dropped, two digits are counted and the result is 0.42.
    QStringView rest = line.mid(found + marker.size());
    while (rest.startsWith(u' '))
        rest = rest.mid(1);
    qsizetype digits = 0;
    while (digits < rest.size() && rest[digits].isDigit() && rest[digits].unicode() < 128)
        ++digits;
    if (digits == 0)
        return std::nullopt;
    bool ok = false;
    const double percent = rest.left(digits).toDouble(&ok);
    if (!ok)
        return std::nullopt;
    // A report of 105 gives 1.0. No lower bound is needed, because a minus sign is not a digit and
    // such a line was already turned away.
    return std::min(percent / 100.0, 1.0);
}

std::optional<double> lastProgress(QStringView text)
{
    std::optional<double> last;
    for (QStringView line : text.split(u'\n', Qt::SkipEmptyParts)) {
        if (std::optional<double> value = progressIn(line))
            last = value;
    }
    return last;
}

HelperProgram::Outcome run(const QString &program, const Invocation &invocation, const CancelToken &cancel,
                           const std::function<void(double)> &onProgress)
{
    return HelperProgram::run(program, arguments(invocation), cancel, [&onProgress](const QByteArray &line) {
        if (!onProgress)
            return;
        if (std::optional<double> fraction = progressIn(QString::fromUtf8(line)))
            onProgress(*fraction);
    });
}

} // namespace WhisperProgram
