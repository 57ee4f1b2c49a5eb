#include "platform/memory.h"

#include <malloc.h>

namespace platform {

void SetUpMemory() {
    mallopt(M_ARENA_MAX, 2);
}

void ReturnFreeMemory() {
    malloc_trim(0);
}

}  // namespace platform
