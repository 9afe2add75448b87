#pragma once

/// Text recognition (tesseract) spreads the reading of one picture over a few threads of its own. Where a
/// caller already reads one picture per core on threads of its own, those extra threads only fight over the
/// cores and spin while they wait for one another.
namespace TextRecognitionThreads {

/// Keeps every recognition that the calling thread runs from now on to that thread alone; other threads
/// are not affected. Call it on each worker thread before its first recognition; calling it again is
/// harmless.
void keepToThisThread();

} // namespace TextRecognitionThreads
