/*
 * Gives code a compile-time name for each tool identifier, to be passed to the catalogue's look-up
 * or compared with a tool's id. The constants follow the catalogue's order: video, audio, image,
 * PDF, AI. The catalogue spells its identifiers out itself, so the compiler checks the names used
 * here but not that the two sets of strings agree; a changed identifier has to be changed in both
 * places.
 */
#pragma once

#include <QLatin1StringView>

/// The identifier of each catalogue tool, named once: code outside the catalogue and the tool records names a
/// tool through these, so a misspelt identifier fails to compile instead of finding no tool.
namespace ToolIds {

// A constant's name is its identifier without the dot and with the next letter raised:
// "video.replaceAudio" becomes videoReplaceAudio. Each is a view of a literal, so it allocates
// nothing; a QString is made only where one is needed, as for ToolCatalog::tool.
inline constexpr QLatin1StringView videoCompress{"video.compress"};
inline constexpr QLatin1StringView videoConvert{"video.convert"};
inline constexpr QLatin1StringView videoTrim{"video.trim"};
inline constexpr QLatin1StringView videoGif{"video.gif"};
inline constexpr QLatin1StringView videoSubtitles{"video.subtitles"};
inline constexpr QLatin1StringView videoMerge{"video.merge"};
inline constexpr QLatin1StringView videoResize{"video.resize"};
inline constexpr QLatin1StringView videoSpeed{"video.speed"};
inline constexpr QLatin1StringView videoMute{"video.mute"};
inline constexpr QLatin1StringView videoReplaceAudio{"video.replaceAudio"};
inline constexpr QLatin1StringView videoExtractAudio{"video.extractAudio"};
inline constexpr QLatin1StringView videoFrames{"video.frames"};
inline constexpr QLatin1StringView videoWatermark{"video.watermark"};
// Having a constant does not mean a tool can be opened: this one is planned, as are audioRecord,
// audioCleanup, pdfRedact and pdfSign.
inline constexpr QLatin1StringView videoRemoveSilences{"video.removeSilences"};
inline constexpr QLatin1StringView audioRecord{"audio.record"};
inline constexpr QLatin1StringView audioTrim{"audio.trim"};
inline constexpr QLatin1StringView audioConvert{"audio.convert"};
inline constexpr QLatin1StringView audioCleanup{"audio.cleanup"};
// The prefix is the singular "image", unlike the category's raw value "images".
inline constexpr QLatin1StringView imageConvert{"image.convert"};
inline constexpr QLatin1StringView imageCompress{"image.compress"};
inline constexpr QLatin1StringView imageResize{"image.resize"};
inline constexpr QLatin1StringView imageStripMetadata{"image.stripMetadata"};
inline constexpr QLatin1StringView imageWatermark{"image.watermark"};
// The tool whose displayed name changes to "Merge PDFs" when more than one PDF is given.
inline constexpr QLatin1StringView pdfPages{"pdf.pages"};
inline constexpr QLatin1StringView pdfCompress{"pdf.compress"};
inline constexpr QLatin1StringView pdfOcr{"pdf.ocr"};
inline constexpr QLatin1StringView pdfPassword{"pdf.password"};
inline constexpr QLatin1StringView pdfImagesToPdf{"pdf.imagesToPdf"};
inline constexpr QLatin1StringView pdfRedact{"pdf.redact"};
inline constexpr QLatin1StringView pdfPageNumbers{"pdf.pageNumbers"};
inline constexpr QLatin1StringView pdfWatermark{"pdf.watermark"};
inline constexpr QLatin1StringView pdfSign{"pdf.sign"};
inline constexpr QLatin1StringView aiTranscribe{"ai.transcribe"};
inline constexpr QLatin1StringView aiRemoveBg{"ai.removeBg"};
inline constexpr QLatin1StringView aiSmartRename{"ai.smartRename"};
inline constexpr QLatin1StringView aiBlurFaces{"ai.blurFaces"};
inline constexpr QLatin1StringView aiScanToPdf{"ai.scanToPdf"};
inline constexpr QLatin1StringView aiFindDuplicates{"ai.findDuplicates"};
inline constexpr QLatin1StringView aiUpscale{"ai.upscale"};
inline constexpr QLatin1StringView aiTranslate{"ai.translate"};
inline constexpr QLatin1StringView aiChatPdf{"ai.chatPdf"};
inline constexpr QLatin1StringView aiSummarize{"ai.summarize"};
inline constexpr QLatin1StringView aiMeetingNotes{"ai.meetingNotes"};
inline constexpr QLatin1StringView aiReceiptsToSheet{"ai.receiptsToSheet"};
inline constexpr QLatin1StringView aiVideoChapters{"ai.videoChapters"};

} // namespace ToolIds
