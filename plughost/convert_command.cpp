#include "plughost/convert_command.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <map>

#include "lightwave/lws_object_names.h"
#include "model/paths.h"
#include "platform/last_error.h"
#include "plughost/command_line.h"
#include "plughost/file_identity.h"
#include "plughost/folder_files.h"
#include "plughost/import_file.h"
#include "plughost/output_watch.h"
#include "plughost/progress_line.h"
#include "sdk/display_text.h"

namespace fs = std::filesystem;

namespace {

// A name given on the command line names a node either by its bytes or as `info` shows it (a
// Shift-JIS name in UTF-8).
bool namesNode(const std::string& name, INode* node) {
    const char* own = node->GetName();
    return own && (name == own || name == displayText(own));
}

// Selects exactly the nodes named in `names`; false after one error line when a name is missing.
bool selectOnly(CommandContext& context, HostScene& scene, const std::vector<std::string>& names) {
    for (INode* node : scene.NodesInOrder()) node->SetSelected(false);
    for (const std::string& name : names) {
        bool found = false;
        for (INode* node : scene.NodesInOrder()) {
            if (namesNode(name, node)) {
                node->SetSelected(true);
                found = true;
            }
        }
        if (!found) {
            context.err << "plughost: no node named '" << name << "' in the imported scene\n";
            return false;
        }
    }
    return true;
}

// Read-only files made writable for the time of an export (--force), given their modes back after.
class WritableForNow {
  public:
    explicit WritableForNow(const std::vector<std::string>& files) {
        for (const std::string& file : files) {
            std::error_code ec;
            const fs::perms mode = fs::status(file, ec).permissions();
            if (ec) continue;
            fs::permissions(file, fs::perms::owner_write, fs::perm_options::add, ec);
            if (!ec) modes_.emplace_back(file, mode);
        }
    }
    ~WritableForNow() {
        for (const auto& [file, mode] : modes_) {
            std::error_code ec;
            fs::permissions(file, mode, ec);
        }
    }

  private:
    std::vector<std::pair<std::string, fs::perms>> modes_;
};

// After a failed export: a read-only file the exporter named in its reason (an object file of a
// scene, which the check of the output before the export does not cover) is what --force replaces.
void tellReadOnlyCause(CommandContext& context, const OutputWatch& watch,
                       const std::string& shown) {
    const std::string reason = lastFailure();
    for (const std::string& name : watch.readOnlyNames()) {
        // The exporter may join folders with either separator: the file is matched by its own name.
        const std::string own = name.substr(name.find_last_of('/') + 1);
        if (reason.find("/" + own + "'") != std::string::npos ||
            reason.find("\\" + own + "'") != std::string::npos)
            context.err << "plughost: '" << shownAs(name, shown)
                        << "' is read-only; --force replaces it\n";
    }
}

// Whether a scene written to `output` may replace the input with one of its object files: the
// input is the file of its name in the scene's "Object" folder, and that name is one the scene
// writer may give an object of these nodes: a node's name as a file name, or, where n nodes share
// one, that name with "_2" ... "_n" (letter case aside, as the writer compares names).
bool sceneMayReplaceInput(HostScene& scene, const std::string& input, const std::string& output) {
    const fs::path inputName = fs::path(input).filename();
    if (lowerAscii(inputName.extension().string()) != ".lwo") return false;
    const std::string objectFile = pathInFolder(
        pathInFolder(fs::path(output).parent_path().string(), "Object"), inputName.string());
    FileIdentity in, there;
    if (!identityOf(input, in) || !identityOf(objectFile, there) || !in.sameFileAs(there))
        return false;
    const std::string stem = lowerAscii(inputName.stem().string());
    std::map<std::string, long long> nodesNamed;
    for (INode* node : scene.NodesInOrder())
        ++nodesNamed[lowerAscii(sanitizedFileStem(node->GetName()))];
    if (nodesNamed.count(stem)) return true;
    const std::size_t cut = stem.rfind('_');
    if (cut == std::string::npos || cut + 1 == stem.size() || stem[cut + 1] == '0' ||
        stem.size() - cut > 10 ||
        stem.find_first_not_of("0123456789", cut + 1) != std::string::npos)
        return false;
    const auto named = nodesNamed.find(stem.substr(0, cut));
    return named != nodesNamed.end() && std::stoll(stem.substr(cut + 1)) <= named->second;
}

// The export of the host scene to `output`; false after one error line.
bool exportScene(CommandContext& context, const PluginEntry& entry, HostScene& scene,
                 const std::string& output, const std::string& shown, bool selectedOnly) {
    ExporterPtr exporter = PluginCatalog::createExporter(entry);
    if (!exporter) {
        context.err << "plughost: " << entry.file << " created no exporter\n";
        return false;
    }
    ExpInterface exportInterface;
    clearLastFailure();
    const bool exported = exporter->DoExport(output.c_str(), &exportInterface, &scene, TRUE,
                                             selectedOnly ? SCENE_EXPORT_SELECTED : 0);
    context.progress.clear();
    if (!exported) {
        context.err << "plughost: " << entry.file << " could not export '" << shown << "'"
                    << failureReason() << "\n";
        return false;
    }
    return true;
}

}  // namespace

int convertOne(CommandContext& context, const ConvertOptions& options) {
    const std::string& input = options.files[0];
    const std::string& shown = options.files[1];
    const std::string output = absolutePath(shown);
    const PluginEntry* entry = context.catalog.find(extensionOf(output), true);
    if (!entry) {
        context.err << "plughost: no exporter for '" << shown << "' (extension '"
                    << extensionOf(output) << "'); exporters write "
                    << context.catalog.extensionList(true) << "\n";
        return 1;
    }
    FileIdentity in, out;
    if (identityOf(input, in) && identityOf(output, out) && in.sameFileAs(out)) {
        context.err << "plughost: '" << shown << "' is the input file itself; it is not replaced\n";
        return 1;
    }
    OutputWatch watch(output);
    const std::vector<std::string> readOnly = watch.readOnlyFiles();
    if (!options.force && watch.outputIsReadOnly()) {
        context.err << "plughost: '" << shown << "' is read-only; --force replaces it\n";
        return 1;
    }

    // The import makes the input's folder the current one: the input is found by its whole path.
    const std::string inputPath = absolutePath(input);
    HostScene scene;
    scene.SetProgressDisplay(&context.progress);
    if (!importInto(context, input, scene)) return 1;
    if (!options.selection.empty() && !selectOnly(context, scene, options.selection)) return 1;
    if (lowerAscii(extensionOf(output)) == "lws" &&
        sceneMayReplaceInput(scene, inputPath, output)) {
        context.err
            << "plughost: '" << input
            << "' is the input file itself and may be one of the scene's object files; it is "
               "not replaced\n";
        return 1;
    }
    {
        WritableForNow writable(options.force ? readOnly : std::vector<std::string>());
        if (!exportScene(context, *entry, scene, output, shown, !options.selection.empty())) {
            if (!options.force) tellReadOnlyCause(context, watch, shown);
            return 1;
        }
    }

    const std::vector<OutputWatch::Written> written = watch.written();
    for (const OutputWatch::Written& file : written)
        if (file.replaced)
            context.err << "plughost: replaced '" << shownAs(file.name, shown) << "'\n";
    if (context.verbose) {
        context.out << "wrote:\n";
        for (const OutputWatch::Written& file : written)
            context.out << "  ./" << file.name << (file.replaced ? " (replaced)" : "") << "\n";
    }
    return 0;
}

CommandRun declareConvertCommand(CLI::App& plughost) {
    auto options = std::make_shared<ConvertOptions>();
    CLI::App* convert = plughost.add_subcommand("convert", "import INPUT and export it as OUTPUT");
    convert->add_option("FILES", options->files,
                        "INPUT OUTPUT; with -o: INPUT... (files, folders)");
    convert->add_option("--select", options->selection, "export only the node NAME (repeatable)")
        ->option_text("NAME")
        ->allow_extra_args(false);
    convert->add_flag("--force", options->force, "replace read-only files too");
    convert->add_option("-o,--output-dir", options->outputFolder, "a batch: outputs go under DIR")
        ->option_text("DIR");
    convert->add_option("--to", options->to, "a batch's output format: lwo or lws")
        ->option_text("FORMAT");
    convert->add_flag("-r,--recursive", options->recursive,
                      "a batch takes folders with their subfolders");
    convert
        ->add_option("-j,--jobs", options->jobs,
                     "a batch converts N files at a time (default: cores)")
        ->option_text("N")
        ->check(CLI::Range(1, 64));
    convert->footer(
        examples({"plughost convert model.mqo out/scene.lws",
                  "plughost convert model.lwo out/model.lwo --select wing",
                  "plughost convert in/ -r -o out/ --to lws -j 4",
                  "A batch writes DIR/<path>/<stem>.lwo, or DIR/<path>/<stem>/<stem>.lws",
                  "with the scene's Object/ folder beside it."}));
    return [options](CommandContext& context) {
        if (!options->outputFolder.empty()) return convertBatch(context, *options);
        if (!options->to.empty() || options->recursive || options->jobs != 0) {
            context.err << "plughost: --to, -r and -j are a batch's options: they go with -o DIR\n";
            return 2;
        }
        if (options->files.size() != 2) {
            context.err
                << "plughost: convert needs INPUT and OUTPUT, or INPUT... -o DIR --to FORMAT\n";
            return 2;
        }
        return convertOne(context, *options);
    };
}
