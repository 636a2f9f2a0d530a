// The progress line of long work: on a terminal only, after half a second, gone at the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "plughost_runner.h"
#include "scratch_test.h"

namespace fs = std::filesystem;

namespace {

// A Metasequoia document of one grid of `n` x `n` quads: large enough that its conversion takes
// well over half a second.
void writeGrid(const fs::path& file, int n) {
    std::ofstream out(file, std::ios::binary);
    out << "Metasequoia Document\nFormat Text Ver 1.0\n\nObject \"grid\" {\n\tvertex "
        << (n + 1) * (n + 1) << " {\n";
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x) out << "\t\t" << x << " " << y << " 0\n";
    out << "\t}\n\tface " << n * n << " {\n";
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const int a = y * (n + 1) + x;
            out << "\t\t4 V(" << a << " " << a + 1 << " " << a + n + 2 << " " << a + n + 1 << ")\n";
        }
    out << "\t}\n}\nEof\n";
}

class ProgressLine : public ScratchTest {
  protected:
    void SetUp() override { writeGrid(folder_ / "grid.mqo", 800); }
};

TEST_F(ProgressLine, ShownOnATerminalAndGoneAtTheEnd) {
    const PlughostRun run =
        runPlughostOnTerminal({"convert", "grid.mqo", "grid.lws"}, folder_.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // A stage of the import or of the export (which ones are still running after the first half
    // second depends on the machine), each line drawn over the one before.
    const bool stageShown = run.err.find("\rImport: ") != std::string::npos ||
                            run.err.find("\rExport: ") != std::string::npos;
    EXPECT_TRUE(stageShown) << run.err;
    // The last thing on the terminal blanks the line and returns to its start.
    const std::size_t lastReturn = run.err.rfind('\r', run.err.size() - 2);
    ASSERT_NE(lastReturn, std::string::npos);
    EXPECT_EQ(run.err.back(), '\r');
    EXPECT_EQ(run.err.find_first_not_of(' ', lastReturn + 1), run.err.size() - 1)
        << "the line is erased";
}

TEST_F(ProgressLine, NeverInAPipeOrAFileNorWithQuiet) {
    const PlughostRun piped = runPlughost({"convert", "grid.mqo", "piped.lwo"}, folder_.path());
    ASSERT_EQ(piped.exitCode, 0) << piped.err;
    EXPECT_EQ(piped.err, "");
    const PlughostRun quiet =
        runPlughostOnTerminal({"convert", "--quiet", "grid.mqo", "quiet.lwo"}, folder_.path());
    EXPECT_EQ(quiet.exitCode, 0);
    EXPECT_EQ(quiet.err, "");
}

// A batch counts its files on the line.
TEST_F(ProgressLine, ABatchCountsItsFiles) {
    fs::create_directories(folder_ / "in");
    fs::rename(folder_ / "grid.mqo", folder_ / "in" / "grid.mqo");
    fs::copy_file(fs::path(SUITE_SOURCE_DIR) / "examples" / "demo.mqo",
                  folder_ / "in" / "demo.mqo");
    const PlughostRun run = runPlughostOnTerminal(
        {"convert", "in", "-o", "out", "--to", "lwo", "-j", "1"}, folder_.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("\rconverted 1 of 2 files ("), std::string::npos) << run.err;
}

}  // namespace
