#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

/// One step of work started without the main window, with fixed options. The raw value of each case is its
/// name, also the "tool" of a file-manager request.
enum class QuickAction {
    compressVideo,
    convertToMP4,
    makeGif,
    heicToJpg,
    compressImage,
    mergePdfs,
    makeSearchablePdf,
    addSubtitles,
};

namespace QuickActions {

/// Every action, in declaration order.
const QList<QuickAction> &allCases();
/// The case name: "compressVideo", ….
QString toString(QuickAction action);
/// The action whose raw value is exactly `rawValue` (letter case counts), or nothing.
std::optional<QuickAction> fromString(const QString &rawValue);

} // namespace QuickActions

Q_DECLARE_METATYPE(QuickAction)
