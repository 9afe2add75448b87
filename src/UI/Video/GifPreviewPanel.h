#pragma once

#include "Model/FileItem.h"

#include <QPointer>
#include <QWidget>

class AnimatedGifView;
class GifModel;
class QPushButton;

namespace pv {
class Label;
class SwapHost;
} // namespace pv

/// The GIF stage's preview card for the clip: "Preview" with "Rebuild" and "Hide" while a preview exists or
/// builds, then one of three states: building ("Building a preview…"), none (the "Preview the GIF" button)
/// or ready (the GIF playing, with "Looks like about … at these settings." when its size is known). A preview
/// is built only when asked. It follows the model's preview state. GUI thread; the model outlives it.
class GifPreviewPanel final : public QWidget {
    Q_OBJECT

public:
    GifPreviewPanel(GifModel &gif, const FileItem &file, QWidget *parent = nullptr);

    /// "building", "none" or "ready".
    QString state() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    GifModel &m_gif;
    FileItem m_file;
    QPushButton *m_rebuild;
    QPushButton *m_hide;
    pv::SwapHost *m_body;
    QPointer<pv::Label> m_sentence;
};
