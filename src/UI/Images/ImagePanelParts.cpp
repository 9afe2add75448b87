/*
 * Builds controls for image options panels and lets a panel show a value without setting off its
 * own change handlers.
 */
#include "UI/Images/ImagePanelParts.h"

#include "DesignSystem/Kit/Choice.h"
#include "DesignSystem/Kit/Form.h"
#include "DesignSystem/Kit/PaintedText.h"
#include "DesignSystem/Kit/Segmented.h"
#include "DesignSystem/Kit/Switch.h"

#include <QSignalBlocker>
#include <QVBoxLayout>

namespace ImagePanelParts {

pv::Segmented *formatPicker(const QList<ImageFormat> &formats, const QString &objectName, QVBoxLayout *row)
{
    // The parent comes from `row`, so the layout must already sit on a widget; the last function
    // leaves the choices' third text empty.
    auto *picker = new pv::Segmented(pv::choices(formats, ImageFormats::toString, ImageFormats::title,
                                                 [](ImageFormat) { return QString(); }),
                                     {}, pv::Segmented::formLook(), row->parentWidget());
    picker->setObjectName(objectName);
    picker->setAccessibleName(QStringLiteral("Format"));
    row->addWidget(picker);
    return picker;
}

pv::Switch *locationToggle(QVBoxLayout *row, const QString &objectName)
{
    pv::Switch *toggle = pv::formToggle(row, QStringLiteral("Remove location data"), objectName);
    pv::setPlainToolTip(toggle, QStringLiteral("Strips GPS and location metadata from the output."));
    return toggle;
}

void setChecked(pv::Switch *toggle, bool on)
{
    // Blocks the toggle's signals until return; otherwise a value shown from the options would
    // reach listeners like a click.
    const QSignalBlocker quiet(toggle);
    toggle->setChecked(on);
}

} // namespace ImagePanelParts
