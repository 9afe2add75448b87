#pragma once

#include "UI/Stage/StageContext.h"
#include "UI/Stage/StageServices.h"

#include "Engine/Job.h"
#include "Platform/Desktop/Desktop.h"
#include "Support/FakeJob.h"
#include "Util/ThumbnailCache.h"
#include "Util/WaveformCache.h"

#include <QThreadPool>

#include <memory>

/// Records every desktop call instead of making it.
struct FakeDesktop final : pv::Desktop {
    QList<QUrl> opened;
    QList<QList<QUrl>> revealed;
    QList<QList<QUrl>> copiedFiles;
    QStringList copiedTexts;
    QList<QUrl> mailed;
    QList<QList<QUrl>> dragged;
    bool hasMail = false;

    void open(const QUrl &file) override { opened << file; }
    void reveal(const QList<QUrl> &files) override { revealed << files; }
    void copyFiles(const QList<QUrl> &files) override { copiedFiles << files; }
    void copyText(const QString &text) override { copiedTexts << text; }
    bool canSendByEmail() const override { return hasMail; }
    void sendByEmail(const QUrl &file) override { mailed << file; }
    void dragFiles(QObject *, const QList<QUrl> &files, const QPixmap &) override { dragged << files; }
};

/// A file list and run flag the test sets, recording the actions the stage asks for.
class FakeStageContext final : public StageContext {
public:
    QList<FileItem> fileList;
    bool drag = false;
    bool anyRunActive = false;
    int openPanels = 0;
    int clears = 0;
    QList<QList<QUuid>> removals;
    QList<std::pair<QString, QUrl>> keptGoing;

    QList<FileItem> files() const override { return fileList; }
    bool hasAcceptableDrag() const override { return drag; }
    bool isAnyRunActive() const override { return anyRunActive; }
    void presentOpenPanel() override { ++openPanels; }
    void clearFiles() override
    {
        ++clears;
        setFiles({});
    }
    void removeFiles(const QList<QUuid> &ids) override { removals << ids; }
    void keepGoing(const Tool &tool, const QUrl &file) override
    {
        keptGoing << std::pair(tool.id, file);
        // As the application does: the output becomes the only working file.
        auto item = FileItem::fromUrl(file);
        setFiles(item ? QList<FileItem>{*item} : QList<FileItem>{});
    }
    void setFiles(const QList<FileItem> &files)
    {
        fileList = files;
        Q_EMIT filesChanged();
    }
};

/// The services of a test: a recording desktop and real caches on a private pool.
struct TestServices {
    QThreadPool pool;
    ThumbnailCache thumbnails{pool};
    WaveformCache waveforms{pool};
    FakeDesktop desktop;
    StageServices services() { return {desktop, thumbnails, waveforms}; }
    ~TestServices()
    {
        thumbnails.cancelAll();
        pool.waitForDone();
    }
};

/// A fake job over a given source file (the shared fake makes up its own source).
class SourcedJob final : public BasicJob {
public:
    SourcedJob(FileItem source, FakeJob::Script script, std::shared_ptr<JobLog> log)
        : BasicJob(std::move(source), script.jobClass), m_inner(std::move(script), std::move(log))
    {
    }
    JobOutput run(const QUrl &staging, const ProgressCallback &progress, const CancelToken &cancel) const override
    {
        return m_inner.run(staging, progress, cancel);
    }

private:
    FakeJob m_inner;
};
