#pragma once

#include "Platform/Pdf/PdfError.h"

#include <QString>

#include <memory>
#include <optional>

class PdfAssembly;

/// One PDF file opened for rewriting (qpdf): its pages can be copied into a `PdfAssembly`, and the whole
/// document can be written again, protected by a password or without any encryption. The file on disk is
/// never changed. Any thread, one thread at a time; an assembly that copied pages from it shares it, so
/// neither may be used on two threads at once. Move-only.
class PdfStructure {
public:
    /// Opens `path`, trying `password` (as UTF-8, then as Latin-1 for the older encryption methods) and
    /// then no password at all. Throws PdfPasswordError when the file needs a password that was not given
    /// or did not fit, PdfError when the file cannot be read as a PDF. The password is used for this call
    /// only and never kept in any message.
    static PdfStructure open(const QString &path, const std::optional<QString> &password = std::nullopt);

    PdfStructure(PdfStructure &&other) noexcept;
    PdfStructure &operator=(PdfStructure &&other) noexcept;
    ~PdfStructure();

    QString path() const;
    int pageCount() const;

    /// Writes the whole document to `path` encrypted with AES-256 (revision 6): `password` is both the user
    /// and the owner password and no permission is withheld. Throws PdfError when writing fails, after
    /// removing whatever it left at `path`.
    void writeProtected(const QString &path, const QString &password) const;

    /// Writes the whole document to `path` without encryption; outline, links and document information
    /// stay as they are. Throws PdfError like `writeProtected`.
    void writeUnprotected(const QString &path) const;

private:
    friend class PdfAssembly;
    friend class PdfDocument;
    friend class PdfStamper;
    friend class PdfImageCompressor;
    struct Private;
    explicit PdfStructure(std::shared_ptr<Private> d);
    std::shared_ptr<Private> d;
};
