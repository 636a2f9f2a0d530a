// The few operating-system calls the plug-ins make: create a directory, change the current
// directory, send a line to the debugger. On Windows they are the system's own calls; elsewhere
// this layer provides them under the same names with POSIX equivalents.
#pragma once

#ifdef _WIN32

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#else

// Creates one directory. Nonzero on success; 0 when it could not be created (it may already exist).
int CreateDirectoryA(const char* path, void* securityAttributes);
// Makes `path` the process's current directory. Nonzero on success.
int SetCurrentDirectoryA(const char* path);
// Hands one line of diagnostic text to the debugger channel (see setDebugOutput).
void OutputDebugStringA(const char* text);

// Where OutputDebugStringA text goes: null (the default) discards it; the host program passes
// a sink that prints it when asked to be verbose, and tests pass one that records it. (On Windows
// the text goes to the system's debugger channel instead.)
using DebugOutputSink = void (*)(const char* text);
void setDebugOutput(DebugOutputSink sink);

#endif
