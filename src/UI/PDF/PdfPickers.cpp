/*
 * Builds two radio lists the same way: the case list and its functions for id, title and subtitle
 * go in, so the rows follow the enum helpers and not a table kept here.
 */
#include "UI/PDF/PdfPickers.h"

#include "UI/Components/OptionRadioList.h"

#include "Tools/PDF/Compress/PdfCompressOptions.h"
#include "Tools/PDF/Pages/PdfPagesOptions.h"

namespace PdfLevelPicker {

OptionRadioList *make(QWidget *parent)
{
    // The last argument is the prefix of the row names, so renaming it renames the rows too.
    auto *list = new OptionRadioList(pv::choices(PdfCompressLevels::allCases(), PdfCompressLevels::toString,
                                                 PdfCompressLevels::title, PdfCompressLevels::subtitle),
                                     parent, QStringLiteral("pdfLevelPicker"));
    list->setAccessibleName(QStringLiteral("Compress"));
    return list;
}

} // namespace PdfLevelPicker

namespace PdfOutputPicker {

OptionRadioList *make(QWidget *parent)
{
    // No selection or row state is set here; the owner has to do both after this call.
    auto *list = new OptionRadioList(pv::choices(PdfOutputModes::allCases(), PdfOutputModes::toString,
                                                 PdfOutputModes::title, PdfOutputModes::subtitle),
                                     parent, QStringLiteral("pdfOutputPicker"));
    list->setAccessibleName(QStringLiteral("Save"));
    return list;
}

} // namespace PdfOutputPicker
