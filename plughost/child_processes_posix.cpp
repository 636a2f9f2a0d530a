#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "plughost/child_processes.h"

extern char** environ;

ChildProcesses::~ChildProcesses() {
    int tag = 0, status = 0;
    while (waitForOne(tag, status)) {
    }
}

bool ChildProcesses::start(const std::string& program, const std::vector<std::string>& args,
                           const std::string& errorFile, int tag, std::string& problem) {
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(&word[0]);
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t child = 0;
    const int error = posix_spawn(&child, program.c_str(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (error != 0) {
        problem = std::strerror(error);
        return false;
    }
    running_.emplace_back(std::intptr_t(child), tag);
    return true;
}

bool ChildProcesses::waitForOne(int& tag, int& exitStatus) {
    while (!running_.empty()) {
        int status = 0;
        const pid_t ended = waitpid(-1, &status, 0);
        if (ended < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        for (auto it = running_.begin(); it != running_.end(); ++it) {
            if (it->first != std::intptr_t(ended)) continue;
            tag = it->second;
            exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            running_.erase(it);
            return true;
        }
    }
    return false;
}
