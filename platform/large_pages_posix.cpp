#include "platform/large_pages.h"

#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// Smaller blocks would hold at most one large page, and may share it with unrelated data.
constexpr std::size_t smallestAdvisedBytes = 4u << 20;

}  // namespace

void adviseLargePages(void* begin, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
    if (!begin || bytes < smallestAdvisedBytes) return;
    const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t start = (reinterpret_cast<std::uintptr_t>(begin) + page - 1) / page * page;
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(begin) + bytes) / page * page;
    // A refusal (no large page support, or the kernel set to never use them) leaves the block as
    // it is, which is all the caller needs.
    if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
#else
    (void)begin;
    (void)bytes;
#endif
}
