// A batch: every input converted in a process of its own (the program itself, running a single
// conversion), several at a time. Each conversion is self-contained, so the files written do not
// depend on how many run at once.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <thread>

#include "model/paths.h"
#include "plughost/child_processes.h"
#include "plughost/content_formats.h"
#include "plughost/convert_command.h"
#include "plughost/import_file.h"
#include "plughost/progress_line.h"

namespace fs = std::filesystem;

namespace {

struct Job {
    std::string input;    // as found: the given path, or below a given folder
    fs::path relative;    // of the input to its folder (a given file: its name)
    std::string output;   // absolute
    std::string failure;  // "" while it has not failed
};

bool readable(const PluginCatalog& catalog, const fs::path& file) {
    return catalog.find(extensionOf(file.string()), false) ||
           !importerExtensionByContent(file.string()).empty();
}

// The files to convert, in the order given (a folder's files sorted by path). Files of a folder
// that no importer reads are counted in `skipped`.
std::vector<Job> gather(CommandContext& context, const ConvertOptions& options, int& skipped) {
    std::vector<Job> jobs;
    for (const std::string& given : options.files) {
        std::error_code ec;
        if (!fs::is_directory(given, ec)) {
            jobs.push_back({given, fs::path(given).filename(), "", ""});
            if (!fs::exists(given, ec)) jobs.back().failure = "no such file or folder";
            continue;
        }
        std::vector<fs::path> found;
        auto take = [&](const fs::directory_entry& entry) {
            std::error_code fileError;
            if (entry.is_regular_file(fileError)) found.push_back(entry.path());
        };
        if (options.recursive)
            for (fs::recursive_directory_iterator it(given, ec), end; !ec && it != end;
                 it.increment(ec))
                take(*it);
        else
            for (fs::directory_iterator it(given, ec), end; !ec && it != end; it.increment(ec))
                take(*it);
        if (ec) {
            jobs.push_back(
                {given, fs::path(given).filename(), "", "cannot read the folder: " + ec.message()});
            continue;
        }
        std::sort(found.begin(), found.end());
        for (const fs::path& file : found) {
            if (readable(context.catalog, file))
                jobs.push_back({file.string(), file.lexically_relative(given), "", ""});
            else
                ++skipped;
        }
    }
    return jobs;
}

// DIR/<path>/<stem>.lwo; a scene gets a folder of its own for its Object folder:
// DIR/<path>/<stem>/<stem>.lws.
std::string outputOf(const fs::path& folder, const fs::path& relative, const std::string& extension,
                     bool scene) {
    const fs::path stem = relative.stem();
    fs::path place = folder / relative.parent_path();
    if (scene) place /= stem;
    return (place / stem).string() + "." + extension;
}

// The last line a conversion wrote to its standard error, without the program's name.
std::string lastLineOf(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::string line, last;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) last = line;
    }
    const std::string prefix = "plughost: ";
    return last.compare(0, prefix.size(), prefix) == 0 ? last.substr(prefix.size()) : last;
}

// The words that start one conversion: the options every command was given, then the command.
std::vector<std::string> conversionWords(const CommandContext& context,
                                         const ConvertOptions& options, const Job& job) {
    std::vector<std::string> words{"--plugins", context.pluginFolder, "--quiet"};
    if (context.pluginDefaults)
        words.push_back("--plugin-defaults");
    else
        words.insert(words.end(), {"--config", context.pluginConfigFolder});
    if (context.strict) words.push_back("--strict");
    words.push_back("convert");
    if (options.force) words.push_back("--force");
    words.insert(words.end(), {"--", absolutePath(job.input), job.output});
    return words;
}

}  // namespace

int convertBatch(CommandContext& context, const ConvertOptions& options) {
    if (options.files.empty()) {
        context.err << "plughost: a batch needs inputs: convert INPUT... -o DIR --to FORMAT\n";
        return 2;
    }
    if (!options.selection.empty()) {
        context.err << "plughost: --select takes one conversion, not a batch\n";
        return 2;
    }
    const PluginEntry* exporter =
        options.to.empty() ? nullptr : context.catalog.find(options.to, true);
    if (!exporter) {
        context.err << "plughost: a batch needs --to with one of "
                    << context.catalog.extensionList(true) << "\n";
        return 2;
    }
    const std::string extension = lowerAscii(options.to);
    const bool scenes = extension == "lws";

    int skipped = 0;
    std::vector<Job> jobs = gather(context, options, skipped);
    const fs::path folder = absolutePath(options.outputFolder);
    std::map<std::string, std::size_t> owners;  // output -> the first job that writes it
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        Job& job = jobs[i];
        if (!job.failure.empty()) continue;
        job.output = outputOf(folder, job.relative, extension, scenes);
        const auto [owner, first] = owners.emplace(job.output, i);
        if (!first)
            job.failure =
                "its output '" + job.output + "' is that of '" + jobs[owner->second].input + "'";
    }

    const int parallel =
        options.jobs > 0 ? options.jobs : int(std::max(1u, std::thread::hardware_concurrency()));
    // The conversions' error lines, in files of this batch's own.
    const std::string errorFiles =
        (fs::temp_directory_path() / ("plughost-batch-" + std::to_string(std::random_device()())))
            .string();
    ChildProcesses children;
    std::size_t next = 0;
    int done = 0, total = int(jobs.size());
    auto errorFileOf = [&](std::size_t i) { return errorFiles + "-" + std::to_string(i) + ".err"; };
    auto finish = [&](std::size_t i, int status) {
        const std::string errors = errorFileOf(i);
        if (status != 0) {
            const std::string reason = lastLineOf(errors);
            jobs[i].failure = reason.empty()
                                  ? "the conversion ended with status " + std::to_string(status)
                                  : reason;
        }
        std::error_code ec;
        fs::remove(errors, ec);
        context.progress.showCount(++done, total);
    };
    context.progress.showCount(0, total);
    while (next < jobs.size() || children.running() > 0) {
        if (next < jobs.size() && children.running() < std::size_t(parallel)) {
            Job& job = jobs[next];
            std::error_code ec;
            std::string problem;
            if (!job.failure.empty()) {
                context.progress.showCount(++done, total);
            } else if (fs::create_directories(fs::path(job.output).parent_path(), ec), ec) {
                job.failure = "cannot create the folder of '" + job.output + "': " + ec.message();
                context.progress.showCount(++done, total);
            } else if (!children.start(context.programPath, conversionWords(context, options, job),
                                       errorFileOf(next), int(next), problem)) {
                job.failure = "cannot start a conversion: " + problem;
                context.progress.showCount(++done, total);
            }
            ++next;
            continue;
        }
        int tag = 0, status = 0;
        if (!children.waitForOne(tag, status)) break;
        finish(std::size_t(tag), status);
    }
    context.progress.clear();

    int failed = 0;
    for (const Job& job : jobs) failed += job.failure.empty() ? 0 : 1;
    if (context.verbose)
        for (const Job& job : jobs)
            if (job.failure.empty()) context.out << job.input << " -> " << job.output << "\n";
    context.out << "converted " << (total - failed) << ", failed " << failed << ", skipped "
                << skipped << "\n";
    for (const Job& job : jobs)
        if (!job.failure.empty())
            context.err << "plughost: failed '" << job.input << "': " << job.failure << "\n";
    return failed == 0 ? 0 : 1;
}
