#include "Tools/Language/TextExport.h"

#include "Engine/FileSystemError.h"
#include "Platform/Core/OutputFile.h"
#include "Platform/Language/WordDocument.h"

void TextExport::write(const QString &text, const QString &path, bool docx)
{
    writeBytes(docx ? WordDocument::documentBytes(text) : text.toUtf8(), path);
}

void TextExport::writeBytes(const QByteArray &bytes, const QString &path)
{
    // Every write and the close are checked, and a refused write keeps the system's error number (ENOSPC for
    // a full disk), which Qt's own writing loses. The file appears whole or not at all.
    try {
        OutputFile::writeFile(path, bytes, OutputFile::Existing::replace);
    } catch (const Error &failure) {
        throw FileSystemError(QStringLiteral("write a text result"), path, failure.detail(), failure.errorNumber());
    }
}
