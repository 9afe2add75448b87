#pragma once

#include "Engine/Job.h"
#include "Tools/PDF/Password/PdfPasswordOptions.h"

#include <QString>

#include <optional>

/// Protects one PDF with a new password, or writes an unprotected copy of it. Light. Both passwords stay in
/// memory: the job hands them to the processor and nothing else.
class PdfPasswordJob : public BasicJob {
public:
    PdfPasswordJob(FileItem source, PdfPasswordMode mode, std::optional<QString> newPassword,
                   std::optional<QString> unlockPassword, QUuid id = QUuid::createUuid());

    PdfPasswordMode mode() const { return m_mode; }
    const std::optional<QString> &newPassword() const { return m_newPassword; }
    const std::optional<QString> &unlockPassword() const { return m_unlockPassword; }

    /// "<stem> protected.pdf" in add mode, "<stem> unlocked.pdf" in remove mode.
    static QString outputName(const FileItem &source, PdfPasswordMode mode);

    /// Throws what PdfPasswordProcessor::process throws.
    JobOutput run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                  const CancelToken &cancel) const override;

private:
    PdfPasswordMode m_mode;
    std::optional<QString> m_newPassword;
    std::optional<QString> m_unlockPassword;
};
