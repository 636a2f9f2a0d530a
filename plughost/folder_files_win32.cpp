#include <windows.h>

#include "plughost/folder_files.h"

std::vector<FolderFile> regularFilesIn(
    const std::string& folder, const std::function<bool(const std::string& name)>& wantsStatus) {
    std::vector<FolderFile> files;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pathInFolder(folder, "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return files;
    do {
        if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) continue;
        FolderFile file;
        file.name = found.cFileName;
        file.readOnly = (found.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
        if (!wantsStatus(file.name) || identityOf(pathInFolder(folder, file.name), file.identity))
            files.push_back(file);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return files;
}

std::string pathInFolder(const std::string& folder, const std::string& name) {
    return folder + "\\" + name;
}
