#include "Tools/Language/TextExport.h"

#include "Engine/FileSystemError.h"
#include "Platform/Language/WordDocument.h"

#include <QSaveFile>

#include <cerrno>

void TextExport::write(const QString &text, const QString &path, bool docx)
{
    writeBytes(docx ? WordDocument::documentBytes(text) : text.toUtf8(), path);
}

void TextExport::writeBytes(const QByteArray &bytes, const QString &path)
{
    const QString operation = QStringLiteral("write a text result");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw FileSystemError(operation, path, file.errorString());
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        // Qt reports a write the disk had no room for as a resource error; the number lets callers say so.
        throw FileSystemError(operation, path, file.errorString(),
                              file.error() == QFileDevice::ResourceError ? ENOSPC : 0);
    }
}
