#include "lightwave/object_reader.h"

#include <vector>

#include "lightwave/lwo2_reader.h"
#include "lightwave/lwob_reader.h"
#include "lightwave/object_form.h"

bool readLightWaveObjectMemory(const std::uint8_t* data, std::size_t size, Scene& scene,
                               const LightWaveReadOptions& options) {
    // The form type chooses the reader, so that a failure's recorded reason is that reader's own.
    const std::uint32_t type = size >= 12 ? id4Code(reinterpret_cast<const char*>(data + 8)) : 0;
    if (type == id4Code("LWOB")) return readLwobMemory(data, size, scene);
    if (type == id4Code("LWO3") && options.readLwo3) return readLwo3Memory(data, size, scene);
    return readLwo2Memory(data, size, scene);
}

bool readLightWaveObject(const char* path, Scene& scene, const LightWaveReadOptions& options) {
    ObjectBytes bytes;
    if (!loadObjectFile(path, bytes)) return false;
    return readLightWaveObjectMemory(bytes.data(), bytes.size(), scene, options);
}
