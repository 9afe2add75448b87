#include "App/ToolModels/WatermarkEditorModel.h"

#include "App/OpenableFiles.h"
#include "App/ToolModels/ChangeTracking.h"
#include "Engine/JobRunner.h"
#include "Tools/Images/ImageEncoder.h"
#include "Util/ImageProbe.h"

#include <QPointer>
#include <QImageReader>

namespace {

/// Whether a picture of `size` decodes within the allocation limit Qt's own readers apply (32-bit pixels);
/// a limit of 0 means none.
bool withinAllocationLimit(QSizeF size)
{
    const qint64 limitBytes = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    return limitBytes == 0 || size.width() * size.height() * 4 <= double(limitBytes);
}

} // namespace

WatermarkEditorModel::WatermarkEditorModel(WatermarkSpec look, QString defaultText, const OutputPolicy &outputs,
                                           QObject *parent)
    : BatchToolModel(outputs, parent), m_look(std::move(look)),
      m_defaultText(std::move(defaultText)), m_spec(m_look)
{
}

WatermarkEditorModel::~WatermarkEditorModel() = default;

void WatermarkEditorModel::setLogoChooser(LogoChooser chooser)
{
    m_chooseLogo = std::move(chooser);
}

void WatermarkEditorModel::setLogo(const QUrl &url)
{
    // Only a local regular file is read: a FIFO named like a picture would block the GUI thread.
    if (!OpenableFiles::isOpenable(url))
        return;
    // The header first: a picture too large to decode is refused before any pixel is read.
    const std::optional<QSizeF> size = ImageProbe::pixelSize(url);
    if (!size || size->isEmpty() || !withinAllocationLimit(*size))
        return;
    const QImage picture = ImageEncoder::uprightImage(url);
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return;
    setLogoImage(picture);
    setLogoAspect(double(picture.width()) / double(picture.height()));
    WatermarkSpec spec = m_spec;
    spec.logoURL = url;
    spec.logoEnabled = true;
    setSpec(spec);
    setSelected(WatermarkTarget::logo);
}

void WatermarkEditorModel::pickLogo()
{
    if (!m_chooseLogo)
        return;
    QPointer<WatermarkEditorModel> self(this);
    m_chooseLogo([self](const QUrl &url) {
        if (self)
            self->setLogo(url);
    });
}

void WatermarkEditorModel::removeLogo()
{
    setLogoImage(QImage());
    WatermarkSpec spec = m_spec;
    spec.logoURL.reset();
    spec.logoEnabled = false;
    setSpec(spec);
    if (m_selected == WatermarkTarget::logo)
        setSelected(std::nullopt);
}

void WatermarkEditorModel::addText()
{
    WatermarkSpec spec = m_spec;
    if (spec.text.isEmpty())
        spec.text = m_defaultText;
    spec.textEnabled = true;
    setSpec(spec);
    setSelected(WatermarkTarget::text);
}

void WatermarkEditorModel::removeText()
{
    WatermarkSpec spec = m_spec;
    spec.textEnabled = false;
    setSpec(spec);
    if (m_selected == WatermarkTarget::text)
        setSelected(std::nullopt);
}

void WatermarkEditorModel::reset()
{
    setSpec(m_look);
    setLogoImage(QImage());
    setLogoAspect(1);
    setSelected(std::nullopt);
}

void WatermarkEditorModel::setSpec(const WatermarkSpec &spec)
{
    if (!storeIfChanged(m_spec, spec))
        return;
    Q_EMIT specChanged();
    // The watermark is what every job of the tool gets: its options.
    Q_EMIT optionsChanged();
}

void WatermarkEditorModel::setSelected(std::optional<WatermarkTarget> target)
{
    if (storeIfChanged(m_selected, target))
        Q_EMIT selectedChanged();
}

void WatermarkEditorModel::setLogoImage(const QImage &image)
{
    // Compared by identity, as the editors see it: a picture loaded anew is a new picture.
    if (m_logoImage.cacheKey() == image.cacheKey())
        return;
    m_logoImage = image;
    Q_EMIT logoImageChanged();
}

void WatermarkEditorModel::setLogoAspect(double aspect)
{
    if (storeIfChanged(m_logoAspect, aspect))
        Q_EMIT logoAspectChanged();
}
