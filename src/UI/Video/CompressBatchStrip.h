#pragma once

#include "UI/Strips/PresetTiles.h"
#include "UI/Video/ToolJobStrip.h"

#include <QList>
#include <QUrl>

class CompressModel;

/// The compress tool's strip for several videos: the destination tiles (each limit "each"; while the batch
/// runs they are shown without Custom and take no clicks), the predicted total size against the sources, the
/// options panel and "Compress <n> videos", enabled once every length is known; then the running batch and
/// the finished batch. GUI thread.
class CompressBatchStrip final : public ToolJobStrip {
    Q_OBJECT

public:
    CompressBatchStrip(StripContext &context, AppModel &app, CompressModel &compress, QWidget *parent = nullptr);

    /// The tiles of the batch strip: every limit read "each"; without Custom while `running`.
    static QList<PresetTile> tiles(bool running);
    /// The results folder as the done strip names it: from the home folder on ("Downloads/Pellovane/…"),
    /// else from "/Downloads/" on, without leading or trailing "/"; "Downloads/Pellovane" without a folder.
    static QString shortPath(const QUrl &folder);
};
