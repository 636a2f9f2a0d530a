#include "platform/large_pages.h"

// Large pages on Windows need the lock-pages privilege and memory reserved for them up front;
// ordinary blocks stay on ordinary pages.
void adviseLargePages(void*, std::size_t) {}
