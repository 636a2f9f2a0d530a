// Putting finished files in place: a rename to a new name never replaces what is there, and many
// files of a few folders are flushed together.
#include "platform/durable_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class DurableFile : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("durable_file_test_" + std::to_string(std::random_device{}()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    static void write(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path folder_;
};

TEST_F(DurableFile, AFileMovedToANewNameTakesItWhereNothingIs) {
    const fs::path from = folder_ / "new.tmp";
    const fs::path to = folder_ / "scene.lwo";
    write(from, "new");
    ASSERT_NE(moveFileToNewName(from.string().c_str(), to.string().c_str()), 0);
    EXPECT_EQ(read(to), "new");
    EXPECT_FALSE(fs::exists(from));
}

TEST_F(DurableFile, AFileMovedToANewNameLeavesWhatIsThereAsItWas) {
    struct Case {
        const char* what;
        void (*make)(const fs::path& at);
    };
    const Case cases[] = {
        {"a file", [](const fs::path& at) { write(at, "old"); }},
        {"a folder", [](const fs::path& at) { fs::create_directory(at); }},
#ifndef _WIN32
        {"a link to nothing", [](const fs::path& at) { fs::create_symlink("missing.lwo", at); }},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path from = folder_ / "new.tmp";
        const fs::path to = folder_ / "scene.lwo";
        write(from, "new");
        c.make(to);
        const fs::file_status before = fs::symlink_status(to);
        errno = 0;
        EXPECT_EQ(moveFileToNewName(from.string().c_str(), to.string().c_str()), 0);
        EXPECT_EQ(errno, EEXIST);
        EXPECT_EQ(read(from), "new");
        EXPECT_EQ(fs::symlink_status(to).type(), before.type());
        if (fs::is_regular_file(fs::symlink_status(to))) {
            EXPECT_EQ(read(to), "old");
        }
        fs::remove_all(to);
        fs::remove(from);
    }
}

TEST_F(DurableFile, ManyFilesOfSeveralFoldersAreFlushed) {
    // More files than are flushed one by one, in two folders, in an order that goes back and forth.
    fs::create_directories(folder_ / "Object");
    std::vector<std::string> paths;
    for (int i = 0; i < 40; ++i) {
        const fs::path path = (i % 3 ? folder_ / "Object" : folder_) / ("part" + std::to_string(i));
        write(path, "data");
        paths.push_back(path.string());
    }
    std::vector<const char*> names;
    for (const std::string& path : paths) names.push_back(path.c_str());
    EXPECT_NE(flushFilesToDisk(names.data(), int(names.size())), 0);

    // A missing file in a folder not yet flushed is reported.
    const std::string missing = (folder_ / "Elsewhere" / "part").string();
    names.insert(names.begin(), missing.c_str());
    errno = 0;
    EXPECT_EQ(flushFilesToDisk(names.data(), int(names.size())), 0);
    EXPECT_EQ(errno, ENOENT);
}

}  // namespace
