#pragma once

#include "DesignSystem/Kit/PaintedText.h"
#include "Tools/Video/Subtitles/SubtitlesOptions.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>

/// The caption drawn over a playing picture: the caption's image as the burn-in makes it
/// (`CaptionImage::render`), sized by `CaptionFontSizes::points` for the height the picture is shown at,
/// at most 0.9 of its width, centred, 0.06 of the height from the top or bottom edge. It takes no input and
/// reads as the caption's text. GUI thread.
class CaptionOverlay final : public QWidget, public pv::PaintedText {
    Q_OBJECT

public:
    /// `picture` gives the rectangle the picture is drawn in, in this widget's coordinates.
    CaptionOverlay(std::function<QRect()> picture, QWidget *parent = nullptr);

    /// Where the caption goes for a picture shown in `picture`, for an image of `size`.
    static QRectF placement(const QRectF &picture, const QSizeF &size, CaptionPosition position);

    void setCaption(const std::optional<QString> &text);
    void setStyle(const SubtitleStyle &style);
    const std::optional<QString> &caption() const { return m_text; }
    /// The area the caption covers now (empty without a caption).
    QRectF captionRect() const;
    QString paintedText() const override { return m_text.value_or(QString()); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void invalidate();
    const QImage &image() const;

    std::function<QRect()> m_picture;
    std::optional<QString> m_text;
    SubtitleStyle m_style;
    mutable QImage m_image; // the rendered caption for m_imageKey
    mutable QString m_imageKey;
};
