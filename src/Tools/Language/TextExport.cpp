#include "Tools/Language/TextExport.h"

#include "Engine/FileSystemError.h"
#include "Platform/Language/WordDocument.h"

#include <QSaveFile>

#include <cerrno>
#include <unistd.h>

void TextExport::write(const QString &text, const QString &path, bool docx)
{
    writeBytes(docx ? WordDocument::documentBytes(text) : text.toUtf8(), path);
}

void TextExport::writeBytes(const QByteArray &bytes, const QString &path)
{
    const QString operation = QStringLiteral("write a text result");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw FileSystemError(operation, path, file.errorString());
    // The bytes go through the system call itself: a refused write keeps the system's error number (ENOSPC for a
    // full disk), which Qt's own writing loses. The file is discarded unless committed.
    const char *data = bytes.constData();
    for (qsizetype left = bytes.size(); left > 0;) {
        const ssize_t written = ::write(file.handle(), data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            throw FileSystemError::fromErrno(operation, path);
        }
        data += written;
        left -= written;
    }
    if (!file.commit())
        throw FileSystemError(operation, path, file.errorString());
}
