#pragma once

#include "App/FilePanels.h"

#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;

/// The desktop's file chooser behind the application model's Open and folder panels. GUI thread.
namespace FileDialogPanels {

/// "Supported files (*.mp4 *.MP4 …)" from the glob patterns of `mimeTypes` (unknown names skipped, each
/// pattern once, in upper case too: choosers on this platform match patterns case-sensitively and cameras
/// name their files "DSC_0001.JPG"); empty when no type has a pattern.
QString supportedFilter(const QStringList &mimeTypes);

/// Sets `dialog` up for `request`: several existing files (the supported filter, then "All files (*)") or a
/// folder; its title, accept button and start folder from the request.
void configure(QFileDialog &dialog, const FilePanelRequest &request);

/// Shows a window-modal chooser over `parent` (may be null; not owned, may go away between calls) for each
/// request and returns at once; the choice is handed on when the user accepts, nothing when they cancel.
FilePanelPresenter presenter(QWidget *parent);

} // namespace FileDialogPanels
