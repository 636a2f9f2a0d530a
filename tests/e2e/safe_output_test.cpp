// What a conversion does to the files it replaces: never its own input, modes kept, read-only
// files only with --force, and every replaced file named.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "plughost_runner.h"
#include "scratch_test.h"

namespace fs = std::filesystem;

namespace {

const fs::path demoDocument = fs::path(SUITE_SOURCE_DIR) / "examples" / "demo.mqo";

std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

unsigned modeOf(const fs::path& p) {
    struct stat status {};
    stat(p.c_str(), &status);
    return status.st_mode & 07777;
}

using SafeOutput = ScratchTest;

// The same file by device and inode, whatever name it is given.
TEST_F(SafeOutput, TheInputItselfIsNeverReplaced) {
    ASSERT_EQ(runPlughost({"convert", demoDocument.string(), "model.lwo"}, folder_.path()).exitCode,
              0);
    const std::string before = readBytes(folder_ / "model.lwo");
    fs::create_hard_link(folder_ / "model.lwo", folder_ / "linked.lwo");
    fs::create_directories(folder_ / "sub");
    for (const std::string& output :
         std::vector<std::string>{"model.lwo", "./model.lwo", "sub/../model.lwo", "linked.lwo",
                                  (folder_ / "model.lwo").string()}) {
        SCOPED_TRACE(output);
        const PlughostRun run = runPlughost({"convert", "model.lwo", output}, folder_.path());
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err,
                  "plughost: '" + output + "' is the input file itself; it is not replaced\n");
        EXPECT_EQ(readBytes(folder_ / "model.lwo"), before);
    }
}

// A scene's object files are outputs too: an input that one of them could be is refused before
// anything is written. The demo's two objects named "wing" are written as wing.lwo and wing_2.lwo.
TEST_F(SafeOutput, AnInputTheScenesObjectFileCouldBeIsNotReplaced) {
    fs::create_directories(folder_ / "scene");
    ASSERT_EQ(
        runPlughost({"convert", demoDocument.string(), "scene/s.lws"}, folder_.path()).exitCode, 0);
    const std::string scene = readBytes(folder_ / "scene" / "s.lws");
    const std::string wing = readBytes(folder_ / "scene" / "Object" / "wing.lwo");
    for (const std::string input : {"scene/Object/wing.lwo", "scene/Object/canopy.lwo"}) {
        SCOPED_TRACE(input);
        const std::string before = readBytes(folder_ / input);
        const PlughostRun run =
            runPlughost({"--quiet", "convert", input, "scene/s.lws"}, folder_.path());
        EXPECT_EQ(run.exitCode, 1);
        // After the import's warning about the demo's missing texture, where its object has one.
        EXPECT_NE(run.err.find("plughost: '" + input +
                               "' is the input file itself and may be one of the scene's object "
                               "files; it is not replaced\n"),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(readBytes(folder_ / input), before);
        EXPECT_EQ(readBytes(folder_ / "scene" / "s.lws"), scene);
    }
    // wing_2.lwo holds one object named "wing": its scene writes wing.lwo, never wing_2.lwo.
    const std::string second = readBytes(folder_ / "scene" / "Object" / "wing_2.lwo");
    const PlughostRun run = runPlughost(
        {"--quiet", "convert", "scene/Object/wing_2.lwo", "scene/s.lws"}, folder_.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(readBytes(folder_ / "scene" / "Object" / "wing_2.lwo"), second);
    EXPECT_NE(readBytes(folder_ / "scene" / "Object" / "wing.lwo"), wing);
}

TEST_F(SafeOutput, AReplacedFileKeepsItsModeAndIsNamed) {
    for (unsigned mode : {0600u, 0640u, 0664u, 0755u}) {
        SCOPED_TRACE(mode);
        put("out.lwo", "old");
        fs::permissions(folder_ / "out.lwo", fs::perms(mode));
        const PlughostRun run =
            runPlughost({"convert", demoDocument.string(), "out.lwo"}, folder_.path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "plughost: replaced 'out.lwo'\n");
        EXPECT_NE(readBytes(folder_ / "out.lwo"), "old");
        EXPECT_EQ(modeOf(folder_ / "out.lwo"), mode);
    }
}

TEST_F(SafeOutput, AReadOnlyFileIsReplacedOnlyWithForce) {
    // The object file itself, and an object file of a scene.
    for (const std::string target : {"out.lwo", "scene/Object/canopy.lwo"}) {
        SCOPED_TRACE(target);
        const std::string output = target == "out.lwo" ? target : "scene/s.lws";
        put(target, "old");
        fs::permissions(folder_ / target, fs::perms(0444));
        PlughostRun run = runPlughost({"convert", demoDocument.string(), output}, folder_.path());
        EXPECT_EQ(run.exitCode, 1);
        if (target == "out.lwo") {
            EXPECT_EQ(run.err, "plughost: 'out.lwo' is read-only; --force replaces it\n");
        } else {
            // The exporter's reason, then what to do about it.
            EXPECT_EQ(run.errorLines(), 2) << run.err;
            EXPECT_NE(run.err.find("canopy.lwo': Permission denied\n"), std::string::npos)
                << run.err;
            EXPECT_NE(
                run.err.find("\nplughost: '" + target + "' is read-only; --force replaces it\n"),
                std::string::npos)
                << run.err;
        }
        EXPECT_EQ(readBytes(folder_ / target), "old");
        EXPECT_FALSE(fs::exists(folder_ / "scene" / "s.lws"))
            << "a refused scene is not written in part";

        run = runPlughost({"convert", "--force", demoDocument.string(), output}, folder_.path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.err.find("plughost: replaced '" + target + "'\n"), std::string::npos)
            << run.err;
        EXPECT_NE(readBytes(folder_ / target), "old");
        EXPECT_EQ(modeOf(folder_ / target), 0444u);
    }
}

TEST_F(SafeOutput, VerboseListsTheFilesWrittenAndMarksTheReplacedOnes) {
    put("scene/Object/wing.lwo", "old");
    PlughostRun run =
        runPlughost({"--verbose", "convert", demoDocument.string(), "scene/s.lws"}, folder_.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out,
              "wrote:\n"
              "  ./Object/canopy.lwo\n"
              "  ./Object/wing.lwo (replaced)\n"
              "  ./Object/wing_2.lwo\n"
              "  ./s.lws\n");
    // The debugger lines of the capture, then the replaced file.
    EXPECT_EQ(run.err, "[wing]\n[canopy]\n[wing]\nplughost: replaced 'scene/Object/wing.lwo'\n");
    // Without --verbose only the replaced files are named.
    run = runPlughost({"convert", demoDocument.string(), "scene/s.lws", "--select", "canopy"},
                      folder_.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "plughost: replaced 'scene/Object/canopy.lwo'\nplughost: replaced 'scene/s.lws'\n");
}

}  // namespace
