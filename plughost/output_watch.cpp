#include "plughost/output_watch.h"

namespace {

// The part of `path` before its last separator, and the part after it.
std::pair<std::string, std::string> splitPath(const std::string& path) {
    const std::size_t last = path.find_last_of("/\\");
    if (last == std::string::npos) return {"", path};
    return {path.substr(0, last), path.substr(last + 1)};
}

}  // namespace

OutputWatch::OutputWatch(const std::string& output) {
    std::tie(folder_, outputName_) = splitPath(output);
    before_ = list(false);
}

std::map<std::string, FolderFile> OutputWatch::list(bool onlyListedBefore) const {
    std::map<std::string, FolderFile> files;
    for (const std::string sub : {"", "Object/"}) {
        // A file that was not there before is written, whatever its identity: only the others
        // are asked for theirs.
        const auto wantsStatus = [&](const std::string& name) {
            return !onlyListedBefore || before_.count(sub + name) != 0;
        };
        const std::string folder = sub.empty() ? folder_ : pathInFolder(folder_, "Object");
        for (const FolderFile& file : regularFilesIn(folder, wantsStatus))
            files[sub + file.name] = file;
    }
    return files;
}

std::vector<std::string> OutputWatch::readOnlyNames() const {
    std::vector<std::string> names;
    for (const auto& [name, file] : before_)
        if (file.readOnly) names.push_back(name);
    return names;
}

std::vector<std::string> OutputWatch::readOnlyFiles() const {
    std::vector<std::string> files;
    for (const std::string& name : readOnlyNames()) {
        const auto [sub, own] = splitPath(name);
        files.push_back(pathInFolder(sub.empty() ? folder_ : pathInFolder(folder_, sub), own));
    }
    return files;
}

bool OutputWatch::outputIsReadOnly() const {
    const auto output = before_.find(outputName_);
    return output != before_.end() && output->second.readOnly;
}

std::vector<OutputWatch::Written> OutputWatch::written() const {
    std::vector<Written> files;
    for (const auto& [name, file] : list(true)) {
        const auto old = before_.find(name);
        if (old == before_.end() || old->second.identity != file.identity)
            files.push_back({name, old != before_.end()});
    }
    return files;
}

std::string shownAs(const std::string& name, const std::string& shownOutput) {
    const std::string folder = splitPath(shownOutput).first;
    return folder.empty() ? name : folder + "/" + name;
}
