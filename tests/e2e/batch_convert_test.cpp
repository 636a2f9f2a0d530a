// Batches: many inputs converted under one folder, in separate processes, with the same result as
// one conversion at a time whatever the number of processes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "corpus_files.h"
#include "plughost_runner.h"
#include "scratch_test.h"

namespace fs = std::filesystem;

namespace {

std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every file under `folder` with its bytes, by its path relative to the folder.
std::map<std::string, std::string> contentsUnder(const fs::path& folder) {
    std::map<std::string, std::string> contents;
    for (const fs::path& file : filesUnder(folder))
        contents[file.lexically_relative(folder).generic_string()] = readBytes(file);
    return contents;
}

// A Metasequoia document of one triangle object named `object`, `size` units large.
std::string documentWith(const std::string& object, int size) {
    const std::string s = std::to_string(size);
    return "Metasequoia Document\nFormat Text Ver 1.0\n\nObject \"" + object +
           "\" {\n\tvertex 3 {\n\t\t0 0 0\n\t\t" + s + " 0 0\n\t\t0 " + s +
           " 0\n\t}\n\tface 1 {\n\t\t3 V(0 1 2)\n\t}\n}\nEof\n";
}

using BatchConvert = ScratchTest;

// A folder of corpus files in two levels, one of them damaged: the others are converted, the
// damaged one is reported with its reason, and every output holds the bytes a conversion of that
// file alone writes, for one process at a time and for two.
TEST_F(BatchConvert, ConvertsAFolderAsOneConversionAtATimeWould) {
    std::vector<CorpusFile> objects = lightWaveObjectFiles(), documents = metasequoiaFiles();
    objects.resize(std::min<std::size_t>(objects.size(), 5));
    documents.resize(std::min<std::size_t>(documents.size(), 5));
    ASSERT_FALSE(objects.empty() || documents.empty());
    fs::create_directories(folder_ / "in" / "objects");
    for (const CorpusFile& f : objects)
        fs::copy_file(f.path, folder_ / "in" / "objects" / (f.testName + ".lwo"));
    for (const CorpusFile& f : documents)
        fs::copy_file(f.path, folder_ / "in" / (f.testName + ".mqo"));
    const std::string whole = readBytes(objects[0].path);
    put("in/objects/damaged.lwo", whole.substr(0, whole.size() / 2));
    put("in/readme.txt", "not a model\n");

    for (const std::string to : {"lwo", "lws"}) {
        // One conversion at a time, by hand.
        std::map<std::string, std::string> expected;
        int converted = 0, failed = 0;
        for (const fs::path& input : filesUnder(folder_ / "in")) {
            if (input.extension() == ".txt") continue;
            const fs::path relative = input.lexically_relative(folder_ / "in");
            const fs::path stem = relative.stem();
            const fs::path output = to == "lwo"
                                        ? relative.parent_path() / (stem.string() + ".lwo")
                                        : relative.parent_path() / stem / (stem.string() + ".lws");
            ScratchFolder alone("alone");
            fs::create_directories((alone.path() / output).parent_path());
            const PlughostRun run = runPlughost(
                {"convert", input.string(), (alone.path() / output).string()}, folder_.path());
            (run.exitCode == 0 ? converted : failed) += 1;
            for (const auto& [name, bytes] : contentsUnder(alone.path())) expected[name] = bytes;
        }
        ASSERT_GE(failed, 1) << "the damaged file";
        for (const std::string jobs : {"1", "2"}) {
            SCOPED_TRACE("--to " + to + " -j " + jobs);
            const fs::path out = folder_ / ("out_" + to + "_" + jobs);
            const PlughostRun run =
                runPlughost({"convert", "in", "-r", "-o", out.string(), "--to", to, "-j", jobs},
                            folder_.path());
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(run.out, "converted " + std::to_string(converted) + ", failed " +
                                   std::to_string(failed) + ", skipped 1\n");
            EXPECT_EQ(run.errorLines(), failed) << run.err;
            EXPECT_NE(
                run.err.find(
                    "plughost: failed 'in/objects/damaged.lwo': Tarnwick.dli could not import"),
                std::string::npos)
                << run.err;
            EXPECT_EQ(contentsUnder(out), expected);
        }
    }
}

// Documents whose objects have the same name: as scenes of one batch each keeps its own object
// file; converted one by one into one folder, the replaced object file is named.
TEST_F(BatchConvert, ScenesKeepTheirOwnObjectFiles) {
    put("in/first.mqo", documentWith("obj1", 100));
    put("in/more/second.mqo", documentWith("obj1", 300));
    const PlughostRun run =
        runPlughost({"convert", "in", "-r", "-o", "out", "--to", "lws"}, folder_.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "converted 2, failed 0, skipped 0\n");
    EXPECT_EQ(
        filesUnder(folder_ / "out"),
        (std::vector<fs::path>{
            folder_ / "out/first/Object/obj1.lwo", folder_ / "out/first/first.lws",
            folder_ / "out/more/second/Object/obj1.lwo", folder_ / "out/more/second/second.lws"}));
    EXPECT_NE(readBytes(folder_ / "out/first/Object/obj1.lwo"),
              readBytes(folder_ / "out/more/second/Object/obj1.lwo"));

    fs::create_directories(folder_ / "flat");
    ASSERT_EQ(runPlughost({"convert", "in/first.mqo", "flat/first.lws"}, folder_.path()).err, "");
    const PlughostRun second =
        runPlughost({"convert", "in/more/second.mqo", "flat/second.lws"}, folder_.path());
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.err, "plughost: replaced 'flat/Object/obj1.lwo'\n");
}

// Without -r a folder gives only its own files; files no importer reads are skipped; two inputs
// that would write one output: the second fails, whatever the order they finish in.
TEST_F(BatchConvert, FoldersFilesAndCollidingOutputs) {
    const std::string document = documentWith("thing", 10);
    put("in/a.mqo", document);
    put("in/deeper/b.mqo", document);
    put("in/picture.png", "\x89PNG");
    put("other/a.mqo", document);
    PlughostRun run =
        runPlughost({"convert", "in", "-o", "out", "--to", "lwo", "-j", "3"}, folder_.path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "converted 1, failed 0, skipped 1\n");
    EXPECT_EQ(filesUnder(folder_ / "out"), std::vector<fs::path>{folder_ / "out/a.lwo"});

    run = runPlughost(
        {"convert", "in/a.mqo", "other/a.mqo", "missing.mqo", "-o", "out2", "--to", "lwo"},
        folder_.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "converted 1, failed 2, skipped 0\n");
    EXPECT_EQ(run.err, "plughost: failed 'other/a.mqo': its output '" +
                           (folder_ / "out2/a.lwo").string() +
                           "' is that of 'in/a.mqo'\n"
                           "plughost: failed 'missing.mqo': no such file or folder\n");
}

}  // namespace
