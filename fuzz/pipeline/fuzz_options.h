// Command-line defaults shared by the whole-conversion fuzz targets.
#pragma once

#include <cstring>
#include <vector>

// The seed files are up to half a megabyte; the whole conversion of inputs that large runs a few
// executions a second. Unless the command line sets a limit, inputs are kept to 16 KiB, which still
// holds every chunk kind of the seeds.
inline void limitInputLength(int* argc, char*** argv) {
    for (int i = 1; i < *argc; ++i)
        if (std::strncmp((*argv)[i], "-max_len=", 9) == 0) return;
    static std::vector<char*> arguments((*argv), (*argv) + *argc);
    static char maxLength[] = "-max_len=16384";
    arguments.insert(arguments.begin() + 1, maxLength);
    arguments.push_back(nullptr);
    *argc += 1;
    *argv = arguments.data();
}
