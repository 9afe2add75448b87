#pragma once

#include <QRectF>
#include <QSize>

#include <vector>

/// The arithmetic around the BlazeFace models: where their anchors lie, how their raw outputs become
/// boxes, how overlapping boxes are blended, and how a picture is letterboxed into the model's square and
/// mapped back. No runtime involved; pure functions, any thread.
namespace BlazeFace {

/// Both models share one anchor layout in normalised units. The near model (128 × 128, strides 8, 16, 16,
/// 16) and the far model (256 × 256, strides 16, 32, 32, 32) both have a 16 × 16 grid with 2 anchors per
/// cell, then an 8 × 8 grid with 6 anchors per cell (three layers of 2 merged): 512 + 384 = 896 anchors,
/// in row-major order of the cells, the anchors of a cell one after another, each at its cell's centre.
/// Anchors have a fixed size, so a box's offsets and size are in input pixels, scaled by the input side.
inline constexpr int kFirstGridAnchors = 512;
inline constexpr int kSecondGridAnchors = 384;
inline constexpr int kValuesPerAnchor = 16; // box centre x, y, width, height, then six key points (x, y)

/// The centre of anchor `index` (0 to 895), normalised to the model's square, y downwards.
QPointF anchorCentre(int index);

/// One face a model reports: its box in the model's square normalised to 0…1 (y downwards) and its
/// confidence from 0 to 1.
struct Detection {
    QRectF box;
    float score = 0;
};

/// Appends the detections of one grid whose scores are at least `minScore`: `scores` holds `count` raw
/// logits, `boxes` `count` × 16 values, for the anchors from `firstAnchor` on, of a model whose square
/// input is `inputSide` pixels.
void decode(const float *scores, const float *boxes, int count, int firstAnchor, int inputSide, float minScore,
            std::vector<Detection> &into);

/// The intersection of two boxes over their union; 0 when either is empty.
double overlap(const QRectF &a, const QRectF &b);

/// Blends every group of detections that overlap the group's most confident one by more than
/// `minOverlap` (intersection over union) into one: the boxes averaged, weighted by score, with the most
/// confident score. Most confident first.
std::vector<Detection> blended(std::vector<Detection> detections, double minOverlap);

/// Where a picture lies inside a model's square when it is scaled to fit (aspect kept) and centred.
struct Letterbox {
    QSize picture;  ///< the picture's own size
    int side = 0;   ///< the model's square, in pixels
    QSize scaled;   ///< the picture's size inside the square
    QPoint offset;  ///< the picture's top-left corner inside the square

    static Letterbox fit(QSize picture, int side);

    /// A box in the square (normalised, y downwards) in the picture's own pixels (y downwards), clipped to
    /// the picture; empty when it lies outside it.
    QRectF toPicture(const QRectF &inSquare) const;
};

/// Square tiles of `side` pixels over a picture of `size` (cut to the picture where it is narrower): along
/// each axis as few as overlap by at least a quarter of their side, spread evenly from edge to edge, so
/// every tile is whole. Rows from the top, left to right within a row. Empty when the picture fits in
/// one tile.
std::vector<QRect> tiles(QSize size, int side);

} // namespace BlazeFace
