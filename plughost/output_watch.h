// The files an export writes, seen from the host's side: the output's folder and the "Object"
// folder beside it (where the scene exporter puts its object files) are listed before and after
// the export, so that the exporters themselves need not report what they wrote.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "plughost/folder_files.h"

class OutputWatch {
  public:
    // Lists the folders of `output` (an absolute path) as they are now.
    explicit OutputWatch(const std::string& output);

    // The listed files without write permission, as paths, sorted.
    std::vector<std::string> readOnlyFiles() const;
    // The same named as written() names files.
    std::vector<std::string> readOnlyNames() const;
    // Whether the output itself was listed without write permission.
    bool outputIsReadOnly() const;

    struct Written {
        std::string name;  // from the output's folder: "scene.lws", "Object/wing.lwo"
        bool replaced;     // a file of that name was there before
    };
    // The files that are new or another file than when listed, sorted; listed again now.
    std::vector<Written> written() const;

  private:
    // `onlyListedBefore`: the status (identity, permissions) only of files listed before.
    std::map<std::string, FolderFile> list(bool onlyListedBefore) const;

    std::string folder_;      // the output's folder
    std::string outputName_;  // the output's name in it
    std::map<std::string, FolderFile> before_;
};

// The written file `name` (as OutputWatch names it) as a user names it: after the folder of
// `shownOutput` (the output as the user gave it), with "/" between folders on every system.
std::string shownAs(const std::string& name, const std::string& shownOutput);
