#pragma once

#include "UI/Editors/WatermarkEditorTraits.h"

/// The PDF watermark tool's editor is the shared watermark editor (`WatermarkEditor`) over a PDF's first
/// page: these are what differ from its defaults. The page's thumbnail is the base, at the aspect of the first page as it is
/// shown (its /Rotate applied: the frame the job stamps on), US Letter until that is read; the frame grows to
/// 360 points; the inline field's tint is faint; an unreadable colour is stored as black; the hint counts
/// PDFs. GUI thread.
namespace PdfWatermarkEditor {

WatermarkEditorTraits traits();

} // namespace PdfWatermarkEditor
