#include "plughost/output_watch.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

std::map<std::string, FileIdentity> listFiles(const std::vector<std::string>& folders) {
    std::map<std::string, FileIdentity> files;
    for (const std::string& folder : folders) {
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            FileIdentity identity;
            if (it->is_regular_file(ec) && identityOf(it->path().string(), identity))
                files[it->path().string()] = identity;
        }
    }
    return files;
}

}  // namespace

OutputWatch::OutputWatch(const std::string& output) {
    const fs::path folder = fs::path(output).parent_path();
    folders_ = {folder.string(), (folder / "Object").string()};
    before_ = listFiles(folders_);
}

std::vector<std::string> OutputWatch::readOnlyFiles() const {
    std::vector<std::string> files;
    for (const auto& [path, identity] : before_) {
        std::error_code ec;
        const fs::perms mode = fs::status(path, ec).permissions();
        if (!ec && (mode & fs::perms::owner_write) == fs::perms::none) files.push_back(path);
    }
    return files;
}

std::vector<OutputWatch::Written> OutputWatch::written() const {
    std::vector<Written> files;
    for (const auto& [path, identity] : listFiles(folders_)) {
        const auto old = before_.find(path);
        if (old == before_.end() || old->second != identity)
            files.push_back({path, old != before_.end()});
    }
    return files;
}

std::string shownAs(const std::string& path, const std::string& output,
                    const std::string& shownOutput) {
    const fs::path relative = fs::path(path).lexically_relative(fs::path(output).parent_path());
    return (fs::path(shownOutput).parent_path() / relative).generic_string();
}
