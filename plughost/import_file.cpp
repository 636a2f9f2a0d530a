#include "plughost/import_file.h"

#include <filesystem>

#include "platform/last_error.h"
#include "plughost/content_formats.h"
#include "plughost/progress_line.h"
#include "sdk/display_text.h"

std::string absolutePath(const std::string& path) {
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    return ec ? path : full.string();
}

std::string extensionOf(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    return ext.empty() ? ext : ext.substr(1);
}

std::string failureReason() {
    const std::string reason = lastFailure();
    return reason.empty() ? reason : ": " + reason;
}

const PluginEntry* importerFor(CommandContext& context, const std::string& path) {
    const PluginEntry* byExtension = context.catalog.find(extensionOf(path), false);
    const std::string content = importerExtensionByContent(path);
    const PluginEntry* byContent = content.empty() ? nullptr : context.catalog.find(content, false);
    if (byContent && byContent != byExtension) {
        context.err << "plughost: '" << path << "' is " << formatNameOf(content)
                    << " by its content; " << byContent->file << " reads it\n";
        return byContent;
    }
    if (!byExtension)
        context.err << "plughost: no importer for '" << path << "' (extension '"
                    << extensionOf(path) << "'); importers read "
                    << context.catalog.extensionList(false) << "\n";
    return byExtension;
}

bool stopsForWarnings(CommandContext& context, int warnings) {
    if (!context.strict || warnings == 0) return false;
    context.err << "plughost: --strict: " << warnings << (warnings == 1 ? " warning" : " warnings")
                << ", nothing written\n";
    return true;
}

namespace {

// The warnings the importer left in the host's log, each named after the file.
int warnFromPluginLog(CommandContext& context, const std::string& path, HostScene& scene) {
    int warnings = 0;
    for (const HostLog::Entry& entry : scene.PluginLog().entries()) {
        if (entry.type != SYSLOG_WARN) continue;
        context.err << "plughost: warning: '" << path << "': " << displayText(entry.text.c_str())
                    << "\n";
        ++warnings;
    }
    scene.PluginLog().clear();
    return warnings;
}

}  // namespace

Imported importInto(CommandContext& context, const std::string& path, HostScene& scene) {
    Imported result;
    const PluginEntry* entry = importerFor(context, path);
    if (!entry) return result;
    ImporterPtr importer = PluginCatalog::createImporter(*entry);
    if (!importer) {
        context.err << "plughost: " << entry->file << " created no importer\n";
        return result;
    }
    HostImport import(scene);
    scene.SetPluginConfigFolder(context.pluginConfigFolder);
    scene.SetProgressDisplay(&context.progress);
    clearLastFailure();
    const bool imported = importer->DoImport(absolutePath(path).c_str(), &import, &scene, TRUE);
    context.progress.clear();
    if (!imported) {
        context.err << "plughost: " << entry->file << " could not import '" << path << "'"
                    << failureReason() << "\n";
        return result;
    }
    result.warnings = warnFromPluginLog(context, path, scene);
    // The import left the file's folder current, where relative map names resolve.
    result.textures = sceneTextures(scene);
    result.warnings += warnAboutMissingTextures(result.textures, context.err);
    if (stopsForWarnings(context, result.warnings)) return result;
    result.importer = entry;
    return result;
}
