#pragma once

#include "Engine/Job.h"
#include "Tools/AI/RemoveBackground/RemoveBgOptions.h"

#include <QSet>

#include <memory>
#include <optional>

class SubjectModel;

/// Cuts the subjects out of one photo and writes them as a PNG (tool "ai.removeBackground"). Heavy: the
/// model's memory and threads allow one at a time. Every job of a batch shares one `SubjectModel`, so the
/// model loads once per batch. An immutable value; `run` on any worker thread.
class RemoveBgJob final : public BasicJob {
public:
    /// `keepInstances`: the subjects to keep (numbered as `ForegroundInstances` numbers them); nothing keeps
    /// them all.
    RemoveBgJob(FileItem source, RemoveBgOptions options, std::optional<QSet<int>> keepInstances,
                std::shared_ptr<const SubjectModel> model, QUuid id = QUuid::createUuid());

    const RemoveBgOptions &options() const { return m_options; }
    const std::optional<QSet<int>> &keepInstances() const { return m_keepInstances; }

    /// The source's name without its last extension, then ".png" ("portrait.jpeg" gives "portrait.png").
    static QString outputName(const FileItem &source);

    /// Progress 0.1, then `BackgroundRemover::removeBackground` into the staging folder (its failures pass
    /// unchanged), then 1.0. The size is 0 when it cannot be read.
    JobOutput run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                  const CancelToken &cancel) const override;

private:
    RemoveBgOptions m_options;
    std::optional<QSet<int>> m_keepInstances;
    std::shared_ptr<const SubjectModel> m_model;
};
