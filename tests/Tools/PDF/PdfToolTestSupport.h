#pragma once

// Routines and fixtures shared by the PDF tool tests of this folder.

#include "Engine/Job.h"
#include "Model/FileItem.h"

#include <QList>
#include <QString>

#include <functional>

namespace PdfToolTestSupport {

/// The user message of the ToolError `call` throws; "(no ToolError)" when it returns normally, "(other
/// error)" when it throws something else.
QString toolErrorOf(const std::function<void()> &call);

/// A PDF item for the file at `path` (kind pdf, its current size).
FileItem pdfItem(const QString &path);

/// What a job gave and every progress fraction it reported, in order.
struct RecordedRun {
    JobOutput output;
    QList<double> fractions;
};

/// Runs `job` into the existing `stagingFolder` without cancelling, recording its progress.
RecordedRun runRecordingProgress(const Job &job, const QString &stagingFolder);

/// The PDFs every PDF tool must refuse, made in `folder`: not a PDF, a PDF cut in the middle of its second
/// page, a PDF whose page tree holds no page, and a three-page PDF locked with `lockedPassword`.
struct BadInputs {
    QString notPdf;
    QString truncated;
    QString noPages;
    QString locked;
};
inline const QString lockedPassword = QStringLiteral("secret");
BadInputs makeBadInputs(const QString &folder);

} // namespace PdfToolTestSupport
