// The host's log: where plug-ins leave messages for the user (warnings about the file they read,
// for instance) instead of failing or showing a dialog. A host shows them in its log window; the
// stand-in keeps them for the program that runs the plug-ins.
#pragma once

#include <string>
#include <vector>

#include "sdk/sdk_types.h"

// Kinds of log entry.
constexpr DWORD SYSLOG_ERROR = 0x00000001;
constexpr DWORD SYSLOG_WARN = 0x00000002;
constexpr DWORD SYSLOG_INFO = 0x00000004;
constexpr DWORD SYSLOG_DEBUG = 0x00000008;
// The `dialogue` argument: the stand-in shows no dialog either way.
constexpr BOOL NO_DIALOG = FALSE;

class LogSys {
  public:
    virtual ~LogSys() = default;
    // One entry of kind `type` from `title` (the plug-in), its text made from `format` and the
    // arguments as printf makes it.
    virtual void LogEntry(DWORD type, BOOL dialogue, const char* title, const char* format,
                          ...) = 0;
};

// The stand-in's log: the entries in the order they came.
class HostLog : public LogSys {
  public:
    struct Entry {
        DWORD type;
        std::string title, text;
    };
    void LogEntry(DWORD type, BOOL dialogue, const char* title, const char* format, ...) override;
    const std::vector<Entry>& entries() const { return entries_; }
    void clear() { entries_.clear(); }

  private:
    std::vector<Entry> entries_;
};
