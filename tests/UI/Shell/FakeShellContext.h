/*
 * Stands in for the application behind the shell's views, so that a view can be tested without a
 * model or a window. Tests write the public fields directly and views read them back through the
 * overridden getters. Writing a field emits nothing, so a test that changes one after a view is
 * built has to emit the matching signal itself. The overridden actions that change state do so
 * before they signal, so a view that rereads the context in its slot sees the new value.
 */
#pragma once

#include "UI/Shell/ShellContext.h"

#include "Model/ToolCatalog.h"
#include "Util/ThumbnailCache.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QThreadPool>

/// A shell context whose answers a test sets and whose calls it records in `calls`, in order. The sidebar
/// lists the first five tools of a category (`sidebarTools` overrides a category's whole list) unless the
/// category shows all of them; the group of the selected tool, else video, is open until toggled.
class FakeShellContext final : public ShellContext {
public:
    QList<Recent> recents() const override { return recentList; }
    QList<FileItem> files() const override { return fileList; }
    QString selectedToolId() const override { return selectedId; }
    bool isSupported(const Tool &tool) const override { return !unsupported.contains(tool.id); }

    // A stored toggle wins over the default. With no toggle, the selected tool's category is open;
    // an empty or unknown id falls back to video.
    bool isSidebarExpanded(ToolCategory category) const override
    {
        if (expansions.contains(category))
            return expansions.value(category);
        const auto selected = ToolCatalog::tool(selectedId);
        return category == (selected ? selected->category : ToolCategory::video);
    }
    QList<Tool> sidebarTools(ToolCategory category) const override
    {
        const QList<Tool> all = categoryTools(category);
        // mid() stops at the end of the list, so a category with three tools gives all three.
        return showingAll.contains(category) ? all : all.mid(0, 5);
    }
    int sidebarHiddenCount(ToolCategory category) const override
    {
        // With eight tools in the category and five listed this gives 3; after showAllTools() it
        // gives 0.
        return int(categoryTools(category).size() - sidebarTools(category).size());
    }
    QList<Tool> mostUsedTools(int limit) const override { return ToolCatalog::builtTools().mid(0, limit); }

    QString searchQuery() const override { return query; }
    bool isSearchPresented() const override { return presented; }
    ThumbnailCache &thumbnails() override { return cache; }

    bool sidebarVisible() const override { return sidebarShown; }
    bool showsFinishedRun() const override { return finishedRun; }
    bool isAnyRunActive() const override { return runActive; }
    std::optional<ResultStatus> resultStatus() const override { return status; }
    bool isLanguageModelReady() const override { return languageModelReady; }

    void select(const Tool &tool) override
    {
        calls << QStringLiteral("select ") + tool.id;
        // Set before the signal, because the default open group also depends on it.
        selectedId = tool.id;
        Q_EMIT selectionChanged();
    }
    void openRecent(const Recent &recent) override { calls << QStringLiteral("openRecent ") + recent.sourceName; }
    void toggleSidebarCategory(ToolCategory category) override
    {
        calls << QStringLiteral("toggle ") + ToolCategories::toString(category);
        // The effective state is read before it is stored, so the first toggle of a group that is
        // open by default records false, not true.
        expansions.insert(category, !isSidebarExpanded(category));
        Q_EMIT sidebarChanged();
    }
    void showAllTools(ToolCategory category) override
    {
        calls << QStringLiteral("showAll ") + ToolCategories::toString(category);
        // Nothing here takes a category out again; a repeated call leaves the set as it is but is
        // still recorded and signalled.
        showingAll.insert(category);
        Q_EMIT sidebarChanged();
    }
    void setSearchQuery(const QString &text) override
    {
        calls << QStringLiteral("query ") + text;
        query = text;
        Q_EMIT searchChanged();
    }
    void setSearchPresented(bool on) override
    {
        calls << (on ? QStringLiteral("present") : QStringLiteral("dismiss"));
        presented = on;
        Q_EMIT searchChanged();
    }

    void presentOpenPanel() override { calls << QStringLiteral("openPanel"); }
    void clearFiles() override
    {
        calls << QStringLiteral("clearFiles");
        fileList.clear();
        Q_EMIT filesChanged();
    }
    // Only recorded: the file list keeps its order and no signal goes out.
    void sortFiles(FileSort sort) override { calls << QStringLiteral("sort ") + FileSorts::toString(sort); }

    QList<Tool> categoryTools(ToolCategory category) const
    {
        // A listing set by the test replaces the catalogue's, and the cut to five and the hidden
        // count both work from it.
        return listings.contains(category) ? listings.value(category)
                                           : ToolCatalog::listed(category, ToolCatalog::listsPlannedTools);
    }

    QList<Recent> recentList;
    QList<FileItem> fileList;
    QString selectedId;
    QStringList unsupported;
    QHash<ToolCategory, bool> expansions;
    QSet<ToolCategory> showingAll;
    QHash<ToolCategory, QList<Tool>> listings;
    QString query;
    bool presented = true;
    bool sidebarShown = true;
    bool finishedRun = false;
    bool runActive = false;
    std::optional<ResultStatus> status;
    bool languageModelReady = false;
    QStringList calls;
    // Must stay above the cache, which is built from it: members are made in this order and
    // destroyed in reverse, so the pool outlives the cache.
    QThreadPool pool;
    ThumbnailCache cache{pool};
};
