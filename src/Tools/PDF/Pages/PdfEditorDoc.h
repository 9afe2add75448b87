#pragma once

#include "Tools/PDF/Pages/PdfPageRef.h"

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>

/// One document open in the page editor: the file, its name without the extension (output names are built
/// from it) and its pages in editor order, which may include pages moved in from other files. A plain value.
struct PdfEditorDoc {
    QUuid id;
    QUrl sourceURL;
    QString name;
    QList<PdfPageRef> pages;

    bool operator==(const PdfEditorDoc &) const = default;
};

size_t qHash(const PdfEditorDoc &document, size_t seed = 0);
