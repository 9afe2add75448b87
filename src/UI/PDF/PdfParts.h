#pragma once

#include "UI/Stage/JobStage.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>

/// What the PDF screens share beyond the video screens' wiring. GUI thread.
namespace PdfParts {

/// A PDF job stage's spec: the prompt, "PDF" as its formats, a batch of one job per file, the follow-up
/// tools, and each output expected at its source's size unless the tool says better.
JobStage::Spec jobStageSpec(const QString &prompt, const QString &workingTitle, QStringList keepGoing);

/// Runs `refresh` after each of `signals` of `sender` while `view` lives.
template <class Sender, class Signal>
void onEach(QObject *view, Sender *sender, std::initializer_list<Signal> signals, const std::function<void()> &refresh)
{
    for (Signal signal : signals)
        QObject::connect(sender, signal, view, refresh);
}

} // namespace PdfParts
