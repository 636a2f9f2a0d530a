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

// The written file `path` as a user names it: its path from the folder of `output` (an absolute
// path) put after the folder of `shownOutput` (the output as the user gave it), with "/" between
// folders on every system.
std::string shownAs(const std::string& path, const std::string& output,
                    const std::string& shownOutput);
