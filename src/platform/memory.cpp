#include "platform/memory.h"

#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's own interface (its header comes with clang only).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace platform {

std::size_t heapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer's allocator replaces malloc's, whose figures then stay 0.
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}

}  // namespace platform
