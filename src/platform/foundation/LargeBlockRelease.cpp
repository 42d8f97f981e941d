#include "LargeBlockRelease.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace LargeBlockRelease {

void apply()
{
#if defined(__GLIBC__)
    constexpr int kOwnMappingBytes = 1024 * 1024;
    // Free memory at the heap's top beyond this goes back to the system.
    constexpr int kTrimBytes = 32 * 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
    mallopt(M_TRIM_THRESHOLD, kTrimBytes);
#endif
}

void releaseFreePages()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}
