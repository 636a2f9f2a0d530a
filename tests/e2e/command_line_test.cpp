// The host program's command line as a user meets it: help and version texts, usage errors named
// with a suggestion, option forms, and the choice of importer by a file's content.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "plughost_runner.h"
#include "scratch_test.h"

namespace fs = std::filesystem;

namespace {

const fs::path demoDocument = fs::path(SUITE_SOURCE_DIR) / "examples" / "demo.mqo";

std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string joined(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& w : words) line += w + " ";
    return line;
}

using CommandLine = ScratchTest;

TEST_F(CommandLine, EveryCommandHasHelpWithExamplesWithinEightyColumns) {
    for (const std::string command :
         {"", "convert", "info", "render", "plugins", "formats", "version"}) {
        std::vector<std::vector<std::string>> forms{{"--help"}, {"-h"}, {"help"}};
        if (!command.empty()) forms = {{command, "--help"}, {command, "-h"}, {"help", command}};
        for (const std::vector<std::string>& args : forms) {
            SCOPED_TRACE(joined(args));
            const PlughostRun run = runPlughost(args, folder_.path());
            EXPECT_EQ(run.exitCode, 0);
            EXPECT_EQ(run.err, "");
            EXPECT_NE(run.out.find("Usage: plughost" + (command.empty() ? "" : " " + command)),
                      std::string::npos)
                << run.out;
            EXPECT_NE(run.out.find("Examples:\n  plughost " + command), std::string::npos)
                << run.out;
            std::istringstream lines(run.out);
            for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
        }
    }
    // The general help names every command.
    const std::string help = runPlughost({"--help"}, folder_.path()).out;
    for (const char* command :
         {"convert", "info", "render", "plugins", "formats", "version", "help"})
        EXPECT_NE(help.find("\n  " + std::string(command) + " "), std::string::npos) << command;
}

TEST_F(CommandLine, VersionsOfTheSuiteAndOfEachPlugin) {
    const PlughostRun short_ = runPlughost({"--version"}, folder_.path());
    EXPECT_EQ(short_.exitCode, 0);
    EXPECT_EQ(short_.out, "plughost " SUITE_VERSION "\n");
    const PlughostRun full = runPlughost({"version"}, folder_.path());
    EXPECT_EQ(full.exitCode, 0);
    // The plug-ins answer the versions they register with the host.
    EXPECT_EQ(full.out, "plughost " SUITE_VERSION
                        "\n"
                        "  Ostrevan.dli  version 101\n"
                        "  Quillom.dle   version 102\n"
                        "  Tarnwick.dli  version 101\n"
                        "  Velmora.dle   version 102\n");
}

TEST_F(CommandLine, FormatsListsWhatIsReadAndWritten) {
    const PlughostRun run = runPlughost({"formats"}, folder_.path());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out,
              "import:\n"
              "  .mqo  Metasequoia Scene File  Ostrevan.dli\n"
              "  .lwo  LightWave Object File   Tarnwick.dli\n"
              "export:\n"
              "  .lwo  LightWave Object File   Quillom.dle\n"
              "  .lws  LightWave Scene File    Velmora.dle\n");
}

TEST_F(CommandLine, UsageErrorsExitWithTwoAndOneLineNamingTheWord) {
    struct Case {
        std::vector<std::string> args;
        std::string line;  // the whole error line
    };
    const std::string demo = demoDocument.string();
    const Case cases[] = {
        {{}, "no command given (try plughost --help)"},
        {{"conver", demo, "out.lwo"}, "unknown command 'conver' (did you mean convert?)"},
        {{"frobnicate"}, "unknown command 'frobnicate'"},
        {{"help", "rendr"}, "unknown command 'rendr' (did you mean render?)"},
        {{"convert", "--slect", "wing", demo, "out.lwo"},
         "unknown option '--slect' for convert (did you mean --select?)"},
        {{"convert", "--slect=wing", demo, "out.lwo"},
         "unknown option '--slect' for convert (did you mean --select?)"},
        {{"--verbos", "plugins"},
         "unknown option '--verbos' for plugins (did you mean --verbose?)"},
        {{"plugins", "--plugin-default"},
         "unknown option '--plugin-default' for plugins (did you mean --plugin-defaults?)"},
        {{"--select", "wing", "convert", demo, "out.lwo"},
         "--select is an option of convert: it goes after 'convert'"},
        {{"info", demo, "extra"}, "info takes no argument 'extra' (try plughost info --help)"},
        {{"info"}, "FILE is required"},
        {{"convert", demo}, "convert needs INPUT and OUTPUT, or INPUT... -o DIR --to FORMAT"},
        {{"convert", demo, "out.lwo", "--to", "lws"},
         "--to, -r and -j are a batch's options: they go with -o DIR"},
        {{"convert", demo, "-o", "out"}, "a batch needs --to with one of lwo, lws"},
        {{"convert", demo, "-o", "out", "--to", "obj"}, "a batch needs --to with one of lwo, lws"},
        {{"convert", demo, "-o", "out", "--to", "lwo", "--select", "wing"},
         "--select takes one conversion, not a batch"},
        {{"--config", "cfg", "--plugin-defaults", "plugins"},
         "--config and --plugin-defaults exclude each other"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(joined(c.args));
        const PlughostRun run = runPlughost(c.args, folder_.path());
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, "plughost: " + c.line + "\n");
        EXPECT_EQ(run.out, "");
    }
    // A value CLI11 checks itself: the option is named.
    const PlughostRun jobs =
        runPlughost({"convert", demo, "-o", "out", "--to", "lwo", "-j", "0"}, folder_.path());
    EXPECT_EQ(jobs.exitCode, 2);
    EXPECT_EQ(jobs.errorLines(), 1);
    EXPECT_NE(jobs.err.find("--jobs"), std::string::npos) << jobs.err;
    EXPECT_FALSE(fs::exists(folder_ / "out"));
}

// --opt=value, the program's options after the command's name, and "--" before a file whose name
// starts with a dash.
TEST_F(CommandLine, OptionFormsUsersKnow) {
    fs::copy_file(demoDocument, folder_ / "-demo.mqo");
    const PlughostRun run = runPlughost(
        {"convert", "--select=canopy", "--plugin-defaults", "--", "-demo.mqo", "out.lwo"},
        folder_.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const PlughostRun spaced = runPlughost(
        {"--plugin-defaults", "convert", "--select", "canopy", "--", "-demo.mqo", "spaced.lwo"},
        folder_.path());
    ASSERT_EQ(spaced.exitCode, 0) << spaced.err;
    EXPECT_EQ(readBytes(folder_ / "out.lwo"), readBytes(folder_ / "spaced.lwo"));
    EXPECT_LT(readBytes(folder_ / "out.lwo").size(), readBytes(demoDocument).size())
        << "only the canopy";
}

TEST_F(CommandLine, AFolderWithoutPluginsIsAnError) {
    fs::create_directories(folder_ / "empty");
    const PlughostRun run =
        runPlughost({"--plugins", (folder_ / "empty").string(), "plugins"}, folder_.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "plughost: no plug-ins (.dle, .dli) in the plug-in folder " +
                           (folder_ / "empty").string() + "\n");
}

// A file is read by the importer its first bytes call for when its extension names none or
// another one; the output is the same as from the file under its own extension.
TEST_F(CommandLine, ImporterChosenByContentWhenTheExtensionDoesNotFit) {
    ASSERT_EQ(runPlughost({"convert", demoDocument.string(), "demo.lwo"}, folder_.path()).exitCode,
              0);
    const fs::path lwob = fs::path(SUITE_CORPUS_DIR) / "lwob";
    fs::path lwobFile;
    for (const auto& entry : fs::directory_iterator(lwob))
        if (entry.path().extension() == ".lwo" && lwobFile.empty()) lwobFile = entry.path();
    ASSERT_FALSE(lwobFile.empty());
    fs::copy_file(lwobFile, folder_ / "old.lwo");
    struct Case {
        std::string source;  // in the scratch folder or the examples
        std::string copyAs;
        std::string line;
    };
    const Case cases[] = {
        {"demo.lwo", "noextension",
         "'noextension' is a LightWave object by its content; Tarnwick.dli reads it"},
        {"demo.lwo", "object.mqo",
         "'object.mqo' is a LightWave object by its content; Tarnwick.dli reads it"},
        {"old.lwo", "old.dat",
         "'old.dat' is a LightWave object by its content; Tarnwick.dli reads it"},
        {"demo.mqo", "document.lwo",
         "'document.lwo' is a Metasequoia document by its content; Ostrevan.dli reads it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.copyAs);
        const fs::path source = c.source == "demo.mqo" ? demoDocument : folder_ / c.source;
        fs::copy_file(source, folder_ / c.copyAs);
        PlughostRun run = runPlughost({"convert", c.copyAs, "by_content.lwo"}, folder_.path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), "plughost: " + c.line + "\n");
        const fs::path named = folder_ / ("named" + source.extension().string());
        fs::copy_file(source, named, fs::copy_options::overwrite_existing);
        run = runPlughost({"convert", named.string(), "by_name.lwo"}, folder_.path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(readBytes(folder_ / "by_content.lwo"), readBytes(folder_ / "by_name.lwo"));
        fs::remove(folder_ / "by_content.lwo");
        fs::remove(folder_ / "by_name.lwo");
    }
    // Neither the extension nor the content names an importer; an output extension no exporter
    // writes: the supported ones are listed.
    put("notes.txt", "a text\n");
    PlughostRun run = runPlughost({"convert", "notes.txt", "out.lwo"}, folder_.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
              "plughost: no importer for 'notes.txt' (extension 'txt'); importers read mqo, lwo\n");
    run = runPlughost({"convert", demoDocument.string(), "out.obj"}, folder_.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
              "plughost: no exporter for 'out.obj' (extension 'obj'); exporters write lwo, lws\n");
}

}  // namespace
