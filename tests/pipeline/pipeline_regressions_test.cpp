// Every input the whole-conversion fuzz targets keep (their findings and hand-made hostile files)
// goes through both checks: the object conversion and the scene export.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/pipeline/pipeline_checks.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> keptInputs() {
    std::vector<fs::path> files;
    for (const char* folder : {CONVERSION_REGRESSIONS_DIR, SCENE_EXPORT_REGRESSIONS_DIR})
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file()) files.push_back(entry.path());
    return files;
}

std::vector<std::uint8_t> bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>());
}

TEST(WholeConversion, KeptInputsPassBothChecks) {
    const std::vector<fs::path> inputs = keptInputs();
    ASSERT_FALSE(inputs.empty());
    const fs::path folder =
        fs::temp_directory_path() / ("pipeline_tests." + std::to_string(getpid()));
    fs::create_directories(folder);
    for (const fs::path& input : inputs) {
        const std::vector<std::uint8_t> bytes = bytesOf(input);
        EXPECT_EQ(checkObjectConversion(bytes.data(), bytes.size()), "") << input;
        EXPECT_EQ(checkSceneExport(bytes.data(), bytes.size(), folder.string()), "") << input;
    }
    fs::remove_all(folder);
}

}  // namespace
