/*
 * Makes anonymous memory behind a descriptor that another process can map; Unmap undoes it, and
 * CloseDescriptor may come earlier, once the descriptor is handed over.
 */
#include "forms/posix/SharedMemory.h"
#include "forms/Types.h"

#include <sys/mman.h>
#include <unistd.h>

namespace forms::posix {

SharedMemory MapSharedMemory(std::size_t size) {
    SharedMemory memory{nullptr, size, memfd_create("tavik", MFD_CLOEXEC)};
    void* mapped = MAP_FAILED;
    if (memory.fd >= 0 && ftruncate(memory.fd, off_t(size)) == 0)
        mapped = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, memory.fd, 0);
    if (mapped == MAP_FAILED) {
        // Covers each failed step, as closing skips a descriptor that was never made.
        CloseDescriptor(memory);
        throw EOSError("no shared memory for a window's pixels");
    }
    memory.data = static_cast<std::byte*>(mapped);
    return memory;
}

void CloseDescriptor(SharedMemory& memory) {
    if (memory.fd >= 0)
        close(memory.fd);
    memory.fd = -1;
}

void Unmap(SharedMemory& memory) {
    CloseDescriptor(memory);
    if (memory.data != nullptr)
        munmap(memory.data, memory.size);
    // Reset to empty, so a second Unmap does nothing.
    memory = SharedMemory{};
}

} // namespace forms::posix
