#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "plughost/debug_output.h"

namespace {

// The text of one OUTPUT_DEBUG_STRING_EVENT, read from the child's memory.
std::string debugString(HANDLE child, const OUTPUT_DEBUG_STRING_INFO& info) {
    if (info.fUnicode || info.nDebugStringLength == 0) return {};
    std::vector<char> text(info.nDebugStringLength);
    SIZE_T read = 0;
    if (!ReadProcessMemory(child, info.lpDebugStringData, text.data(), text.size(), &read))
        return {};
    std::string line(text.data(), read);
    // The length counts the terminating zero.
    if (const auto end = line.find('\0'); end != std::string::npos) line.resize(end);
    return line;
}

// Runs the debug loop until the child exits; its exit status.
int debugChild(HANDLE child) {
    for (;;) {
        DEBUG_EVENT event;
        if (!WaitForDebugEvent(&event, INFINITE)) return 1;
        DWORD continueStatus = DBG_CONTINUE;
        switch (event.dwDebugEventCode) {
            case OUTPUT_DEBUG_STRING_EVENT: {
                const std::string line = debugString(child, event.u.DebugString);
                std::fwrite(line.data(), 1, line.size(), stderr);
                std::fflush(stderr);
                break;
            }
            case EXCEPTION_DEBUG_EVENT:
                // The initial breakpoint is the debugger's; every other exception is the child's
                // to handle (or to die of).
                if (event.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT)
                    continueStatus = DBG_EXCEPTION_NOT_HANDLED;
                break;
            case CREATE_PROCESS_DEBUG_EVENT:
                if (event.u.CreateProcessInfo.hFile) CloseHandle(event.u.CreateProcessInfo.hFile);
                break;
            case LOAD_DLL_DEBUG_EVENT:
                if (event.u.LoadDll.hFile) CloseHandle(event.u.LoadDll.hFile);
                break;
            case EXIT_PROCESS_DEBUG_EVENT:
                ContinueDebugEvent(event.dwProcessId, event.dwThreadId, DBG_CONTINUE);
                return int(event.u.ExitProcess.dwExitCode);
        }
        ContinueDebugEvent(event.dwProcessId, event.dwThreadId, continueStatus);
    }
}

}  // namespace

bool startDebugOutput(int& exitStatus) {
    if (IsDebuggerPresent()) return false;
    char program[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, program, MAX_PATH);
    if (length == 0 || length == MAX_PATH) return false;
    // The same command line; the child finds its debugger present and does the work.
    std::string commandLine = GetCommandLineA();
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(program, &commandLine[0], nullptr, nullptr, TRUE, DEBUG_ONLY_THIS_PROCESS,
                        nullptr, nullptr, &startup, &process)) {
        std::fprintf(
            stderr, "plughost: cannot start the work under a debugger, no debugger output shown\n");
        return false;
    }
    exitStatus = debugChild(process.hProcess);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}
