#include <windows.h>

#include "plughost/child_processes.h"

namespace {

// One argument as the C runtime of the child splits its command line again: quoted when it holds
// blanks or quotes, with a quote escaped and the backslashes before a quote doubled.
std::string quoted(const std::string& argument) {
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
    std::string text = "\"";
    std::size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        text.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        text += c;
    }
    text.append(2 * backslashes, '\\');
    return text + "\"";
}

std::string systemMessage(DWORD error) {
    char text[512] = "";
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                   text, sizeof text, nullptr);
    std::string message = text;
    while (!message.empty() &&
           (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
        message.pop_back();
    return message;
}

}  // namespace

ChildProcesses::~ChildProcesses() {
    int tag = 0, status = 0;
    while (waitForOne(tag, status)) {
    }
}

bool ChildProcesses::start(const std::string& program, const std::vector<std::string>& args,
                           const std::string& errorFile, int tag, std::string& problem) {
    std::string commandLine = quoted(program);
    for (const std::string& a : args) commandLine += " " + quoted(a);
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE error = CreateFileA(errorFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                               CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    HANDLE nothing =
        CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    &inherited, OPEN_EXISTING, 0, nullptr);
    if (error == INVALID_HANDLE_VALUE || nothing == INVALID_HANDLE_VALUE) {
        problem = systemMessage(GetLastError());
        if (error != INVALID_HANDLE_VALUE) CloseHandle(error);
        if (nothing != INVALID_HANDLE_VALUE) CloseHandle(nothing);
        return false;
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nothing;
    startup.hStdOutput = nothing;
    startup.hStdError = error;
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0,
                                        nullptr, nullptr, &startup, &process);
    if (!started) problem = systemMessage(GetLastError());
    CloseHandle(error);
    CloseHandle(nothing);
    if (!started) return false;
    CloseHandle(process.hThread);
    running_.emplace_back(std::intptr_t(process.hProcess), tag);
    return true;
}

bool ChildProcesses::waitForOne(int& tag, int& exitStatus) {
    if (running_.empty()) return false;
    std::vector<HANDLE> handles;
    for (const auto& child : running_) handles.push_back(HANDLE(child.first));
    const DWORD ended =
        WaitForMultipleObjects(DWORD(handles.size()), handles.data(), FALSE, INFINITE);
    if (ended >= WAIT_OBJECT_0 + handles.size()) return false;
    const std::size_t index = ended - WAIT_OBJECT_0;
    DWORD code = 0;
    exitStatus = GetExitCodeProcess(handles[index], &code) ? int(code) : -1;
    tag = running_[index].second;
    CloseHandle(handles[index]);
    running_.erase(running_.begin() + std::ptrdiff_t(index));
    return true;
}
