#pragma once

#include "Model/FileKind.h"

#include <QList>
#include <QString>

#include <optional>

/// The five groups the tools are listed under, in sidebar and menu order.
enum class ToolCategory { video, audio, images, pdf, ai };

namespace ToolCategories {

/// Every category, in declaration order.
const QList<ToolCategory> &allCases();

/// Stable raw value, also the category's identity: "video", "audio", "images", "pdf", "ai".
QString toString(ToolCategory category);
std::optional<ToolCategory> fromString(const QString &rawValue);

/// The category's label everywhere: "Video", "Audio", "Images", "PDF", "On-device AI".
QString displayName(ToolCategory category);
/// The digit of the category's menu shortcut, 1 to 5.
int keyboardIndex(ToolCategory category);
/// Symbol name of the category's sidebar tile.
QString tileSymbol(ToolCategory category);

/// The file kind a row of this category takes when it names none; nothing for `ai`, whose rows always name
/// their kinds.
std::optional<FileKind> defaultKind(ToolCategory category);

} // namespace ToolCategories
