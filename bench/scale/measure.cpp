// Runs a command as a child process and prints its wall time in seconds, its peak resident memory
// in KiB and its processor time (user and system) in seconds, all from wait4, or "failed" when it
// did not exit with status 0. The processor time is what the work cost, as a machine shared with
// other jobs stretches the wall time. The child's standard
// output goes to /dev/null: what is measured is the work, not the terminal.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, STDOUT_FILENO);
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child) return 1;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::printf("failed\n");
        return 1;
    }
    const auto cpu = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    std::printf("%.4f %ld %.4f\n", seconds, usage.ru_maxrss,
                cpu(usage.ru_utime) + cpu(usage.ru_stime));
    return 0;
}
