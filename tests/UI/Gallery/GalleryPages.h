#pragma once

#include <QString>
#include <QWidget>

#include <functional>

/// One page of the design gallery: a name ("type", "kit", …) and a builder of its content.
struct GalleryPage {
    QString name;
    std::function<QWidget *()> build;
};

/// Every page, in the order a person reads them.
QList<GalleryPage> galleryPages();
