// Programs run as separate processes (posix_spawn on POSIX systems, CreateProcess on Windows), each
// with nothing on its standard input and output and its standard error going into a file.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class ChildProcesses {
  public:
    ChildProcesses() = default;
    // Waits for the children still running.
    ~ChildProcesses();
    ChildProcesses(const ChildProcesses&) = delete;
    ChildProcesses& operator=(const ChildProcesses&) = delete;

    // Starts `program` with `args` (not counting the program itself), its standard error into the
    // file `errorFile`; `tag` names it to waitForOne. False, with the system's reason in `problem`,
    // when it cannot be started.
    bool start(const std::string& program, const std::vector<std::string>& args,
               const std::string& errorFile, int tag, std::string& problem);
    // Waits until one of the running children ends: its tag and its exit status (-1 when it did
    // not exit by itself). False when none is running.
    bool waitForOne(int& tag, int& exitStatus);
    std::size_t running() const { return running_.size(); }

  private:
    std::vector<std::pair<std::intptr_t, int>> running_;  // the system's process handle, the tag
};
