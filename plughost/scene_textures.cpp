#include "plughost/scene_textures.h"

#include <algorithm>
#include <set>

#include "sdk/display_text.h"
#include "sdk/material.h"

namespace {

void addMaps(Mtl* material, std::vector<SceneTexture>& textures, std::set<Mtl*>& seen) {
    if (!material || !seen.insert(material).second) return;
    if (material->ClassID() == MULTI_CLASS_ID) {
        for (int i = 0; i < material->NumSubMtls(); ++i)
            addMaps(material->GetSubMtl(i), textures, seen);
        return;
    }
    if (material->ClassID() != DMTL_CLASS_ID) return;
    Texmap* map = material->GetSubTexmap(ID_DI);
    if (!map || map->ClassID() != BMTEX_CLASS_ID) return;
    const char* name = static_cast<BitmapTex*>(map)->GetMapName();
    if (!name || !*name) return;
    auto known = std::find_if(textures.begin(), textures.end(),
                              [&](const SceneTexture& t) { return t.mapName == name; });
    if (known == textures.end())
        known = textures.insert(textures.end(), SceneTexture{name, {}, {}});
    known->materials.push_back(displayText(material->GetName()));
}

}  // namespace

std::vector<SceneTexture> sceneTextures(HostScene& scene) {
    std::vector<SceneTexture> textures;
    std::set<Mtl*> seen;
    for (INode* node : scene.NodesInOrder()) addMaps(node->GetMtl(), textures, seen);
    for (SceneTexture& texture : textures) texture.location = locateTexture(texture.mapName);
    return textures;
}

std::string textureLabel(const SceneTexture& texture) {
    std::string label = "texture '" + displayText(texture.mapName.c_str()) + "' of material";
    if (texture.materials.size() > 1) label += "s";
    for (std::size_t i = 0; i < texture.materials.size(); ++i)
        label += (i ? ", \"" : " \"") + texture.materials[i] + "\"";
    return label;
}

int warnAboutMissingTextures(const std::vector<SceneTexture>& textures, std::ostream& err) {
    int warnings = 0;
    for (const SceneTexture& texture : textures) {
        if (texture.location.status == TextureLocation::Found) continue;
        err << "plughost: warning: " << textureLabel(texture) << " is "
            << (texture.location.status == TextureLocation::NotAFile ? "not a file" : "missing")
            << "\n";
        ++warnings;
    }
    return warnings;
}
