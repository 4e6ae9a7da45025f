// Memory shared with another process through a file descriptor, as a Wayland compositor takes a
// client's pixels: fresh memory is all zeros, which in the pixel formats screens use is black.
#pragma once

#include <cstddef>

namespace forms::posix {

struct SharedMemory {
    std::byte* data = nullptr;
    std::size_t size = 0;
    int fd = -1; // to hand over; the mapping outlives it
};

// Maps size bytes of new shared memory; throws forms::EOSError when there are none.
SharedMemory MapSharedMemory(std::size_t size);
void CloseDescriptor(SharedMemory& memory);
void Unmap(SharedMemory& memory);

} // namespace forms::posix
