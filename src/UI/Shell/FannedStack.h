#pragma once

#include "DesignSystem/Kit/PaintedText.h"
#include "Model/FileKind.h"

#include <QFuture>
#include <QHash>
#include <QImage>
#include <QList>
#include <QUrl>
#include <QWidget>

#include <optional>

class ThumbnailCache;

/// Up to three thumbnail cards of dragged files fanned over each other, the first file in front, with a
/// badge giving the count when there are two or more. Takes no clicks; read as the badge's count. Thumbnails come from `cache` (not owned; it must outlive the view); until one arrives a card
/// shows the kind's placeholder. GUI thread.
class FannedStack final : public QWidget, public pv::PaintedText {
    Q_OBJECT

public:
    /// One card's rotation (degrees) and offset from the stack's centre.
    struct Pose {
        double rotation;
        double x;
        double y;
        bool operator==(const Pose &) const = default;
    };
    static constexpr QSize frameSize{260, 150};
    static constexpr QSize cardSize{200, 113};
    static constexpr double requestSize = 320;
    /// Room kept beside and below the frame for the fanned cards that reach past it.
    static constexpr int overhang = 16;

    FannedStack(ThumbnailCache &cache, const QList<QUrl> &urls, FileKind kind, int count, QWidget *parent = nullptr);
    ~FannedStack() override;

    /// How many cards `count` files show: 1 to 3.
    static int cardCount(int count);
    /// The pose of card `index` (drawn in index order, the last on top) of `cards`.
    static Pose pose(int index, int cards);
    /// The file card `index` shows: counted from the last URL so that the first is in front; the first URL
    /// when there are fewer URLs than cards; none without URLs.
    static std::optional<QUrl> cardUrl(int index, const QList<QUrl> &urls);
    /// Whether the count badge shows.
    bool hasBadge() const { return m_count >= 2; }
    QString paintedText() const override { return hasBadge() ? QString::number(m_count) : QString(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void load(const QUrl &url);

    ThumbnailCache &m_cache;
    QList<QUrl> m_urls;
    FileKind m_kind;
    int m_count;
    QHash<QUrl, QImage> m_images;
    QList<QFuture<std::optional<QImage>>> m_loads;
};
