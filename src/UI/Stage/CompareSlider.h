#pragma once

#include "UI/Stage/StageServices.h"

#include "DesignSystem/Kit/Factory.h"
#include "Engine/Job.h"
#include "Model/FileItem.h"
#include "Model/Tool.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>

class PreviewChip;

/// Wipes between a "before" and an "after" view of the same size: the before view shows left of a divider
/// the user drags (a plain click moves it too). The area keeps `aspect` inside at most 780 × 440, rounded, with
/// "Before" and "After" chips that fade near the edges and an optional remove button. The split starts at
/// 0.5 and stays in 0…1. GUI thread; owns the two views.
class CompareSlider final : public QWidget {
    Q_OBJECT

public:
    static constexpr int maxWidth = 780;
    static constexpr int maxHeight = 440;

    CompareSlider(double aspect, std::function<void()> onRemove, const pv::Factory &before, const pv::Factory &after,
                  QWidget *parent = nullptr);

    double split() const { return m_split; }
    /// Moves the divider to `split`, held to 0…1 (not a number: unchanged).
    void setSplit(double split);
    /// The compared area inside the slider.
    QRect area() const;
    /// The spoken value: "50% showing the original".
    QString valueText() const;

    QSize sizeHint() const override { return {maxWidth, maxHeight}; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    class Area;
    class Handle;
    void relayout();

    double m_aspect;
    double m_split = 0.5;
    Area *m_area;
    QWidget *m_before;
    QWidget *m_after;
    PreviewChip *m_beforeChip;
    PreviewChip *m_afterChip;
    Handle *m_handle;
    QWidget *m_remove = nullptr;
};

/// The grey checker pattern behind pictures that may be transparent: 12-px squares, the top-left one dark,
/// inside corners of `cornerRadius` (0: square). GUI thread.
class Checkerboard final : public QWidget {
    Q_OBJECT

public:
    explicit Checkerboard(double cornerRadius = 0, QWidget *parent = nullptr)
        : QWidget(parent), m_cornerRadius(cornerRadius)
    {
    }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_cornerRadius;
};

/// The finished result of an image tool that made one picture: the compare slider of source and output, a
/// headline, the drag-out tile, "Show in Files" and Share, and the keep-going tools. The compared pictures are
/// drawn inside the slider's rounded corners. GUI thread; the services outlive it.
class CompareResult final : public QWidget {
    Q_OBJECT

public:
    struct Images {
        QImage before;
        QImage after;
    };
    struct Spec {
        FileItem source;
        FileResult output;
        QString headline;
        bool transparent = false;
        std::optional<Images> images; ///< ready-made pictures instead of thumbnails
        QList<Tool> keepGoing;
        std::function<void(const Tool &)> onKeepGoing;
    };

    CompareResult(StageServices services, Spec spec, QWidget *parent = nullptr);

    /// The slider's aspect: the ready-made after image's, else the source's pixel size, else 4:3.
    static double aspect(const Spec &spec);
    CompareSlider *slider() const { return m_slider; }

private:
    CompareSlider *m_slider;
};
