#pragma once

#include "Model/Tool.h"
#include "UI/Stage/QueueTypes.h"

#include <QList>
#include <QString>
#include <QUrl>

/// The words of the translate screen and strip, from the counts and the target they show. Pure; any thread.
namespace TranslateTexts {

/// "Translate" for one document, "Translate 3 documents" for more (and for none).
QString mainTitle(int fileCount);
/// "1 document", "3 documents".
QString documents(int count);
/// The queue's figures: "Documents", "Into" (the target) and "Progress"/"Done" ("—" before a run).
QList<QueueFigure> queueFigures(int rowCount, const QString &target, bool hasItems, bool isFinished, int settledCount);
/// The tools offered after a translated file, in order, among `candidates`: those that take the output's kind
/// (the summary takes documents; the PDF maker only pictures, never a translated text).
QList<Tool> followUps(const QUrl &output, const QList<Tool> &candidates);

} // namespace TranslateTexts
