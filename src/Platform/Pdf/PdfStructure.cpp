#include "Platform/Pdf/PdfStructure.h"

#include "Platform/Pdf/Internal/QpdfSupport.h"

#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <QFile>
#include <QFileInfo>

#include <vector>

namespace {

// The byte forms worth trying for `password`: UTF-8 (what AES-256 documents use), then Latin-1 for the older
// methods when the password can be written in it at all (a lossy conversion would turn "€" into "?" and could
// open the file with a password nobody typed), then no password, for a file that only has an owner password.
std::vector<std::optional<QByteArray>> passwordCandidates(const std::optional<QString> &password)
{
    std::vector<std::optional<QByteArray>> candidates;
    if (password) {
        const QByteArray utf8 = password->toUtf8();
        candidates.emplace_back(utf8);
        const QByteArray latin1 = password->toLatin1();
        if (latin1 != utf8 && QString::fromLatin1(latin1) == *password)
            candidates.emplace_back(latin1);
    }
    candidates.emplace_back(std::nullopt);
    return candidates;
}

} // namespace

PdfStructure::PdfStructure(std::shared_ptr<Private> d) : d(std::move(d)) {}
PdfStructure::PdfStructure(PdfStructure &&other) noexcept = default;
PdfStructure &PdfStructure::operator=(PdfStructure &&other) noexcept = default;
PdfStructure::~PdfStructure() = default;

PdfStructure PdfStructure::open(const QString &path, const std::optional<QString> &password)
{
    const QString operation = QStringLiteral("open");
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        throw PdfError(path, operation, QStringLiteral("the file cannot be read"));
    const QByteArray fileName = QFile::encodeName(path);
    for (const std::optional<QByteArray> &candidate : passwordCandidates(password)) {
        auto d = std::make_shared<Private>();
        d->path = path;
        d->qpdf = QpdfSupport::makeQuietQpdf();
        try {
            // qpdf opens the file read-only and reads objects as they are needed.
            d->qpdf->processFile(fileName.constData(), candidate ? candidate->constData() : nullptr);
            d->pages = QPDFPageDocumentHelper(*d->qpdf).getAllPages();
        } catch (const QPDFExc &error) {
            if (error.getErrorCode() == qpdf_e_password)
                continue;
            throw PdfError(path, operation, QString::fromUtf8(error.what()));
        } catch (const std::exception &error) {
            throw PdfError(path, operation, QString::fromUtf8(error.what()));
        }
        return PdfStructure(std::move(d));
    }
    throw PdfPasswordError(path, operation);
}

QString PdfStructure::path() const { return d->path; }

int PdfStructure::pageCount() const { return int(d->pages.size()); }

void PdfStructure::writeProtected(const QString &path, const QString &password) const
{
    const QByteArray bytes = password.toUtf8();
    QpdfSupport::writeFile(*d->qpdf, path, QStringLiteral("write protected copy"), [&bytes](QPDFWriter &writer) {
        writer.setR6EncryptionParameters(bytes.constData(), bytes.constData(), true, true, true, true, true, true,
                                         qpdf_r3p_full, true);
    });
}

void PdfStructure::writeUnprotected(const QString &path) const
{
    QpdfSupport::writeFile(*d->qpdf, path, QStringLiteral("write unprotected copy"),
                           [](QPDFWriter &writer) { writer.setPreserveEncryption(false); });
}
