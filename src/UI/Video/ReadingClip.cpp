/*
 * Fills a widget with the clip's preview and hands the preview a function that builds the layer
 * carrying the reading chip. The removal callback is moved straight into the preview.
 */
#include "UI/Video/ReadingClip.h"

#include "UI/Stage/FilePreview.h"
#include "UI/Stage/PreviewChip.h"
#include "UI/Stage/TransportBar.h"

#include <QVBoxLayout>

namespace {

constexpr int chipPadding = 14;

} // namespace

ReadingClip::ReadingClip(StageServices services, const FileItem &file, std::function<void()> onRemove, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("readingClip"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Captures nothing, so it can be called after the constructor has returned; each layer belongs
    // to the box it is given.
    const auto overlay = [](QWidget *box) -> QWidget * {
        auto *layer = new QWidget(box);
        layer->setObjectName(QStringLiteral("readingClip.overlay"));
        // The preview's own controls stay reachable through it.
        layer->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *column = new QVBoxLayout(layer);
        // Clear of the transport bar at the foot of the preview.
        column->setContentsMargins(chipPadding, chipPadding, chipPadding,
                                   chipPadding + TransportBar::barHeight + chipPadding);
        // The stretch takes the free height and pushes the chip down to the bottom margin: with a
        // bar 40 high that would be 14 + 40 + 14 = 68 pixels.
        column->addStretch(1);
        auto *chip = new PreviewChip(QStringLiteral("Reading the clip…"), layer);
        chip->setObjectName(QStringLiteral("readingClip.chip"));
        column->addWidget(chip, 0, Qt::AlignHCenter);
        return layer;
    };
    m_preview = new FilePreview(services, {file, std::move(onRemove), false, overlay}, this);
    layout->addWidget(m_preview);
}
