// Warnings as a user meets them: missing textures named on stderr by convert, info and render; a
// Metasequoia document cut short (a download that stopped) named with what it lacks; and --strict,
// which makes either an error that writes nothing. Without --strict a warning changes neither the
// exit status nor the files written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "plughost_runner.h"
#include "scratch_test.h"

namespace fs = std::filesystem;

namespace {

const fs::path corpus = SUITE_CORPUS_DIR;

std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using ImportWarnings = ScratchTest;

TEST_F(ImportWarnings, EveryCommandNamesEachMissingTextureAndItsMaterials) {
    const std::string phoenix = (corpus / "mqo" / "lsbattle_Phoenix.mqo").string();
    const std::string expected =
        "plughost: warning: texture 'hane.png' of material \"mat6\" is missing\n"
        "plughost: warning: texture 'asi.jpg' of material \"mat7\" is missing\n"
        "plughost: warning: texture 'dou.png' of material \"mat8\" is missing\n";
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"info", phoenix},
             {"convert", phoenix, "phoenix.lwo"},
             {"render", phoenix, "phoenix.png", "--size", "32"}}) {
        const PlughostRun run = runPlughost(args, folder_.path());
        EXPECT_EQ(run.exitCode, 0) << args[0];
        EXPECT_EQ(run.err, expected) << args[0];
    }
    // Two materials naming one missing image: one line naming both.
    put("two.mqo",
        "Metasequoia Document\nFormat Text Ver 1.0\n\nMaterial 2 {\n\t\"a\" "
        "tex(\"gone.png\")\n\t\"b\" tex(\"gone.png\")\n}\n"
        "Object \"o\" {\n\tvertex 3 {\n\t\t0 0 0\n\t\t1 0 0\n\t\t0 1 0\n\t}\n\tface 1 {\n\t\t3 V(0 "
        "1 2) M(1)\n\t}\n}\nEof\n");
    EXPECT_EQ(runPlughost({"info", "two.mqo"}, folder_.path()).err,
              "plughost: warning: texture 'gone.png' of materials \"a\", \"b\" is missing\n");
}

// lsbattle_bos.mqo as a download stopped after that many of its 228k bytes leaves it.
struct Cut {
    std::size_t bytes;
    std::string warning;
};

TEST_F(ImportWarnings, ADocumentCutShortIsNamedWithWhatItLacksAndStrictWritesNothing) {
    const std::string whole = readBytes(corpus / "mqo" / "lsbattle_bos.mqo");
    ASSERT_GT(whole.size(), 120000u);
    const Cut cuts[] = {
        {3000, "document ends inside the Material chunk at line 46: 26 of 29 materials read"},
        {20000,
         "document ends inside object \"bdef:body\" at line 670: 607 of 1,500 vertices read"},
        {60000, "document ends inside object \"bdef:body\" at line 1751: 186 of 2,120 faces read"},
        {120000, "document ends inside object \"bdef:body\" at line 2441: 876 of 2,120 faces read"},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.bytes);
        put("bos.mqo", whole.substr(0, cut.bytes));
        const std::string line = "plughost: warning: 'bos.mqo': " + cut.warning + "\n";
        const PlughostRun converted =
            runPlughost({"convert", "bos.mqo", "bos.lwo"}, folder_.path());
        EXPECT_EQ(converted.exitCode, 0);
        EXPECT_EQ(converted.err.substr(0, line.size()), line);
        EXPECT_TRUE(fs::exists(folder_ / "bos.lwo"));
        fs::remove(folder_ / "bos.lwo");

        for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
                 {"--strict", "convert", "bos.mqo", "strict.lws"},
                 {"render", "bos.mqo", "strict.png", "--strict"}}) {
            const PlughostRun strict = runPlughost(args, folder_.path());
            EXPECT_EQ(strict.exitCode, 1);
            EXPECT_EQ(strict.err.substr(0, line.size()), line);
            EXPECT_NE(strict.err.find("plughost: --strict: "), std::string::npos) << strict.err;
        }
        EXPECT_EQ(filesUnder(folder_.path()), std::vector<fs::path>{folder_ / "bos.mqo"});
    }
}

TEST_F(ImportWarnings, ListsShortOfTheirCountAndAMissingEofAreNamedTheWholeDocumentIsNot) {
    const std::string head = "Metasequoia Document\nFormat Text Ver 1.0\n\n";
    const std::string object =
        "Object \"o\" {\n\tvertex 4 {\n\t\t0 0 0\n\t\t1 0 0\n\t\t0 1 0\n\t}\n\tface 3 {\n\t\t3 V(0 "
        "1 2)\n\t}\n}\n";
    struct Case {
        std::string document, err;
    };
    const Case cases[] = {
        {head + object + "Eof\n",
         "plughost: warning: 'doc.mqo': object \"o\": 3 of 4 vertices read\n"
         "plughost: warning: 'doc.mqo': object \"o\": 1 of 3 faces read\n"},
        {head + "Object \"o\" {\n\tvertex 3 {\n\t\t0 0 0\n\t\t1 0 0\n\t\t0 1 0\n\t}\n}\n",
         "plughost: warning: 'doc.mqo': document ends at line 10 without its \"Eof\" line\n"},
        {head + "Scene {\n\tpos 0 0 1500\n",
         "plughost: warning: 'doc.mqo': document ends inside the Scene chunk at line 5\n"},
        {head + "Object \"o\" {\n\tvertex 3 {\n\t\t0 0 0\n\t\t1 0 0\n\t\t0 1 0\n\t}\n}\nEof\n", ""},
    };
    for (const Case& c : cases) {
        put("doc.mqo", c.document);
        const PlughostRun run = runPlughost({"convert", "doc.mqo", "doc.lwo"}, folder_.path());
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.err, c.err) << c.document;
        fs::remove(folder_ / "doc.lwo");
    }
}

TEST_F(ImportWarnings, WarningsChangeNeitherTheBytesWrittenNorTheStatus) {
    // The same document with and without its texture beside it: one warns, both write the same.
    const std::string document =
        "Metasequoia Document\nFormat Text Ver 1.0\n\nMaterial 1 {\n\t\"m\" tex(\"map.png\")\n}\n"
        "Object \"o\" {\n\tvertex 3 {\n\t\t0 0 0\n\t\t1 0 0\n\t\t0 1 0\n\t}\n\tface 1 {\n\t\t3 V(0 "
        "1 2) M(0) UV(0 0 1 0 0 1)\n\t}\n}\nEof\n";
    put("alone/doc.mqo", document);
    put("beside/doc.mqo", document);
    put("beside/map.png", readBytes(fs::path(SUITE_SOURCE_DIR) / "examples" / "checker.png"));
    const PlughostRun warned =
        runPlughost({"convert", "alone/doc.mqo", "alone/out.lws"}, folder_.path());
    const PlughostRun quiet =
        runPlughost({"convert", "beside/doc.mqo", "beside/out.lws"}, folder_.path());
    EXPECT_EQ(warned.exitCode, 0);
    EXPECT_EQ(quiet.exitCode, 0);
    EXPECT_EQ(warned.err, "plughost: warning: texture 'map.png' of material \"m\" is missing\n");
    EXPECT_EQ(quiet.err, "");
    EXPECT_EQ(readBytes(folder_ / "alone" / "out.lws"), readBytes(folder_ / "beside" / "out.lws"));
    EXPECT_EQ(readBytes(folder_ / "alone" / "Object" / "o.lwo"),
              readBytes(folder_ / "beside" / "Object" / "o.lwo"));
}

}  // namespace
