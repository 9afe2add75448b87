#pragma once

#include "DesignSystem/Kit/GlassFrame.h"
#include "Model/FileItem.h"
#include "Tools/AI/FindDuplicates/DuplicateFinder.h"

#include <QList>
#include <QString>

#include <functional>

class ThumbnailCache;

/// One set of duplicates: "Set 2" with "keep 1, remove n" and a scrolling row of the set's photos in set
/// order. The keeper has an accent border, a check mark and "Keep"; the others are dimmed and read
/// "Duplicate". A click on a photo makes it the keeper (`onChoose`); its eye button asks for a larger view
/// (`onPreview`). Members no longer listed are left out. GUI thread; the cache outlives the card.
class DuplicateGroupCard final : public pv::GlassFrame {
    Q_OBJECT

public:
    DuplicateGroupCard(ThumbnailCache &thumbnails, const QString &title, const DuplicateFinder::Group &group,
                       const QList<FileItem> &files, std::function<void(const QUuid &)> onChoose,
                       std::function<void(const FileItem &)> onPreview, QWidget *parent = nullptr);

    /// The set's listed members in set order.
    static QList<FileItem> items(const DuplicateFinder::Group &group, const QList<FileItem> &files);

private:
    class Thumb;
};
