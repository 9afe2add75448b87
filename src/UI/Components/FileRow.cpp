/*
 * Shows one file as a widget whose text and state are painted by FileRowPainter, with child
 * widgets for the thumbnail and remove button. Inputs flow one way: the spec is turned into
 * m_content by refresh, and sizes, accessible text, child positions and painting all read
 * m_content. Hover runs separately, as an animated fill strength handed to the painter.
 */
#include "UI/Components/FileRow.h"

#include "UI/Components/AccentProgressBar.h"
#include "UI/Components/MediaThumbnail.h"
#include "UI/Components/RemoveButton.h"

#include "DesignSystem/Kit/Animator.h"
#include "DesignSystem/Kit/PaintedText.h"

#include <QPainter>

FileRow::FileRow(ThumbnailCache &cache, Spec spec, QWidget *parent)
    : QWidget(parent), m_spec(std::move(spec)), m_animator(new pv::Animator(this))
{
    setObjectName(QStringLiteral("fileRow"));
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_thumbnail = new MediaThumbnail(cache, {m_spec.file.url, m_spec.file.kind, FileRowPainter::thumbnailRadius, MediaThumbnail::ContentMode::fill,
                                    Qt::AlignCenter, FileRowPainter::thumbnailRequestSize}, this);
    m_thumbnail->setObjectName(QStringLiteral("fileRow.thumbnail"));
    // The callback is looked up at the moment of the click, so the button uses the one from the
    // latest setSpec.
    m_remove = new RemoveButton([this] {
        if (m_spec.onRemove)
            m_spec.onRemove();
    }, this);
    m_remove->setObjectName(QStringLiteral("fileRow.remove"));
    refresh();
}

void FileRow::setSpec(Spec spec)
{
    // The thumbnail gets a URL only when it differs, so progress updates for the same file don't
    // disturb the picture. The comparison must come before the new spec is moved into place.
    if (spec.file.url != m_spec.file.url)
        m_thumbnail->setUrl(spec.file.url);
    m_thumbnail->setKind(spec.file.kind);
    m_spec = std::move(spec);
    refresh();
}

void FileRow::refresh()
{
    // Measured before m_content is replaced, to compare with the new height below.
    const int previousHeight = FileRowPainter::rowHeight(m_content);
    m_content = FileRowContent::from(m_spec);
    pv::setPlainToolTip(this, m_content.name); // a name is never markup
    setAccessibleName(m_content.name);
    QStringList said{m_content.description};
    // The spoken description follows this order and skips absent parts, with progress added last.
    for (const std::optional<QString> &part : {m_content.estimate, m_content.timeLeft, m_content.outputSize, m_content.failure})
        if (part)
            said << *part;
    if (m_content.progress)
        said << AccentProgressBar::accessibleValue(*m_content.progress);
    setAccessibleDescription(said.join(QStringLiteral(", ")));
    m_remove->setVisible(m_content.removable);
    // Only a changed height makes the parent lay out again, which keeps frequent progress updates
    // cheap.
    if (FileRowPainter::rowHeight(m_content) != previousHeight)
        updateGeometry();
    // The content can change without a resize event, for instance when the row becomes removable,
    // so the children are placed here too.
    placeChildren();
    update();
}

QSize FileRow::sizeHint() const { return {480, FileRowPainter::rowHeight(m_content)}; }

// The height equals the preferred one; only the width may shrink, from 480 down to 240.
QSize FileRow::minimumSizeHint() const { return {240, FileRowPainter::rowHeight(m_content)}; }

void FileRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeChildren();
}

void FileRow::placeChildren()
{
    const FileRowGeometry geometry = FileRowGeometry::of(m_content, rect());
    m_thumbnail->setGeometry(geometry.thumbnail.toRect());
    // A hidden button keeps its old position; refresh places it once the row becomes removable
    // again.
    if (m_content.removable)
        m_remove->setGeometry(geometry.remove.toRect());
}

void FileRow::setHovering(bool hovering)
{
    // A repeated state leaves a running animation alone.
    if (hovering == m_hovering)
        return;
    m_hovering = hovering;
    m_animator->animate(QStringLiteral("hover"), hovering ? 1.0 : 0.0, pv::Motion::snappy, [this](const QVariant &v) {
        m_hoverFill = v.toDouble();
        update();
    });
}

void FileRow::enterEvent(QEnterEvent *event)
{
    setHovering(true);
    QWidget::enterEvent(event);
}

void FileRow::leaveEvent(QEvent *event)
{
    setHovering(false);
    QWidget::leaveEvent(event);
}

void FileRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The thumbnail and the remove button are children that paint themselves with the same functions.
    FileRowPainter::paint(painter, this, rect(), m_content, std::nullopt, m_hoverFill, {});
}
