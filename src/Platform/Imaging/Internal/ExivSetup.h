#pragma once

// exiv2 needs one process-wide set-up (XMP toolkit with a lock for use from
// several threads, HEIF/BMFF reading switched on, its console warnings muted). Call before any exiv2 use.
namespace ExivSetup {
void ensure();
}
