/*
 * Builds the counted titles, the queue figures and the follow-up tools of translation from their
 * arguments alone; mainTitle takes its plural from documents, so both word a count alike.
 */
#include "UI/AI/TranslateTexts.h"

#include "Model/FileKind.h"


namespace TranslateTexts {

QString mainTitle(int fileCount)
{
    return fileCount == 1 ? QStringLiteral("Translate") : QStringLiteral("Translate %1").arg(documents(fileCount));
}

QString documents(int count)
{
    return count == 1 ? QStringLiteral("1 document") : QStringLiteral("%1 documents").arg(count);
}

QList<QueueFigure> queueFigures(int rowCount, const QString &target, bool hasItems, bool isFinished, int settledCount)
{
    // Without items the last figure is a dash, whatever the counts; with 2 of 5 rows settled it
    // reads "2 of 5".
    return {
        {QStringLiteral("Documents"), QString::number(rowCount), std::nullopt, false},
        {QStringLiteral("Into"), target, std::nullopt, true},
        {isFinished ? QStringLiteral("Done") : QStringLiteral("Progress"),
         hasItems ? QStringLiteral("%1 of %2").arg(settledCount).arg(rowCount) : QStringLiteral("—"), std::nullopt, false},
    };
}

QList<Tool> followUps(const QUrl &output, const QList<Tool> &candidates)
{
    // An output whose kind is not recognised gets no tools at all.
    const std::optional<FileKind> kind = FileKinds::classify(output);
    QList<Tool> offered;
    for (const Tool &tool : candidates)
        if (kind && tool.acceptedKinds.count(*kind))
            offered.append(tool);
    return offered;
}

} // namespace TranslateTexts
