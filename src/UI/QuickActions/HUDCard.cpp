/*
 * Wraps a card's content in a glass frame of fixed width and builds the small file picture a card
 * shows. The constructor pins only the width, so the layout it is handed decides the height.
 */
#include "UI/QuickActions/HUDCard.h"

#include "Model/FileItem.h"
#include "UI/Components/MediaThumbnail.h"

HUDCard::HUDCard(QBoxLayout *content, QWidget *parent)
    : pv::GlassFrame(pv::GlassSpec{pv::GlassSpec::Shape::rounded, radius, true, true}, parent)
{
    setFixedWidth(width);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Minimum);
    content->setContentsMargins(padding, padding, padding, padding);
    setLayout(content);
}

QPainterPath HUDCard::outline() const
{
    // The rectangle is the card's own, starting at (0, 0), so a caller working in other
    // coordinates has to translate the path.
    return spec().path(QRectF(rect()));
}

MediaThumbnail *makePanelThumb(ThumbnailCache &thumbnails, const FileItem &file, QWidget *parent)
{
    MediaThumbnail::Spec spec;
    spec.url = file.url;
    spec.kind = file.kind;
    spec.cornerRadius = 8;
    spec.contentMode = MediaThumbnail::ContentMode::fill;
    spec.requestSize = 160;
    auto *thumb = new MediaThumbnail(thumbnails, spec, parent);
    thumb->setObjectName(QStringLiteral("panelThumb"));
    thumb->setFixedSize(58, 38);
    return thumb;
}
