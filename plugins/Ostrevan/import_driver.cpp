#include "plugins/Ostrevan/import_driver.h"

#include <string>
#include <vector>

#include "metasequoia/mqo_reader.h"
#include "plugins/shell/drivers.h"
#include "plugins/shell/plugin_settings.h"

int importMetasequoiaDocument(const char* name, ImpInterface* ii, Interface* i, BOOL) {
    MqoReadOptions options;
    options.readVer11 = importSwitchOn(i, "Ostrevan", "ReadVer11");
    // A document that ends early still imports what it holds; the host's log says what is missing.
    std::vector<std::string> shortfalls;
    options.shortfalls = &shortfalls;
    return runImport(
        [&](const char* path, Scene& scene) {
            if (!readMqoFile(path, scene, options)) return false;
            if (LogSys* log = i ? i->Log() : nullptr)
                for (const std::string& text : shortfalls)
                    log->LogEntry(SYSLOG_WARN, NO_DIALOG, "Ostrevan", "%s", text.c_str());
            return true;
        },
        name, ii, i);
}
