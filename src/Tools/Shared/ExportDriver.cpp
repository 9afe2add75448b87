/*
 * Binds the drive template to the real ExportSession, whose full definition is needed only here.
 */
#include "Tools/Shared/ExportDriver.h"

#include "Platform/Media/ExportSession.h"

namespace ExportDriver {

void run(ExportSession &session, const ProgressCallback &progress, const CancelToken &cancel,
         const QString &failureSentence)
{
    drive(session, progress, cancel, failureSentence);
}

} // namespace ExportDriver
