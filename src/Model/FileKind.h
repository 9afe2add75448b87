#pragma once


#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

class QMimeType;

/// The kind of an input file; decides which tools take it, which probe fills in its facts and how its row looks.
enum class FileKind { video, audio, image, pdf, document };

namespace FileKinds {

/// Every kind, in declaration order.
const QList<FileKind> &allCases();

/// Stable raw value: "video", "audio", "image", "pdf", "document".
QString toString(FileKind kind);
std::optional<FileKind> fromString(const QString &rawValue);

/// "1 audio file", "3 PDFs", "0 videos".
QString label(FileKind kind, int count);
/// Symbol name a row shows when the file has no thumbnail.
QString fallbackSymbol(FileKind kind);
/// Lower-case extensions that are documents whatever their content type.
const QStringList &documentExtensions();

/// The kind of a file: document extensions first, then its content type (sniffed when the file exists, from
/// the extension alone when it does not). Never fails; gives nothing for folders and files of no kind.
/// Any thread.
std::optional<FileKind> classify(const QUrl &url);
/// The kind of a content type: video before audio, PDF before image, any text-based type is a document.
std::optional<FileKind> classify(const QMimeType &type);
/// The kind of the first MIME type name (as a drag offers them) that is known and has a kind.
std::optional<FileKind> classify(const QStringList &typeIdentifiers);

/// MIME type names an Open dialog offers for this kind.
QStringList openPanelContentTypes(FileKind kind);

} // namespace FileKinds
