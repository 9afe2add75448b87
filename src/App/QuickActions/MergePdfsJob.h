#pragma once

#include "Engine/Job.h"
#include "Model/FileItem.h"
#include "Tools/PDF/Pages/PdfComposition.h"

#include <QList>
#include <QUrl>

#include <functional>
#include <optional>

/// The merge quick action's one job: every page of every PDF, files in list order and pages in document order,
/// written as "Merged.pdf". The page counts are read when the job runs, on its worker thread, so building the
/// job touches no file. A PDF without a page that can be read (unreadable, empty or locked: this action never
/// unlocks) fails the whole merge instead of being left out of it. Light, as the page editor's job is.
class MergePdfsJob final : public BasicJob {
public:
    /// The page count of a PDF, or nothing when it has no readable page. Called on the job's worker thread.
    using PageCounter = std::function<std::optional<int>(const QUrl &)>;

    /// The output's name without ".pdf".
    static QString outputStem() { return QStringLiteral("Merged"); }

    /// `files` (two or more PDFs) are merged in their order; the first stands for the job as its source.
    /// `countPages` defaults to the PDF library's count.
    explicit MergePdfsJob(QList<FileItem> files, QUuid id = QUuid::createUuid(), PageCounter countPages = {});

    const QList<FileItem> &files() const { return m_files; }

    /// Every page of `files` with the page counts `pageCounts` (one per file), unrotated, named "Merged" and
    /// stood for by the first file. Pure.
    static PdfComposition composition(const QList<FileItem> &files, const QList<int> &pageCounts);

    /// Counts the pages of every file, then writes the merge as the page editor's job does. Throws ToolError
    /// naming the first file without a readable page, and whatever the page editor's job throws.
    JobOutput run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                  const CancelToken &cancel) const override;

private:
    QList<FileItem> m_files;
    PageCounter m_countPages;
};
