#pragma once

#include "UI/Shell/ShellContext.h"

class AppModel;
class AppServices;

/// The shell's views over the application model and services: answers read the model, calls go to it, and
/// the model's notifications are passed on as the shell's signals. GUI thread; the model and the services
/// must outlive it.
class AppShellContext final : public ShellContext {
    Q_OBJECT

public:
    AppShellContext(AppModel &model, AppServices &services, QObject *parent = nullptr);

    QList<Recent> recents() const override;
    QList<FileItem> files() const override;
    QString selectedToolId() const override;
    bool isSupported(const Tool &tool) const override;
    bool isSidebarExpanded(ToolCategory category) const override;
    QList<Tool> sidebarTools(ToolCategory category) const override;
    int sidebarHiddenCount(ToolCategory category) const override;
    QList<Tool> mostUsedTools(int limit) const override;
    QString searchQuery() const override;
    bool isSearchPresented() const override;
    ThumbnailCache &thumbnails() override;
    bool sidebarVisible() const override;
    bool showsFinishedRun() const override;
    bool isAnyRunActive() const override;
    std::optional<ResultStatus> resultStatus() const override;
    bool isLanguageModelReady() const override;

    void select(const Tool &tool) override;
    void openRecent(const Recent &recent) override;
    void toggleSidebarCategory(ToolCategory category) override;
    void showAllTools(ToolCategory category) override;
    void setSearchQuery(const QString &query) override;
    void setSearchPresented(bool presented) override;
    void presentOpenPanel() override;
    void clearFiles() override;
    void sortFiles(FileSort sort) override;

private:
    AppModel &m_model;
    AppServices &m_services;
};
