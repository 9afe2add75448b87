/*
 * Stands in for the application behind the strips: queries are answered from public fields the
 * test fills in, and commands are only appended to lists. No command changes an answer, so a test
 * that needs a started or cancelled state must set it itself.
 */
#pragma once

#include "UI/Strips/StripContext.h"

#include "Engine/JobRunner.h"
#include "Platform/Desktop/Desktop.h"

#include <QHash>
#include <QStringList>

/// A strip context whose answers a test sets and whose calls it records.
class FakeStripContext final : public StripContext {
public:
    // Only open and reveal are recorded; other desktop calls go to the base class's own versions.
    struct RecordingDesktop final : pv::Desktop {
        QList<QUrl> opened;
        QList<QList<QUrl>> revealed;
        void open(const QUrl &file) override { opened << file; }
        void reveal(const QList<QUrl> &files) override { revealed << files; }
    };

    QList<FileItem> files() const override { return fileList; }
    QString selectedToolId() const override { return toolId; }
    JobRunner *runner(const QString &id) const override { return runners.value(id); }
    bool isSupported(const QString &id) const override { return !unsupported.contains(id); }
    bool isLanguageModelReady() const override { return languageModelReady; }
    std::optional<int> finishedTranslationCount() const override { return translationCount; }
    bool hasRemovedDuplicates() const override { return duplicatesRemoved; }

    void start(const QString &id) override { started << id; }
    void cancel(const QString &id) override { cancelled << id; }
    void removeFailedFiles(JobRunner &runner) override { removedFrom << &runner; }
    pv::Desktop &desktop() override { return recordingDesktop; }

    /// Changes the selection and tells the strips.
    void select(const QString &id)
    {
        // The id changes before the signal, so a directly connected strip that asks back reads the
        // new tool. Assigning toolId alone notifies nobody.
        toolId = id;
        Q_EMIT changed();
    }

    QList<FileItem> fileList;
    QString toolId;
    // The pointers are borrowed: the test keeps the runners alive. An id without an entry yields
    // null.
    QHash<QString, JobRunner *> runners;
    QStringList unsupported;
    bool languageModelReady = true;
    std::optional<int> translationCount;
    bool duplicatesRemoved = false;

    QStringList started;
    QStringList cancelled;
    QList<JobRunner *> removedFrom;
    RecordingDesktop recordingDesktop;
};
