// Settings files in the profile layout: what a key reads as, and the lines the reader passes over.
#include "platform/profile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace {

std::vector<std::string> debugLines;
void recordDebugLine(const char* text) { debugLines.emplace_back(text); }

class ProfileFile : public ::testing::Test {
  protected:
    void SetUp() override {
        path_ = (std::filesystem::temp_directory_path() /
                 ("profile_test_" + std::to_string(::getpid()) + ".ini"))
                    .string();
        debugLines.clear();
        setDebugOutput(recordDebugLine);
    }
    void TearDown() override {
        setDebugOutput(nullptr);
        std::remove(path_.c_str());
    }
    void write(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }

    std::string path_;
};

TEST_F(ProfileFile, FindsTheKeyOfItsSectionOnly) {
    write(
        "; settings\r\n"
        "ReadLWO3=7\r\n"  // before any section: no section's key
        "[Other]\r\nReadLWO3=2\r\n"
        "[ import ]\r\n"
        "  readlwo3 =  \"1\"  \r\n"  // section and key compare without case; blanks and quotes go
        "Empty=\r\n"
        "[Import]\r\nLater=x\r\n");  // a section may come back
    struct Case {
        const char* section;
        const char* key;
        bool found;
        const char* value;
    } cases[] = {
        {"Import", "ReadLWO3", true, "1"},   {"IMPORT", "readLWO3", true, "1"},
        {"Import", "Empty", true, ""},       {"Import", "Later", true, "x"},
        {"Other", "ReadLWO3", true, "2"},    {"Import", "Missing", false, "-"},
        {"Missing", "ReadLWO3", false, "-"},
    };
    for (const Case& c : cases) {
        std::string value = "-";
        EXPECT_EQ(readProfileString(path_.c_str(), c.section, c.key, value), c.found)
            << c.section << "/" << c.key;
        EXPECT_EQ(value, c.value) << c.section << "/" << c.key;
    }
    EXPECT_TRUE(debugLines.empty());
}

TEST_F(ProfileFile, DamagedLinesAreReportedAndPassedOver) {
    write("[Import\nReadLWO3=1\n[Import]\nnonsense\n=3\nReadVer11=1\n");
    std::string value;
    // The key under the unclosed section header belongs to no section.
    EXPECT_FALSE(readProfileString(path_.c_str(), "Import", "ReadLWO3", value));
    EXPECT_TRUE(readProfileString(path_.c_str(), "Import", "ReadVer11", value));
    EXPECT_EQ(value, "1");
    ASSERT_EQ(debugLines.size(), 6u);  // three damaged lines, reported on each of the two reads
    EXPECT_EQ(debugLines[0], path_ + ":1: not a [section] or key=value line, ignored\n");
    EXPECT_EQ(debugLines[1], path_ + ":4: not a [section] or key=value line, ignored\n");
    EXPECT_EQ(debugLines[2], path_ + ":5: not a [section] or key=value line, ignored\n");
}

TEST_F(ProfileFile, AMissingOrUnreadableFileHasNoKeys) {
    std::string value = "untouched";
    EXPECT_FALSE(readProfileString(path_.c_str(), "Import", "ReadLWO3", value));
    const std::string folder = std::filesystem::temp_directory_path().string();
    EXPECT_FALSE(readProfileString(folder.c_str(), "Import", "ReadLWO3", value));
    EXPECT_FALSE(readProfileString(nullptr, "Import", "ReadLWO3", value));
    EXPECT_EQ(value, "untouched");
}

}  // namespace
