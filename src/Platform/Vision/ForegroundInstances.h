#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <vector>

/// The separate subjects of a foreground mask. A subject is a connected area (8-neighbourhood) of mask
/// values of at least `kCoreLevel` that covers at least 1 % of the picture; smaller specks are no subject.
/// Each subject then takes in the soft edge around it: connected pixels of at least `kEdgeLevel`, each
/// going to the subject it is nearest to along the mask. Subjects are numbered from 1, largest first
/// (equal areas keep the order in which a row-by-row scan meets them); 0 is no subject. An immutable value;
/// any thread.
class ForegroundInstances {
public:
    /// Mask value from which a pixel is part of a subject's core (half way).
    static constexpr int kCoreLevel = 128;
    /// Mask value from which a pixel on a subject's edge still belongs to it.
    static constexpr int kEdgeLevel = 8;
    /// A subject covers at least this share of the picture.
    static constexpr double kMinimumShare = 0.01;

    ForegroundInstances() = default;
    /// Finds the subjects of `mask` (converted to 8-bit grey when it is not).
    explicit ForegroundInstances(const QImage &mask);

    QSize size() const { return m_size; }
    int count() const { return int(m_bounds.size()); }
    /// 1 to `count()`, ascending.
    QList<int> indices() const;
    /// The subject of the pixel at `x`, `y`; 0 for none or outside the picture.
    int subjectAt(int x, int y) const;
    /// The smallest rectangle holding every pixel of subject `index` (edge included); empty for an unknown index.
    QRect bounds(int index) const;
    /// How many pixels subject `index` has, edge included; 0 for an unknown index.
    qint64 area(int index) const;

private:
    QSize m_size;
    std::vector<uint8_t> m_labels; ///< one subject number per pixel, row by row (at most 100 subjects)
    std::vector<QRect> m_bounds;
    std::vector<qint64> m_areas;
};
