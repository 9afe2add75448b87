#pragma once

#include "Engine/Job.h"
#include "Model/FileItem.h"
#include "Platform/Core/HelperPrograms.h"

#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

/// One step of work started without the main window (from a file manager's menu or a drop on the tray
/// popover), with fixed options so no option panel is ever shown. The raw value of each case is its name,
/// also the "tool" of a file-manager request.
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

/// What each quick action is, which files it fits and the jobs it runs. Pure except `jobs`, which makes fresh
/// ids; none of them opens a file. Any thread.
namespace QuickActions {

/// Every action, in declaration order.
const QList<QuickAction> &allCases();
/// The case name: "compressVideo", ….
QString toString(QuickAction action);
/// The action whose raw value is exactly `rawValue` (letter case counts), or nothing.
std::optional<QuickAction> fromString(const QString &rawValue);

/// The catalogue tool that does the same work with its own options ("video.compress").
QString toolID(QuickAction action);
/// The menu title ("Compress Video", "HEIC → JPG").
QString title(QuickAction action);
/// The symbol shown beside the title.
QString symbol(QuickAction action);
/// The verb the running HUD starts with ("Compressing").
QString runningVerb(QuickAction action);
/// True for `addSubtitles` alone: it opens the subtitle editor and never runs on the quick-action centre.
bool opensEditor(QuickAction action);

/// Lower-case extensions of videos that convert to MP4 ("mov", "m4v", "qt", "3gp", "3g2"; never "mp4").
const QStringList &convertibleVideoExtensions();
/// Lower-case extensions of HEIC images ("heic", "heif", "heics").
const QStringList &heicExtensions();

/// Whether `action` fits exactly `files`: the right number of files, every one of the action's kind and,
/// for the two conversions, of one of its extensions (compared lower-cased). An empty list fits nothing.
/// Looks at kinds and names only.
bool matches(QuickAction action, const QList<FileItem> &files);
/// Every action that fits `files`, in declaration order.
QList<QuickAction> actions(const QList<FileItem> &files);

/// The jobs `action` runs on `files` with its fixed options: one per file in list order, one merge job for
/// two or more PDFs, none for the subtitles action or an empty list. Does not check the fit. The HEIC
/// conversion finds its helper program through `programs`.
QList<JobPtr> jobs(QuickAction action, const QList<FileItem> &files, const HelperPrograms &programs = {});

} // namespace QuickActions

Q_DECLARE_METATYPE(QuickAction)
