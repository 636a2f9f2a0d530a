// The files an export writes, seen from the host's side: the output's folder and the "Object"
// folder beside it (where the scene exporter puts its object files) are listed before and after
// the export, so that the exporters themselves need not report what they wrote.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "plughost/file_identity.h"

class OutputWatch {
public:
    // Lists the folders of `output` (an absolute path) as they are now.
    explicit OutputWatch(const std::string& output);

    // The listed files without write permission, sorted.
    std::vector<std::string> readOnlyFiles() const;

    struct Written {
        std::string path;
        bool replaced;  // a file of that name was there before
    };
    // The files that are new or another file than when listed, sorted; listed again now.
    std::vector<Written> written() const;

private:
    std::vector<std::string> folders_;
    std::map<std::string, FileIdentity> before_;
};

// The file and the folder `output` is written in, each taken for its own: a path relative to that
// folder, "./" first as a listing shows it.
std::string shownBeside(const std::string& path, const std::string& output);
