// Exports that fail part-way leave the files they would replace byte for byte as they were, leave
// no temporary file, and record why they failed.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "lightwave/lwo2_writer.h"
#include "lightwave/lws_writer.h"
#include "platform/last_error.h"
#include "written_file.h"

namespace {

namespace fs = std::filesystem;

// Every file under `folder` by relative path, with its bytes.
std::map<std::string, std::string> snapshot(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[fs::relative(entry.path(), folder).string()] = bytes.str();
    }
    return files;
}

// An object of `triangles` separate triangles; its size sets the size of its object file.
void addObject(Scene& scene, const char* name, int triangles, float offset) {
    const int o = scene.addObject(name);
    for (int t = 0; t < triangles; ++t) {
        int corners[3];
        for (int k = 0; k < 3; ++k) {
            corners[k] = scene.objects[o].addPoint();
            scene.objects[o].points[corners[k]].position.set(float(t) + offset, float(k), offset);
        }
        const int p = scene.objects[o].addPolygon(3);
        for (int k = 0; k < 3; ++k) scene.objects[o].polygons[p].cornerPoints[k] = corners[k];
    }
}

struct ChildOutcome {
    bool wrote = false;
    std::string reason;
};

enum class Limit { None, FileSize, Unprivileged };

// Runs `write` in a child process, so that a file-size limit (with SIGXFSZ ignored, a write past it
// fails with EFBIG) or dropped privileges touch nothing else; returns its answer and recorded
// reason.
ChildOutcome inChild(const std::function<bool()>& write, Limit limit, rlim_t fileSizeLimit = 0) {
    int channel[2];
    if (pipe(channel) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        if (limit == Limit::FileSize) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit bound{fileSizeLimit, fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &bound);
        } else if (limit == Limit::Unprivileged && geteuid() == 0) {
            if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
        }
        clearLastFailure();
        const bool wrote = write();
        const std::string answer = std::string(wrote ? "1" : "0") + lastFailure();
        const bool sent =
            ::write(channel[1], answer.data(), answer.size()) == ssize_t(answer.size());
        _exit(sent ? 0 : 2);
    }
    close(channel[1]);
    std::string answer;
    char block[512];
    for (ssize_t n; (n = read(channel[0], block, sizeof block)) > 0;)
        answer.append(block, std::size_t(n));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    if (answer.empty()) return {};
    return {answer[0] == '1', answer.substr(1)};
}

bool containsText(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A scene of small objects named o0, o1, ... with object `big` (if any) far larger than the rest.
void buildScene(Scene& scene, int objects, int big, float offset) {
    for (int i = 0; i < objects; ++i) {
        const std::string name = "o" + std::to_string(i);
        addObject(scene, name.c_str(), i == big ? 400 : 1, offset);
    }
}

constexpr rlim_t smallFileLimit = 4096;  // above a one-triangle object, below a 400-triangle one

TEST(FailedSceneExport, AFailedObjectOrSceneFileLeavesThePreviousExportAsItWas) {
    struct Case {
        const char* name;
        int objects;
        int big;  // the object whose file goes past the limit; -1 for none
        const char* reason;
    };
    // Past the limit: the first, a middle and the last object file; then the scene file itself,
    // whose text (one block per object) outgrows the limit while every object file stays small.
    const Case cases[] = {
        {"first object file", 4, 0, "o0.lwo': File too large"},
        {"third object file", 4, 2, "o2.lwo': File too large"},
        {"last object file", 4, 3, "o3.lwo': File too large"},
        {"scene file", 12, -1, "scene.lws': File too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.file("scene.lws");
        Scene previous;
        buildScene(previous, c.objects, -1, 100.0f);
        ASSERT_TRUE(writeLwsFile(path.c_str(), previous));
        const auto before = snapshot(dir.path());
        ASSERT_EQ(before.size(), std::size_t(c.objects) + 1);

        Scene next;
        buildScene(next, c.objects, c.big, 0.0f);
        const ChildOutcome outcome = inChild([&] { return writeLwsFile(path.c_str(), next); },
                                             Limit::FileSize, smallFileLimit);
        EXPECT_FALSE(outcome.wrote);
        EXPECT_TRUE(containsText(outcome.reason, c.reason)) << outcome.reason;
        EXPECT_EQ(snapshot(dir.path()), before);  // also: no temporary file left

        // Without the limit the same export replaces every file.
        ASSERT_TRUE(writeLwsFile(path.c_str(), next));
        const auto after = snapshot(dir.path());
        EXPECT_EQ(after.size(), before.size());
        EXPECT_NE(after.at("Object/o0.lwo"), before.at("Object/o0.lwo"));
    }
}

TEST(FailedSceneExport, ASceneTargetThatIsAFolderKeepsTheObjectFiles) {
    TempDir dir;
    Scene previous, next;
    buildScene(previous, 2, -1, 100.0f);
    buildScene(next, 2, -1, 0.0f);
    ASSERT_TRUE(writeLwsFile(dir.file("other.lws").c_str(), previous));
    fs::create_directory(dir.file("scene.lws"));
    const auto before = snapshot(dir.path());
    clearLastFailure();
    EXPECT_FALSE(writeLwsFile(dir.file("scene.lws").c_str(), next));
    EXPECT_TRUE(containsText(lastFailure(), "scene.lws': Is a directory")) << lastFailure();
    EXPECT_EQ(snapshot(dir.path()), before);
    EXPECT_TRUE(fs::is_directory(dir.file("scene.lws")));
}

TEST(FailedSceneExport, ARenameFailingAfterTheObjectsWereReplacedPutsTheOldObjectsBack) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to leave a scene file another user may not replace";
    // A shared folder (sticky, writable by all) holding root's scene file: an unprivileged export
    // can write its temporary files and replace the object files (Object/ is writable and not
    // sticky), but not rename over the scene file, the last step.
    TempDir dir;
    const std::string path = dir.file("scene.lws");
    Scene previous, next;
    buildScene(previous, 3, -1, 100.0f);
    buildScene(next, 3, -1, 0.0f);
    ASSERT_TRUE(writeLwsFile(path.c_str(), previous));
    fs::permissions(dir.path(), fs::perms::all | fs::perms::sticky_bit);
    fs::permissions(dir.file("Object"), fs::perms::all);
    for (const auto& entry : fs::directory_iterator(dir.file("Object"))) {
        fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write |
                                          fs::perms::group_read | fs::perms::group_write |
                                          fs::perms::others_read | fs::perms::others_write);
    }
    const auto before = snapshot(dir.path());

    const ChildOutcome outcome =
        inChild([&] { return writeLwsFile(path.c_str(), next); }, Limit::Unprivileged);
    EXPECT_FALSE(outcome.wrote);
    EXPECT_TRUE(
        containsText(outcome.reason, "cannot replace '" + path + "': Operation not permitted"))
        << outcome.reason;
    EXPECT_EQ(snapshot(dir.path()),
              before);  // every object file back, no temporary or kept file left
    fs::permissions(dir.path(), fs::perms::owner_all);
}

TEST(FailedObjectExport, EveryFailureLeavesTheTargetAsItWasAndSaysWhy) {
    Scene next;
    buildScene(next, 1, 0, 0.0f);
    struct Case {
        const char* name;
        std::function<std::string(TempDir&)> prepare;  // makes the obstacle, returns the target
        Limit limit;
        const char* reason;
    };
    const Case cases[] = {
        {"file-size limit", [](TempDir& d) { return d.file("out.lwo"); }, Limit::FileSize,
         "out.lwo': File too large"},
        {"target is a folder",
         [](TempDir& d) {
             fs::create_directory(d.file("folder.lwo"));
             return d.file("folder.lwo");
         },
         Limit::None, "folder.lwo': Is a directory"},
        {"folder does not exist", [](TempDir& d) { return d.file("missing/out.lwo"); }, Limit::None,
         "out.lwo': No such file or directory"},
        {"folder not writable",
         [](TempDir& d) {
             fs::create_directory(d.file("locked"));
             fs::permissions(d.file("locked"), fs::perms::owner_read | fs::perms::owner_exec |
                                                   fs::perms::group_read | fs::perms::group_exec |
                                                   fs::perms::others_read | fs::perms::others_exec);
             return d.file("locked/out.lwo");
         },
         Limit::Unprivileged, "out.lwo': Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::permissions(dir.path(), fs::perms::all);  // the unprivileged child may walk into it
        const std::string target = c.prepare(dir);
        Scene previous;
        buildScene(previous, 1, -1, 100.0f);
        if (!fs::exists(target) && fs::is_directory(fs::path(target).parent_path()) &&
            c.limit != Limit::Unprivileged) {
            ASSERT_TRUE(writeLwo2File(target.c_str(), previous));
        }
        const auto before = snapshot(dir.path());
        const ChildOutcome outcome =
            inChild([&] { return writeLwo2File(target.c_str(), next); }, c.limit, smallFileLimit);
        EXPECT_FALSE(outcome.wrote);
        EXPECT_TRUE(containsText(outcome.reason, c.reason)) << outcome.reason;
        EXPECT_EQ(snapshot(dir.path()), before);
        fs::permissions(dir.path(), fs::perms::owner_all);
        if (fs::exists(dir.file("locked")))
            fs::permissions(dir.file("locked"), fs::perms::owner_all);
    }
}

TEST(FailedObjectExport, ASpecialFileIsNotReplaced) {
    TempDir dir;
    const std::string pipePath = dir.file("pipe.lwo");
    ASSERT_EQ(mkfifo(pipePath.c_str(), 0600), 0);
    Scene scene;
    buildScene(scene, 1, -1, 0.0f);
    clearLastFailure();
    EXPECT_FALSE(writeLwo2File(pipePath.c_str(), scene));
    EXPECT_TRUE(containsText(lastFailure(), "not a regular file")) << lastFailure();
    EXPECT_TRUE(fs::is_fifo(pipePath));
    EXPECT_EQ(snapshot(dir.path()).size(), 0u);
}

TEST(FailedObjectExport, CountsTheFormatCannotHoldAreNamed) {
    TempDir dir;
    Scene scene;
    buildScene(scene, 1, -1, 0.0f);
    for (int m = 0; m < 65537; ++m) scene.addMaterial("");
    clearLastFailure();
    EXPECT_FALSE(writeLwo2File(dir.file("many.lwo").c_str(), scene));
    EXPECT_STREQ(lastFailure(),
                 "cannot be written as LWO2: 65,537 surfaces: an LWO2 object holds at most 65,536");
    EXPECT_FALSE(fileExists(dir.file("many.lwo")));
}

// A value found unencodable only once the file is being written (a clip number the image block
// cannot name, met in the last chunk, after the large ones went to the file): the target stays as
// it was and no temporary file is left.
TEST(FailedObjectExport, AValueFoundUnencodableWhileWritingLeavesNothingBehind) {
    TempDir dir;
    const std::string target = dir.file("clips.lwo");
    Scene previous;
    buildScene(previous, 1, -1, 100.0f);
    ASSERT_TRUE(writeLwo2File(target.c_str(), previous));
    const auto before = snapshot(dir.path());

    Scene scene;
    buildScene(scene, 1, 0, 0.0f);
    const int m = scene.addMaterial("many clips");
    for (int t = 0; t < 0xFF00; ++t) scene.addTexture("t.png");
    scene.materials[m].textureSlots[0] = 0xFF00 - 1;  // clip number 0xFF00
    clearLastFailure();
    EXPECT_FALSE(writeLwo2File(target.c_str(), scene));
    EXPECT_STREQ(lastFailure(),
                 "cannot be written as LWO2: an index or a length is too large for the format");
    EXPECT_EQ(snapshot(dir.path()), before);
}

#if defined(__SANITIZE_ADDRESS__)
#define SUITE_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SUITE_UNDER_ASAN 1
#endif
#endif

TEST(FailedObjectExport, MorePointsThanALayerCanIndexAreNamed) {
#ifdef SUITE_UNDER_ASAN
    GTEST_SKIP() << "a layer of 16.8 million points is too large for the sanitizer build";
#else
    Scene scene;
    const int o = scene.addObject("dense");
    ASSERT_TRUE(scene.objects[o].resizePoints(16777217));
    scene.objects[o].pointCount =
        16777217;  // default points, as a reader that grew the array leaves them
    MemorySink bytes;
    clearLastFailure();
    EXPECT_FALSE(encodeLwo2Consuming(scene, bytes));
    EXPECT_STREQ(lastFailure(),
                 "cannot be written as LWO2: layer \"dense\" has 16,777,217 points: an LWO2 layer "
                 "holds at most "
                 "16,777,216");
#endif
}

}  // namespace
