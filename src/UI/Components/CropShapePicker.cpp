/*
 * Fills a RadioRowList with one row per crop aspect and translates between row ids and CropAspect
 * values. A pick goes out as chosen, while setAspect brings the owner's value back in.
 */
#include "UI/Components/CropShapePicker.h"

#include "DesignSystem/Kit/Choice.h"

CropAspectPicker::CropAspectPicker(CropAspect selection, QWidget *parent)
    : RadioRowList(pv::choices(CropAspects::allCases(), CropAspects::toString, CropAspects::title, subtitle), parent,
                   QStringLiteral("cropAspectPicker"))
{
    setObjectName(QStringLiteral("cropAspectPicker"));
    setAccessibleName(QStringLiteral("Aspect"));
    // Runs before the connection below, so setting the first selection cannot emit chosen.
    setAspect(selection);
    connect(this, &RadioRowList::picked, this, [this](const QString &id) {
        // An id that matches no aspect is reported as original.
        Q_EMIT chosen(CropAspects::fromString(id).value_or(CropAspect::original));
    });
}

QString CropAspectPicker::subtitle(CropAspect aspect)
{
    switch (aspect) {
    case CropAspect::original: return QStringLiteral("Keep the whole frame");
    case CropAspect::r9x16: return QStringLiteral("Portrait · Reels, Stories, TikTok");
    case CropAspect::r1x1: return QStringLiteral("Square · feed posts");
    case CropAspect::r16x9: return QStringLiteral("Widescreen · YouTube");
    case CropAspect::r4x5: return QStringLiteral("Portrait · Instagram feed");
    case CropAspect::free: return QStringLiteral("Any shape you drag");
    }
    return {};
}

void CropAspectPicker::setAspect(CropAspect aspect)
{
    // The rows were built with the same toString, so this id matches the row of that aspect.
    setSelection(CropAspects::toString(aspect));
}
