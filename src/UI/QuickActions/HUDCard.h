#pragma once

#include "DesignSystem/Kit/GlassFrame.h"

#include <QBoxLayout>

class MediaThumbnail;
class ThumbnailCache;
struct FileItem;

/// The frame of every HUD card: 16 points of padding around the content, 330 points wide (as tall as the
/// content needs), on the overlay glass with a 22-point corner radius. Give the content to `content()`.
/// GUI thread.
class HUDCard : public pv::GlassFrame {
    Q_OBJECT

public:
    static constexpr int width = 330;
    static constexpr int padding = 16;
    static constexpr double radius = 22;

    /// `content` becomes the card's layout inside the padding.
    HUDCard(QBoxLayout *content, QWidget *parent);

    /// The card's outline inside its own rectangle (what a window mask follows).
    QPainterPath outline() const;
};

/// The picture of a card's file: 58 by 38 points, corner radius 8, filled, asked of the cache at 160 points.
MediaThumbnail *makePanelThumb(ThumbnailCache &thumbnails, const FileItem &file, QWidget *parent);
