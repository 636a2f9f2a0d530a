#include "corpus_files.h"

#include <algorithm>
#include <cctype>
#include <ostream>
#include <set>

namespace fs = std::filesystem;

namespace {

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A test name from the file's name: each run of other characters than letters and digits becomes
// one '_', and a name met before gets a number.
std::string testNameOf(const fs::path& file, std::set<std::string>& used) {
    std::string name;
    for (char c : file.stem().string()) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    if (!name.empty() && name.back() == '_') name.pop_back();
    if (name.empty()) name = "file";
    const std::string base = name;
    for (int n = 2; !used.insert(name).second; ++n) name = base + "_" + std::to_string(n);
    return name;
}

std::vector<CorpusFile> named(std::vector<fs::path> paths) {
    std::sort(paths.begin(), paths.end());
    std::vector<CorpusFile> files;
    std::set<std::string> used;
    for (const fs::path& p : paths) files.push_back({p, testNameOf(p, used)});
    return files;
}

}  // namespace

std::vector<CorpusFile> lightWaveObjectFiles() {
    const fs::path root = SUITE_CORPUS_DIR;
    std::vector<fs::path> paths;
    std::error_code ec;
    for (const char* folder : {"lwo2", "lwo3", "lwob"})
        for (const auto& entry : fs::directory_iterator(root / folder, ec)) {
            const std::string ext = lower(entry.path().extension().string());
            if (entry.is_regular_file() && ext != ".png" && ext != ".bmp" && ext != ".jpg")
                paths.push_back(entry.path());
        }
    for (auto it = fs::recursive_directory_iterator(root / "lws", ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file() && lower(it->path().extension().string()) == ".lwo")
            paths.push_back(it->path());
    return named(paths);
}

std::vector<CorpusFile> lwo3ObjectFiles() {
    std::vector<fs::path> paths;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(SUITE_CORPUS_DIR) / "lwo3", ec))
        if (entry.is_regular_file() && lower(entry.path().extension().string()) == ".lwo")
            paths.push_back(entry.path());
    return named(paths);
}

std::vector<CorpusFile> metasequoiaFiles() {
    std::vector<fs::path> paths;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(SUITE_CORPUS_DIR) / "mqo", ec))
        if (entry.is_regular_file() && lower(entry.path().extension().string()) == ".mqo")
            paths.push_back(entry.path());
    return named(paths);
}

fs::path withExtension(const fs::path& file, const std::string& extension, const fs::path& folder) {
    if (lower(file.extension().string()) == lower(extension)) return file;
    const fs::path copy = folder / (file.filename().string() + extension);
    fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
    return copy;
}

void PrintTo(const CorpusFile& file, std::ostream* os) {
    *os << file.path.lexically_relative(SUITE_CORPUS_DIR).generic_string();
}
