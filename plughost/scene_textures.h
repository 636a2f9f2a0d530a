// The image files a host scene's materials name as diffuse maps, where each is, and the warnings
// for those that are not there.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "render/texture_files.h"
#include "sdk/host_scene.h"

struct SceneTexture {
    std::string mapName;                 // as the material stores it
    std::vector<std::string> materials;  // the materials naming it, as shown to the user (UTF-8)
    TextureLocation location;
};

// Every distinct map name, in the order the nodes first name them, each located from the current
// folder as the import left it.
std::vector<SceneTexture> sceneTextures(HostScene& scene);
// "texture 'miku.jpg' of material \"face\"" (more materials: "of materials \"a\", \"b\""), the
// way warnings name a texture.
std::string textureLabel(const SceneTexture& texture);
// One warning line on `err` per texture that is missing or not a file; how many were written.
int warnAboutMissingTextures(const std::vector<SceneTexture>& textures, std::ostream& err);
