#include "Tools/Language/TextExport.h"

#include "Engine/FileSystemError.h"
#include "Platform/Language/WordDocument.h"

#include <QSaveFile>

void TextExport::write(const QString &text, const QString &path, bool docx)
{
    writeBytes(docx ? WordDocument::documentBytes(text) : text.toUtf8(), path);
}

void TextExport::writeBytes(const QByteArray &bytes, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw FileSystemError(QStringLiteral("write a text result"), path, file.errorString());
}
