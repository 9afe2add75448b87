#pragma once

#include "App/FileSort.h"
#include "App/ResultStatus.h"
#include "Model/FileItem.h"
#include "Model/Tool.h"
#include "Model/ToolCategory.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

class ThumbnailCache;

/// What the shell's views (home, sidebar, search panel, backdrop, top bar) need of the application: recent results,
/// the working files, the selection, the sidebar's listing and the search state, and the few operations they
/// call. The application binds it to its model; tests use a recording fake. GUI thread; it must outlive the
/// views built over it, and so must the thumbnail cache it hands out.
class ShellContext : public QObject {
    Q_OBJECT

public:
    /// One finished result, identified by its output's path.
    struct Recent {
        QUrl source;
        QUrl output;
        /// The source file's name as shown.
        QString sourceName;
        /// One line about what was made ("Compressed · 12 MB").
        QString summary;

        bool operator==(const Recent &) const = default;
    };

    using QObject::QObject;

    /// Newest first, at most 12.
    virtual QList<Recent> recents() const = 0;
    /// The working files, in list order.
    virtual QList<FileItem> files() const = 0;
    /// The selected tool's identifier, or empty on the home view.
    virtual QString selectedToolId() const = 0;
    /// Whether the machine meets `tool`'s requirement right now.
    virtual bool isSupported(const Tool &tool) const = 0;

    /// Whether the sidebar group of `category` is open.
    virtual bool isSidebarExpanded(ToolCategory category) const = 0;
    /// The rows the sidebar lists for `category`, in catalogue order.
    virtual QList<Tool> sidebarTools(ToolCategory category) const = 0;
    /// How many listed tools of `category` the sidebar leaves out.
    virtual int sidebarHiddenCount(ToolCategory category) const = 0;
    /// The most used available tools, at most `limit`.
    virtual QList<Tool> mostUsedTools(int limit) const = 0;

    virtual QString searchQuery() const = 0;
    virtual bool isSearchPresented() const = 0;

    /// Thumbnails for the recent chips and the backdrop.
    virtual ThumbnailCache &thumbnails() = 0;

    /// Whether the floating sidebar shows.
    virtual bool sidebarVisible() const = 0;
    /// The selected tool's batch has finished (until its runner is reset).
    virtual bool showsFinishedRun() const = 0;
    /// Some tool's batch runs now.
    virtual bool isAnyRunActive() const = 0;
    /// What the top bar says of the selected tool's finished batch, or nothing.
    virtual std::optional<ResultStatus> resultStatus() const = 0;
    /// Whether the local language model can run now.
    virtual bool isLanguageModelReady() const = 0;

    virtual void select(const Tool &tool) = 0;
    virtual void openRecent(const Recent &recent) = 0;
    virtual void toggleSidebarCategory(ToolCategory category) = 0;
    virtual void showAllTools(ToolCategory category) = 0;
    virtual void setSearchQuery(const QString &query) = 0;
    virtual void setSearchPresented(bool presented) = 0;
    /// Offers the Open panel; chosen files join the list.
    virtual void presentOpenPanel() = 0;
    virtual void clearFiles() = 0;
    virtual void sortFiles(FileSort sort) = 0;

Q_SIGNALS:
    void recentsChanged();
    /// The list of files changed (files came, went or moved).
    void filesChanged();
    /// Probed facts of listed files (duration, size in pixels, pages) came in; the list itself is the same.
    /// Only views that show such facts follow it: a large drop brings thousands, one turn at a time.
    void fileFactsChanged();
    void selectionChanged();
    /// Expansions, listings or usage counts changed.
    void sidebarChanged();
    /// The query or the presentation changed.
    void searchChanged();
    void sidebarVisibilityChanged();
    /// A batch started, finished or was reset: the finished, active and status answers may differ.
    void runStateChanged();
};
