/*
 * Sets up exiv2 once per process, giving its XMP toolkit a mutex to lock through a callback.
 */
#include "Platform/Imaging/Internal/ExivSetup.h"

#include <exiv2/exiv2.hpp>

#include <mutex>

namespace ExivSetup {
namespace {

std::mutex xmpMutex;

void lockXmp(void *data, bool lock)
{
    auto *mutex = static_cast<std::mutex *>(data);
    if (lock)
        mutex->lock();
    else
        mutex->unlock();
}

} // namespace

void ensure()
{
    static std::once_flag once;
    // Threads arriving during the first call wait until it finishes, so none proceeds half set up.
    std::call_once(once, [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::XmpParser::initialize(lockXmp, &xmpMutex);
#ifdef EXV_ENABLE_BMFF
        Exiv2::enableBMFF(true);
#endif
    });
}

} // namespace ExivSetup
