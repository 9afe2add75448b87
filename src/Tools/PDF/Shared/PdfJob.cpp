/*
 * Passes identity and light class to BasicJob and keeps the password.
 */
#include "Tools/PDF/Shared/PdfJob.h"

PdfJob::PdfJob(FileItem source, std::optional<QString> password, QUuid id)
    : BasicJob(std::move(source), JobClass::light, id), m_password(std::move(password))
{
}
