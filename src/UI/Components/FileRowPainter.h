#pragma once

#include "Engine/Job.h"
#include "Model/FileItem.h"

#include <QFlags>
#include <QImage>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

class QPainter;
class QWidget;

/// The inputs of one row of a file list.
struct FileRowSpec {
    FileItem file;
    std::optional<JobState> state;       ///< none for a list that has not run
    std::optional<double> etaSeconds;    ///< shown while running
    std::optional<qint64> estimateBytes; ///< shown before a run
    std::function<void()> onRemove;      ///< absent: no remove button
};

/// What a row shows for its inputs: before a run the estimate and (with `onRemove`) a remove button; the
/// time left and a progress bar while it runs; the output size and a check mark when done; a warning mark
/// and the message when it failed. Pure.
struct FileRowContent {
    QString name;
    QString description;
    FileKind kind = FileKind::document;
    std::optional<QString> estimate;
    bool removable = false;
    std::optional<QString> timeLeft;
    std::optional<double> progress; ///< present while running: the bar shows
    std::optional<QString> outputSize;
    std::optional<QString> failure;

    static FileRowContent from(const FileRowSpec &spec);
};

/// Where a row's parts go in its rectangle. Pure apart from font metrics; GUI thread.
struct FileRowGeometry {
    QRectF line; ///< the 48-point line with thumbnail, texts and trailing parts
    QRectF thumbnail;
    QRectF name;
    QRectF description;
    QRectF estimate, remove, timeLeft, outputSize, doneMark, failedMark, message; ///< empty when not shown
    QRectF progress; ///< empty when not shown

    static FileRowGeometry of(const FileRowContent &content, const QRectF &row);
};

/// The one painter of a file row, shared by the FileRow widget and the FileRowDelegate of long lists, so
/// the two cannot drift. GUI thread.
namespace FileRowPainter {

inline constexpr int lineHeight = 48;
inline constexpr int messageWidth = 220;
inline constexpr double thumbnailRadius = 6;
/// Points asked of the thumbnail cache for the 72×44 tile: its own width, so that a long list decodes,
/// keeps and draws small pictures instead of scaling large ones down at every paint.
inline constexpr double thumbnailRequestSize = 72;

/// The row's height for `content`: 72, or 84 with the progress bar.
int rowHeight(const FileRowContent &content);

enum class Part { thumbnail = 0x1, removeButton = 0x2 };
Q_DECLARE_FLAGS(Parts, Part)

/// Paints the row into `row`: the hover fill (0…1), texts, marks, progress bar and, when in `parts`, the
/// thumbnail tile (`thumbnail` or the kind's symbol) and the remove button. Colours come from `style`'s
/// palette. A widget whose children draw the thumbnail and the remove button leaves those parts out.
void paint(QPainter &painter, const QWidget *style, const QRectF &row, const FileRowContent &content,
           const std::optional<QImage> &thumbnail, double hoverFill, Parts parts);

} // namespace FileRowPainter

Q_DECLARE_OPERATORS_FOR_FLAGS(FileRowPainter::Parts)
