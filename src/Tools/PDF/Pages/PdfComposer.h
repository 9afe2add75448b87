#pragma once

#include "Tools/PDF/Pages/PdfComposition.h"
#include "Tools/PDF/Pages/PdfEditorDoc.h"
#include "Tools/PDF/Pages/PdfPagesOptions.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

class PdfDocument;

/// Turns the page editor's documents, selection and settings into output documents, says which losses to
/// warn about, and writes one output document by copying pages out of the source PDFs (with their content,
/// annotations and links; no outline, form definitions or document information). Stateless.
namespace PdfComposer {

/// Whether any page of `document` has a form-field widget. GUI thread or any other.
bool hasFormFields(const PdfDocument &document);
/// Whether `document` has an outline with at least one entry.
bool hasBookmarks(const PdfDocument &document);

/// The warning lines for what rearranged pages lose: the form-field line, then the bookmark line, each only
/// when its flag is set.
QStringList warnings(bool hasFormFields, bool hasBookmarks);

/// The output documents `options.mode` makes of `docs` and `selection`, each with a new id; empty when the
/// mode gives nothing (no pages, or no selected page where the mode needs some). Reads no file.
QList<PdfComposition> compositions(const QList<PdfEditorDoc> &docs, const QSet<QUuid> &selection,
                                   const PdfPagesOptions &options);

/// Writes `composition` to `destination`, opening each source once with its password from `passwords`
/// (keyed by the source's URL), and returns the written file's size (0 when it cannot be read). Any worker
/// thread. Throws ToolError "There are no pages to save.", "One of these PDFs couldn’t be read.", "This PDF
/// is still locked. Open it with its password, then try again.", "A page couldn’t be copied from one of
/// these PDFs." or "Pellovane couldn’t write the new PDF."; the first failing page ends the write.
qint64 write(const PdfComposition &composition, const QUrl &destination, const QHash<QUrl, QString> &passwords);

} // namespace PdfComposer
