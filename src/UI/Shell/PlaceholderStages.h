#pragma once

#include "UI/Stage/JobStage.h"

#include "Model/Tool.h"

#include <QString>
#include <QStringList>

/// How a tool without a stage of its own is shown until its screen exists. Batch tools whose record says
/// their default options already make a useful output get the generic job stage, run by the placeholder
/// strip; editors (whose defaults would only copy the file or need typed input), the AI tools and any
/// identifier without a record get the coming-soon view. Pure; GUI thread for
/// `spec` (it builds widget callbacks), any thread for the rest.
namespace PlaceholderStages {

enum class Kind { jobStage, comingSoon };

/// What `toolId` shows while it has no stage of its own.
Kind kind(const QString &toolId);

/// The accepted kinds as one line, in kind order: "Videos · Images".
QString formatsLine(const FileKindSet &kinds);

/// The line under a placeholder job stage saying the tool's own screen comes later.
QString note();

/// The job stage of `tool`'s placeholder: its drop prompt, formats line and working title, and whether its
/// files form a batch. Meaningful for tools whose `kind` is `jobStage`.
JobStage::Spec spec(const Tool &tool);

} // namespace PlaceholderStages
