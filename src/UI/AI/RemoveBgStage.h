#pragma once

#include "UI/Video/JobToolStage.h"

#include "Tools/AI/RemoveBackground/RemoveBgBackground.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

class QAbstractButton;
class RemoveBgModel;
class StageContext;

namespace pv {
class Label;
}

/// The live cut-out: the chosen background (the checkerboard, white or black) with the preview fitted over
/// it. The preview is scaled once per size and kept, so dragging the compare divider only copies pixels.
/// GUI thread.
class CutoutView final : public QWidget {
    Q_OBJECT

public:
    explicit CutoutView(QWidget *parent = nullptr);
    void setCutout(const QImage &preview, RemoveBgBackground background);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QImage m_preview;
    RemoveBgBackground m_background = RemoveBgBackground::transparent;
    QPixmap m_scaled;
};

/// "Keep", one tile per detected subject (its cut-out on the checkerboard; a click keeps or drops it) and
/// "<selected> of <total>", on a glass capsule. Tiles are named and read "Subject <n>" and say whether they
/// are kept. GUI thread; the model outlives the picker.
class SubjectPicker final : public QWidget {
    Q_OBJECT

public:
    explicit SubjectPicker(RemoveBgModel &removeBg, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    RemoveBgModel &m_removeBg;
    QList<QAbstractButton *> m_tiles;
    pv::Label *m_count;
};

/// The remove-background tool's main area: the job stage over its runner; for one photo an editor that
/// finds its subjects, lets the user keep some, and compares the photo with the live cut-out; a finished
/// photo compares it with the saved cut-out. The one photo's detection runs in the model, asked again
/// whenever the list of files changes or the stage is shown. GUI thread.
class RemoveBgStage final : public JobToolStage {
    Q_OBJECT

public:
    RemoveBgStage(const ToolStageInputs &inputs, RemoveBgModel &removeBg, QWidget *parent = nullptr);

    /// The width-to-height ratio of `file`'s pixel size, or 4:3 when unknown.
    static double aspect(const FileItem &file);

protected:
    void showEvent(QShowEvent *event) override;

private:
    StageContext &m_context;
    RemoveBgModel &m_removeBg;
    /// The file ids the detection was last asked for, joined with ",".
    QString m_signature;
};
