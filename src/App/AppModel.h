#pragma once

#include "App/AppModelTools.h"
#include "App/Intelligence/LanguageServices.h"
#include "App/DragInfo.h"
#include "App/FilePanels.h"
#include "App/FileSort.h"
#include "App/Records/ToolRecord.h"
#include "App/RecentFiles.h"
#include "Engine/OutputPolicy.h"
#include "App/ResultStatus.h"
#include "Model/FileItem.h"
#include "Model/Tool.h"
#include "Model/ToolCategory.h"
#include "App/QuickActions/FileManagerIntegration.h"
#include "App/QuickActions/QuickAction.h"
#include "App/QuickActions/QuickActionHud.h"
#include "Util/ImageProbe.h"
#include "Util/MediaProbe.h"
#include "Util/PdfProbe.h"

#include <QHash>
#include <QLatin1StringView>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <set>

class BackgroundWork;
class FileProbes;
class JobRunner;
class PdfUnlockPrompt;
class QuickActionCenter;
class Settings;
struct QuickActionOutput;
class Updater;

Q_MOC_INCLUDE("App/QuickActions/QuickActionCenter.h")
Q_MOC_INCLUDE("App/Updater.h")

/// What the application model needs from outside besides its settings: the blocking probes that fill in an
/// input file's facts (called in the light lane, several at once, so they must be thread-safe and hold what
/// they use, since the model does not wait for them as it goes; the token fires when the file leaves the list
/// or the model goes) and the file-manager integration (whether it is on, whether this
/// desktop has a file manager it can go into, and installing it). Tests put fakes here.
struct AppModelEnvironment {
    template <class Value>
    using Probe = std::function<std::optional<Value>(const QUrl &, const CancelToken &)>;
    Probe<MediaProbe::Info> mediaProbe = &MediaProbe::probe;
    Probe<QSizeF> imageProbe = &ImageProbe::pixelSize;
    Probe<int> pdfProbe = &PdfProbe::pageCount;
    std::function<bool()> fileManagerIntegrationEnabled = [] { return FileManagerIntegration().isEnabled(); };
    std::function<bool()> fileManagerIntegrationSupported = [] { return FileManagerIntegration().isSupported(); };
    std::function<bool()> installFileManagerIntegration = [] { return FileManagerIntegration().install(); };
    /// Where the batch tools file their results; the application hands down its own.
    OutputPolicy outputs = OutputPolicy();
    /// The language tools' model and pool; the application hands down its own (by default none is available).
    LanguageServices language = LanguageServices::none();
};

/// The one application model: the input list and its intake, the selected tool, every tool's view model
/// with its runner, the sidebar and search state, the result status, the recent results, the quick-action
/// centre and the updater. Made once before the first window and kept for the whole run.
///
/// GUI thread; every member is called there. The only work it starts elsewhere is the probes (`FileProbes`,
/// in the light lane) and the intake of a drop or folder; their results come back by a queued call and are
/// applied by file id, so a result for a file that has left the list is dropped. Setters compare first and
/// notify only on a change; `filesChanged` announces structural changes of the list, `fileUpdated(id)` one
/// probe's facts filled in.
class AppModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString selectedToolID READ selectedToolID WRITE setSelectedToolID NOTIFY selectedToolIDChanged)
    Q_PROPERTY(QList<FileItem> files READ files WRITE setFiles NOTIFY filesChanged)
    Q_PROPERTY(QUrl scannedFolder READ scannedFolder WRITE setScannedFolder NOTIFY scannedFolderChanged)
    Q_PROPERTY(bool inspectorVisible READ inspectorVisible WRITE setInspectorVisible NOTIFY inspectorVisibleChanged)
    Q_PROPERTY(bool sidebarVisible READ sidebarVisible WRITE setSidebarVisible NOTIFY sidebarVisibleChanged)
    Q_PROPERTY(bool isSearchPresented READ isSearchPresented WRITE setSearchPresented NOTIFY
                   isSearchPresentedChanged)
    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY searchQueryChanged)
    Q_PROPERTY(QList<RecentFile> recents READ recents NOTIFY recentsChanged)
    Q_PROPERTY(bool showFileManagerTip READ showFileManagerTip NOTIFY showFileManagerTipChanged)
    Q_PROPERTY(bool anyRunFinished READ anyRunFinished NOTIFY anyRunFinishedChanged)
    Q_PROPERTY(bool isAnyRunActive READ isAnyRunActive NOTIFY isAnyRunActiveChanged)
    Q_PROPERTY(bool canAppendFiles READ canAppendFiles NOTIFY canAppendFilesChanged)
    Q_PROPERTY(QuickActionCenter *quickActions READ quickActions CONSTANT)
    Q_PROPERTY(Updater *updater READ updater CONSTANT)

public:
    /// Files dropped on the menu-bar item that wait for the user's choice among two or more quick actions.
    struct MenuBarDrop {
        QList<FileItem> files;
        QList<QuickAction> actions;
        bool operator==(const MenuBarDrop &) const = default;
    };

    using UsageCountsProvider = std::function<QHash<QString, qint64>()>;

    /// `settings` must outlive the model; the model owns `updater`.
    AppModel(Settings &settings, std::unique_ptr<Updater> updater, AppModelEnvironment environment = {},
             QObject *parent = nullptr);
    /// Drops the probes not started yet and stops the running ones, without waiting for them.
    ~AppModel() override;

    // State and wiring.
    QString selectedToolID() const { return m_selectedToolID; } ///< empty: the home screen
    void setSelectedToolID(const QString &id);
    const QList<FileItem> &files() const { return m_files; }
    void setFiles(const QList<FileItem> &files);
    QUrl scannedFolder() const { return m_scannedFolder; } ///< empty: none
    void setScannedFolder(const QUrl &folder);
    const std::optional<DragInfo> &drag() const { return m_drag; }
    bool inspectorVisible() const { return m_inspectorVisible; }
    void setInspectorVisible(bool visible);
    bool sidebarVisible() const { return m_sidebarVisible; }
    void setSidebarVisible(bool visible);
    const QMap<ToolCategory, bool> &sidebarExpansion() const { return m_sidebarExpansion; }
    const std::set<ToolCategory> &sidebarShowAll() const { return m_sidebarShowAll; }
    bool isSearchPresented() const { return m_isSearchPresented; }
    void setSearchPresented(bool presented);
    QString searchQuery() const { return m_searchQuery; }
    void setSearchQuery(const QString &query);
    const QList<RecentFile> &recents() const { return m_recents; }
    /// The per-tool use counts, read afresh on every call (by default from the settings).
    QHash<QString, qint64> toolUsageCounts() const { return m_toolUsageCounts(); }
    /// Replaces the provider; always notifies.
    void setToolUsageCounts(UsageCountsProvider provider);
    bool showFileManagerTip() const { return m_showFileManagerTip; }
    /// Opens or brings forward the main window; installed by the window. Setting always notifies.
    const std::function<void()> &openMainWindow() const { return m_openMainWindow; }
    void setOpenMainWindow(std::function<void()> opener);
    const std::optional<MenuBarDrop> &menuBarDrop() const { return m_menuBarDrop; }
    void setMenuBarDrop(const std::optional<MenuBarDrop> &drop);
    QuickActionCenter *quickActions() const { return m_quickActions; }
    Updater *updater() const { return m_updater; }

    // Menu commands.
    /// Flips `sidebarVisible`.
    void toggleSidebar() { setSidebarVisible(!m_sidebarVisible); }
    /// Opens the search panel with an empty query.
    void showSearch();

    // Open and folder panels.
    /// Installs how the choosers are shown; without one the panels do nothing.
    void setFilePanelPresenter(FilePanelPresenter presenter);
    /// The Open panel: chosen files join the list (`receive` with append on). Returns at once; the choice
    /// arrives later.
    void presentOpenPanel();
    /// The folder panel: the files of the open tool's kinds found in the chosen folders (at most 2000 per
    /// folder) replace the list; `scannedFolder` is the folder when exactly one was chosen. Returns at once;
    /// the folders are walked and their files taken in on the pool, and the list changes when that is done.
    void presentFolderPanel();
    /// A chooser for one file of `kind`, confirmed by "Choose". Returns at once; `chosen` is called with the
    /// file once the user has chosen one, never when the user cancels or without a presenter.
    void chooseOneFile(FileKind kind, const QString &message, std::function<void(const QUrl &)> chosen);
    /// A chooser for any number of files of `kind`, confirmed by `prompt`. Returns at once; `chosen` is called
    /// with the files once the user has confirmed at least one, never when the user cancels or without a
    /// presenter.
    void chooseFiles(FileKind kind, const QString &prompt, std::function<void(const QList<QUrl> &)> chosen);

    // What the tools need from the screens and the services.
    /// How the PDF tools ask for passwords; the window installs its prompt (not owned; it must outlive its use).
    void setPdfUnlockPrompt(PdfUnlockPrompt *prompt) { m_tools.setPdfUnlockPrompt(prompt); }
    /// Where the tools and the quick actions find the helper programs they call.
    void setHelperPrograms(const HelperPrograms &programs);

    // Starting and stopping a tool from its strip.
    /// Starts tool `toolId` on the working files with its model's current options; false when the tool
    /// has no such start (a text tool, a planned tool, the subtitle editor).
    bool startTool(const QString &toolId);
    /// Stops the batch of tool `toolId`.
    void cancelTool(const QString &toolId);

    // Drag.
    void updateDrag(const DragInfo &drag);
    void endDrag();

    // Quick-action HUD.
    /// Installs how the HUD is made; the screens install it before the first `ensureQuickActionHUD`.
    void setQuickActionHudFactory(QuickActionHudFactory factory);
    /// The HUD, made and set observing on the first call and the same one afterwards; null while no factory
    /// is installed.
    QuickActionHud *ensureQuickActionHUD();
    QuickActionHud *quickActionHud() const { return m_hud.get(); }

    /// Records the selected tool's finished outputs as recent results and, after a batch with at least one
    /// done item, decides once per run whether to show the file-manager tip. The main window calls it each
    /// time `anyRunFinished` turns true.
    void noteSuccessfulJob();
    /// Hides the file-manager tip and remembers ("FinderTipShown") never to offer it again.
    void dismissFileManagerTip();
    /// The tip's "Enable": installs the file-manager entries, then dismisses the tip.
    void enableFileManagerIntegration();

    // Tray drops.
    /// Files dropped on the tray popover: the one quick action that fits them runs, several wait in
    /// `menuBarDrop` for a choice, and files no action fits open in the main window. Only openable files
    /// with a kind count; a drop without any changes nothing.
    void beginMenuBarDrop(const QList<QUrl> &urls);
    /// Runs `action` on the pending drop's files and clears it; nothing without a pending drop.
    void chooseMenuBarDrop(QuickAction action);
    void cancelMenuBarDrop();
    /// Counts a use of the action's tool, then opens the subtitle editor (the subtitles action) or starts
    /// the action on the quick-action centre with the HUD.
    void runQuickAction(QuickAction action, const QList<FileItem> &files);

    // Intake.
    /// Takes files into the input list: joined to it (`append`, while files may be appended) or replacing
    /// it, routed to the slots of the replace-audio and watermark tools, probed in the background; picks
    /// the likeliest tool when none usable is open. Only local URLs naming a regular file are taken.
    void receive(const QList<QUrl> &urls, bool append);
    /// `receive` for a drop on the window: the drag ends at once, the files are read (kind and size) on the
    /// pool so that even thousands never hold up the window, and the list changes once they are read. A
    /// newer intake (this, `receive`, a folder scan, clearing the list) replaces one still reading.
    void receiveLater(const QList<QUrl> &urls, bool append);
    /// Opens `tool` with the finished `result` as its whole input list.
    void keepGoing(const Tool &tool, const FileResult &result);
    /// A tool is open and available, the list is not empty, and no runner is running or finished.
    bool canAppendFiles() const { return m_canAppendFiles; }

    // Tool selection and runners.
    /// The catalogue row of `selectedToolID`, or nothing.
    std::optional<Tool> selectedTool() const;
    bool isInTool() const { return selectedTool().has_value(); }
    void select(const Tool &tool);
    void goHome();
    void jump(ToolCategory category);
    /// The runner of a job-based tool; null for the text tools, planned tools and anything else.
    JobRunner *runner(const QString &toolId) const;
    /// The record of a tool that has a model; null for planned tools and anything else.
    const ToolRecord *toolRecord(const QString &toolId) const { return m_tools.record(toolId); }
    /// The view model of `toolId`; null for planned tools and anything else.
    QObject *toolModel(const QString &toolId) const { return m_tools.model(toolId); }
    /// The view model of `toolId` as its class, for the screens and tests that work with one tool: never null.
    /// An identifier without a model, or a model of another class, is a programming error and ends the run
    /// with a message naming both.
    template <class Model>
    Model *toolModel(QLatin1StringView toolId) const
    {
        return static_cast<Model *>(requireToolModel(toolId, Model::staticMetaObject));
    }
    /// The identifier of the tool whose view model is `model` (as the screens that register a tool's views
    /// name it); empty for anything else.
    QString toolId(const QObject *model) const;
    bool anyRunFinished() const { return m_anyRunFinished; }
    bool isAnyRunActive() const { return m_isAnyRunActive; }

    // List edits.
    void removeFiles(const QSet<QUuid> &ids);
    void removeFile(const QUuid &id);
    void moveFile(const QUuid &draggedId, const QUuid &beforeId);
    void clearFiles();
    void sortFiles(FileSort sort);

    // Replace-audio and watermark slots.
    /// Makes the first video among `urls` the one video of the list, at its end.
    void setSlotVideo(const QList<QUrl> &urls);
    /// Appends the audio files among `urls` not listed yet.
    void addSlotAudios(const QList<QUrl> &urls);

    // Sidebar.
    ToolCategory sidebarPrimaryCategory() const;
    bool isSidebarExpanded(ToolCategory category) const;
    void toggleSidebarCategory(ToolCategory category);
    void showAllTools(ToolCategory category);
    QList<Tool> sidebarTools(ToolCategory category) const;
    int sidebarHiddenCount(ToolCategory category) const;

    // Results and batch status.
    JobRunner *selectedJobRunner() const;
    bool showsResult() const;
    bool showsFinishedRun() const;
    std::optional<ResultStatus> resultStatus() const;
    static std::optional<ResultStatus> batchStatus(const JobRunner &runner);
    /// Drops the runner's failed items and their source files from the list; nothing while it runs.
    void removeFailedFiles(JobRunner *runner);

    // Recent results.
    /// Adds the done outputs of the selected tool's finished batch to `recents` and saves them; returns how
    /// many were added.
    int recordRecents();
    /// Receives the entry's output as the new list, or its source when the output is no longer a file.
    void openRecent(const RecentFile &entry);


Q_SIGNALS:
    void selectedToolIDChanged();
    void filesChanged();
    /// The probe facts of the file with `id` were filled in.
    void fileUpdated(const QUuid &id);
    void scannedFolderChanged();
    void dragChanged();
    void inspectorVisibleChanged();
    void sidebarVisibleChanged();
    void sidebarExpansionChanged();
    void sidebarShowAllChanged();
    void isSearchPresentedChanged();
    void searchQueryChanged();
    void recentsChanged();
    void toolUsageCountsChanged();
    void showFileManagerTipChanged();
    void openMainWindowChanged();
    void menuBarDropChanged();
    void quickActionHudChanged();
    void anyRunFinishedChanged();
    void isAnyRunActiveChanged();
    void canAppendFilesChanged();

private:
    /// The model of `toolId` when it is a `type`; otherwise a fatal error.
    QObject *requireToolModel(QLatin1StringView toolId, const QMetaObject &type) const;

    void resetRunners();
    void refreshRunFlags();
    void setShowFileManagerTip(bool shown);
    void decideFileManagerTip();
    void noteQuickActionSuccess(const QString &toolId, const QList<QuickActionOutput> &outputs);
    void addRecents(const QList<RecentFile> &entries);

    std::set<FileKind> panelKinds() const;
    FilePanelRequest panelRequest(FilePanelRequest::Mode mode) const;
    /// Shows `request` and calls `chosen` with what was confirmed, unless nothing was or the model is gone.
    void presentChooser(const FilePanelRequest &request, std::function<void(const QList<QUrl> &)> chosen);
    /// Walks `folders` on the pool and takes their files in on the GUI thread.
    void scanFolders(const QList<QUrl> &folders);

    /// A new item for each URL that names a regular file of some kind, in order. Reads every file (its kind
    /// by name and content, its size). Any thread.
    static QList<FileItem> intakeItems(const QList<QUrl> &urls);
    /// `receive` for items already made.
    void receiveItems(const QList<FileItem> &items, bool append);

    void setSlotVideoItems(const QList<FileItem> &items);
    void addSlotAudioItems(const QList<FileItem> &items);
    /// The append path of the intake: the items whose URL is not listed yet join the list.
    void appendUnlisted(const QList<FileItem> &items);
    std::optional<Tool> mostLikelyTool(const QList<FileItem> &items) const;

    void probeMetadata(const QList<FileItem> &items);
    /// Tells the probes of files that left the list not to start, or to stop.
    void forgetProbesOfRemovedFiles();
    void applyPixelSize(const QUuid &id, const QSizeF &size);
    void applyPageCount(const QUuid &id, const int &count);
    void applyMetadata(const QUuid &id, const MediaProbe::Info &info);
    /// The row of the file with `id`, or -1.
    qsizetype indexOfFile(const QUuid &id) const;

    Settings &m_settings;
    const AppModelEnvironment m_environment;

    QString m_selectedToolID;
    QList<FileItem> m_files;
    QUrl m_scannedFolder;
    std::optional<DragInfo> m_drag;
    bool m_inspectorVisible = false;
    bool m_sidebarVisible = true;
    QMap<ToolCategory, bool> m_sidebarExpansion;
    std::set<ToolCategory> m_sidebarShowAll;
    bool m_isSearchPresented = false;
    QString m_searchQuery;
    QList<RecentFile> m_recents;
    UsageCountsProvider m_toolUsageCounts;

    AppModelTools m_tools;
    QuickActionCenter *m_quickActions;
    QuickActionHudFactory m_hudFactory;
    std::unique_ptr<QuickActionHud> m_hud;
    bool m_showFileManagerTip = false;
    bool m_fileManagerTipResolved = false;
    std::function<void()> m_openMainWindow;
    std::optional<MenuBarDrop> m_menuBarDrop;
    FilePanelPresenter m_filePanels;
    BackgroundWork *m_intake; // files read on the pool: the newest drop or folder scan
    Updater *m_updater;

    bool m_anyRunFinished = false;
    bool m_isAnyRunActive = false;
    bool m_canAppendFiles = false;

    FileProbes *m_probes; // the facts of the listed files, read in the light lane
};

Q_DECLARE_METATYPE(AppModel::MenuBarDrop)
