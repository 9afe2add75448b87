// The Open and folder panels: what they offer, where they start and where their choices go.
#include "App/AppModel.h"
#include "App/Background/BackgroundWork.h"
#include "App/Settings.h"

#include "Engine/FolderScan.h"
#include "Model/FileKind.h"
#include "Model/ToolCatalog.h"

#include <QFileInfo>
#include <QPointer>
#include <QStringLiteral>

namespace {

// Builds the requests for the file and folder panels and passes the choices on. The panel itself
// is a presenter function set from outside; until there is one, asking for a panel does nothing.
// Chosen files go to receive, chosen folders are walked in the background before reaching
// receiveItems, and the choosers hand their URLs to a callback instead. The open and folder panels
// store the folder used in the settings, and panelRequest reads it back as the next starting
// point.
const QString lastOpenDirectoryKey = QStringLiteral("LastOpenDirectory");
// Applies to each chosen folder separately, so three folders may yield up to 6000 files.
constexpr int folderScanLimit = 2000;

} // namespace

// An available tool narrows the panel to the kinds it accepts. With no tool, or one not yet
// available, all five kinds are offered.
std::set<FileKind> AppModel::panelKinds() const
{
    const std::optional<Tool> tool = selectedTool();
    if (tool && tool->isAvailable)
        return tool->acceptedKinds;
    return {FileKind::video, FileKind::audio, FileKind::image, FileKind::pdf, FileKind::document};
}

FilePanelRequest AppModel::panelRequest(FilePanelRequest::Mode mode) const
{
    FilePanelRequest request;
    request.mode = mode;
    if (mode == FilePanelRequest::Mode::files) {
        request.prompt = QStringLiteral("Add");
        request.message = QStringLiteral("Add files to Pellovane");
        for (const FileKind kind : panelKinds())
            request.mimeTypes += FileKinds::openPanelContentTypes(kind);
    } else {
        request.prompt = QStringLiteral("Scan");
        request.message = QStringLiteral("Choose a folder to scan");
    }
    const QVariant stored = m_settings.value(lastOpenDirectoryKey);
    // A setting that was never stored is an invalid QVariant and fails this test, so startFolder
    // keeps its default.
    if (stored.typeId() == QMetaType::QString)
        request.startFolder = stored.toString();
    return request;
}

void AppModel::setFilePanelPresenter(FilePanelPresenter presenter)
{
    m_filePanels = std::move(presenter);
}

void AppModel::presentOpenPanel()
{
    if (!m_filePanels)
        return;
    // The presenter may answer after the model is destroyed. QPointer then turns null, which the
    // callback checks before touching any member.
    QPointer<AppModel> self(this);
    m_filePanels(panelRequest(FilePanelRequest::Mode::files), [self](const QList<QUrl> &urls) {
        if (!self || urls.isEmpty())
            return;
        // Stores the folder that holds the first file: /a/b/clip.mp4 gives /a/b.
        self->m_settings.setValue(lastOpenDirectoryKey, QFileInfo(urls.first().toLocalFile()).absolutePath());
        self->receive(urls, true);
    });
}

void AppModel::presentFolderPanel()
{
    if (!m_filePanels)
        return;
    QPointer<AppModel> self(this);
    m_filePanels(panelRequest(FilePanelRequest::Mode::folders), [self](const QList<QUrl> &folders) {
        if (self && !folders.isEmpty())
            self->scanFolders(folders);
    });
}

// Needs at least one folder, as the first is read without a check; presentFolderPanel filters out
// an empty choice.
void AppModel::scanFolders(const QList<QUrl> &folders)
{
    // Here the choice is itself a folder, so its own path is stored and not that of its parent.
    m_settings.setValue(lastOpenDirectoryKey, QFileInfo(folders.first().toLocalFile()).absoluteFilePath());
    // The walk reads and sniffs up to 2000 files per folder, and so does the intake of what it found: both run
    // on the pool, and the list changes once they are done. A newer scan replaces one still running.
    const std::set<FileKind> kinds = panelKinds();
    // Folders and kinds are captured by value, so the walk does not read the model while the
    // selection may change.
    m_intake->run<QList<FileItem>>(
        [folders, kinds](const CancelToken &cancel) {
            QList<QUrl> found;
            for (const QUrl &folder : folders)
                found += FolderScan::files(folder, kinds, folderScanLimit, cancel);
            // Stops a cancelled scan before the intake starts checking each file found.
            cancel.throwIfCancelled();
            return intakeItems(found);
        },
        [this, folders](QList<FileItem> items) {
            // An empty scan leaves the current list and the scanned folder as they were.
            if (items.isEmpty())
                return;
            receiveItems(items, false);
            // Must follow receiveItems, which clears the scanned folder when it replaces the list.
            // Only a single folder is remembered; for several an empty URL is set.
            setScannedFolder(folders.size() == 1 ? folders.first() : QUrl());
        });
}

// Reuses the ordinary file request for its starting folder and overrides the rest. Taking the
// first URL needs no check, because presentChooser does not call back with an empty list.
void AppModel::chooseOneFile(FileKind kind, const QString &message, std::function<void(const QUrl &)> chosen)
{
    FilePanelRequest request = panelRequest(FilePanelRequest::Mode::files);
    request.prompt = QStringLiteral("Choose");
    request.message = message;
    request.mimeTypes = FileKinds::openPanelContentTypes(kind);
    request.singleSelection = true;
    presentChooser(request, [chosen = std::move(chosen)](const QList<QUrl> &urls) { chosen(urls.first()); });
}

void AppModel::chooseFiles(FileKind kind, const QString &prompt, std::function<void(const QList<QUrl> &)> chosen)
{
    FilePanelRequest request = panelRequest(FilePanelRequest::Mode::files);
    request.prompt = prompt;
    request.mimeTypes = FileKinds::openPanelContentTypes(kind);
    presentChooser(request, std::move(chosen));
}

// Calls `chosen` only with at least one URL and while the model is alive, so a closed panel
// without a choice ends quietly. The last open folder is not updated on this path.
void AppModel::presentChooser(const FilePanelRequest &request, std::function<void(const QList<QUrl> &)> chosen)
{
    if (!m_filePanels)
        return;
    QPointer<AppModel> self(this);
    m_filePanels(request, [self, chosen = std::move(chosen)](const QList<QUrl> &urls) {
        if (self && !urls.isEmpty())
            chosen(urls);
    });
}
