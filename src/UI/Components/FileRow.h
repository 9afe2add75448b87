#pragma once

#include "UI/Components/FileRowPainter.h"

#include <QWidget>

class MediaThumbnail;
class RemoveButton;
class ThumbnailCache;

namespace pv {
class Animator;
} // namespace pv

/// One row of a file list: the thumbnail, name and description, and at the trailing end what the file's job
/// state calls for (see FileRowContent). It paints through FileRowPainter, as the list delegate does; its
/// thumbnail (which loads itself lazily) and remove button are child widgets placed where the painter puts
/// them. It never changes the caller's data itself. GUI thread; the thumbnail cache (not owned) must
/// outlive the row.
class FileRow final : public QWidget {
    Q_OBJECT

public:
    using Spec = FileRowSpec;
    static constexpr int lineHeight = FileRowPainter::lineHeight;
    static constexpr int messageWidth = FileRowPainter::messageWidth;

    FileRow(ThumbnailCache &cache, Spec spec, QWidget *parent = nullptr);

    /// Shows new inputs in place (hover and the thumbnail survive).
    void setSpec(Spec spec);
    const Spec &spec() const { return m_spec; }
    const FileRowContent &content() const { return m_content; }
    bool isHovering() const { return m_hovering; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void refresh();
    void placeChildren();
    void setHovering(bool hovering);

    Spec m_spec;
    FileRowContent m_content;
    bool m_hovering = false;
    double m_hoverFill = 0; // 0…1, animated
    pv::Animator *m_animator;
    MediaThumbnail *m_thumbnail;
    RemoveButton *m_remove;
};
