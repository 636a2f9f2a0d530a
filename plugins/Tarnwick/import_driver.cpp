#include "plugins/Tarnwick/import_driver.h"

#include "lightwave/object_reader.h"
#include "plugins/shell/drivers.h"
#include "plugins/shell/plugin_settings.h"

int importLightWaveObject(const char* name, ImpInterface* ii, Interface* i, BOOL) {
    LightWaveReadOptions options;
    options.readLwo3 = importSwitchOn(i, "Tarnwick", "ReadLWO3");
    return runImport(
        [&](const char* path, Scene& scene) { return readLightWaveObject(path, scene, options); },
        name, ii, i);
}
