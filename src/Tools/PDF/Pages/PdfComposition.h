#pragma once

#include "Tools/PDF/Pages/PdfPageDescription.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>

/// One output PDF of the page editor: its file name without ".pdf", its pages in output order (never empty
/// when PdfComposer made it) and the source file that stands for it in the batch. A plain value.
struct PdfComposition {
    QUuid id;
    QString name;
    QList<PdfPageSpec> pages;
    QUrl representative;
};
