// Backing large arrays with large pages.
#pragma once

#include <cstddef>

// Asks the system to back the pages of a freshly allocated block with large pages (2 MiB on
// x86-64 Linux) when they are first written. Filling a million-record array otherwise traps once
// per 4 KiB page, and where traps are dear (virtual machines) those traps take longer than
// filling the records. Blocks under a few megabytes are left alone. Only a request: the contents
// and the lifetime of the block do not change, and where the system offers no such request
// (Windows grants large pages only to privileged processes) it does nothing.
void adviseLargePages(void* begin, std::size_t bytes);
