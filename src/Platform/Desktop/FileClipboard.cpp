/*
 * Turns the local URLs of a list into one payload that offers them in three forms, in the list's
 * order.
 */
#include "Platform/Desktop/FileClipboard.h"

#include <QMimeData>
#include <QStringList>

namespace pv {

QMimeData *fileMimeData(const QList<QUrl> &files)
{
    QList<QUrl> local;
    QStringList paths;
    QStringList encoded;
    for (const QUrl &file : files) {
        if (!file.isLocalFile())
            continue;
        local << file;
        paths << file.toLocalFile();
        encoded << QString::fromUtf8(file.toEncoded());
    }
    auto *data = new QMimeData;
    data->setUrls(local);
    // Two files give three lines: copy, then each encoded URL, with no newline at the end.
    data->setData(QStringLiteral("x-special/gnome-copied-files"),
                  (QStringList{QStringLiteral("copy")} + encoded).join(QLatin1Char('\n')).toUtf8());
    data->setText(paths.join(QLatin1Char('\n')));
    return data;
}

} // namespace pv
