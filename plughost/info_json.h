// `plughost info --json`: the account `info` prints, as one JSON document.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "plughost/scene_textures.h"
#include "plughost/scene_totals.h"
#include "sdk/host_scene.h"

// The file an import read, as the first line of `info` describes it.
struct ImportedFile {
    std::string path;    // as the user gave it
    std::string format;  // "LWO2", "Metasequoia Ver 1.0", ... ("" when its content names none)
    std::uintmax_t bytes = 0;
    std::string importer;  // the plug-in library that read it
};

// Writes {"file": ..., "nodes": [...], "materials": [...], "textures": [...], "totals": {...}},
// names in UTF-8, followed by a line end.
void writeInfoJson(std::ostream& out, const ImportedFile& file, HostScene& scene,
                   const std::vector<SceneTexture>& textures, const SceneTotals& totals);
