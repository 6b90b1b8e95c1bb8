#pragma once
#include <cstddef>

namespace platform {

// Bytes of heap memory the program has allocated and not freed.
std::size_t heapInUse();

}  // namespace platform
