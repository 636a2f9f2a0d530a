#include "plugins/Ostrevan/import_driver.h"

#include "metasequoia/mqo_reader.h"
#include "plugins/shell/drivers.h"
#include "plugins/shell/plugin_settings.h"

int importMetasequoiaDocument(const char* name, ImpInterface* ii, Interface* i, BOOL) {
    MqoReadOptions options;
    options.readVer11 = importSwitchOn(i, "Ostrevan", "ReadVer11");
    return runImport([&](const char* path, Scene& scene) { return readMqoFile(path, scene, options); }, name, ii, i);
}
