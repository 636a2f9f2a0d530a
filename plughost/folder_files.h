// The regular files of one folder under the names the system stores (on Windows the names in the
// code page the plug-ins write them in, so that a Shift-JIS name comes back as its own bytes).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "plughost/file_identity.h"

struct FolderFile {
    std::string name;  // without the folder
    FileIdentity identity;
    bool readOnly = false;
};

// The regular files directly in `folder` (none when it cannot be read), in no particular order.
// Only the files `wantsStatus` names are asked for their identity and permissions; the others are
// told regular by the listing alone where it can tell, their identity and permissions left empty,
// so that listing thousands of new files asks nothing per file.
std::vector<FolderFile> regularFilesIn(
    const std::string& folder, const std::function<bool(const std::string& name)>& wantsStatus);
// `folder` and `name` joined with the system's separator.
std::string pathInFolder(const std::string& folder, const std::string& name);
