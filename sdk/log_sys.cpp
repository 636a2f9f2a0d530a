#include "sdk/log_sys.h"

#include <cstdarg>
#include <cstdio>

void HostLog::LogEntry(DWORD type, BOOL, const char* title, const char* format, ...) {
    if (!format) return;
    std::va_list args;
    va_start(args, format);
    std::va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    std::string text(length > 0 ? std::size_t(length) : 0, '\0');
    if (length > 0) std::vsnprintf(&text[0], text.size() + 1, format, args);
    va_end(args);
    entries_.push_back({type, title ? title : "", std::move(text)});
}
