#include <dirent.h>
#include <sys/stat.h>

#include "plughost/file_identity_posix.h"
#include "plughost/folder_files.h"

std::vector<FolderFile> regularFilesIn(
    const std::string& folder, const std::function<bool(const std::string& name)>& wantsStatus) {
    std::vector<FolderFile> files;
    DIR* listing = opendir(folder.c_str());
    if (!listing) return files;
    while (const dirent* entry = readdir(listing)) {
        FolderFile file;
        file.name = entry->d_name;
        if (entry->d_type == DT_REG && !wantsStatus(file.name)) {
            files.push_back(file);
            continue;
        }
        const std::string path = pathInFolder(folder, file.name);
        struct stat status;
        if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
        file.identity = identityOfStatus(status);
        file.readOnly = (status.st_mode & S_IWUSR) == 0;
        files.push_back(file);
    }
    closedir(listing);
    return files;
}

std::string pathInFolder(const std::string& folder, const std::string& name) {
    return folder + "/" + name;
}
