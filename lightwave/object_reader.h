// The object importer's reader entry: a LightWave object file in either layout.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/scene.h"

// Layouts read beyond LWO2 and LWOB, each off unless the importer's settings turn it on.
struct LightWaveReadOptions {
    bool readLwo3 = false;  // LWO3 objects: Tarnwick.ini, [Import] ReadLWO3=1
};

// Reads a LightWave object file with the reader its form type names: LWOB, LWO3 when the options
// turn it on, else LWO2 (whose reader gives the reason for anything it cannot read). The layout is
// recognised by content, not by the file name.
bool readLightWaveObject(const char* path, Scene& scene, const LightWaveReadOptions& options = {});
// The same from the file's bytes in memory.
bool readLightWaveObjectMemory(const std::uint8_t* data, std::size_t size, Scene& scene,
                               const LightWaveReadOptions& options = {});
