#pragma once

#include "Engine/Job.h"

#include <QString>

#include <optional>

/// What every PDF job with one source shares: its identity and source, the light class (PDF jobs run side by
/// side up to the runner's limit) and the password that unlocked the source when the user gave one. The
/// password stays in memory: no job or processor writes or logs it.
class PdfJob : public BasicJob {
public:
    PdfJob(FileItem source, std::optional<QString> password, QUuid id = QUuid::createUuid());

    const std::optional<QString> &password() const { return m_password; }

private:
    std::optional<QString> m_password;
};
