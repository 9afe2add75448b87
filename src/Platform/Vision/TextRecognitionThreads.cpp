#include "Platform/Vision/TextRecognitionThreads.h"

#include <omp.h>

namespace TextRecognitionThreads {

void keepToThisThread()
{
    // tesseract asks for a fixed number of threads in its parallel loops, which overrides the thread count
    // alone; with dynamic adjustment on, the runtime caps each loop at the calling thread's own count.
    // Both settings belong to the calling thread.
    omp_set_dynamic(1);
    omp_set_num_threads(1);
}

} // namespace TextRecognitionThreads
