#pragma once

#include "Model/FileKind.h"
#include "Model/Tool.h"

#include <QList>

#include <optional>

/// The tools most likely to fit a drag, at most `maxLikelyTools`, for the drop overlay's chips: the fixed
/// suggestions of the drag's dominant kind, with merging in second place (instead of trimming) when several
/// videos are dragged; none without a dominant kind. Pure; any thread.
inline constexpr int maxLikelyTools = 3;
QList<Tool> likelyTools(std::optional<FileKind> dominantKind, int totalAcceptable);
