// The readers' name look-ups by hash answer as the scene's own scans do: the first material or
// texture of a name, whatever was there before and however names repeat.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lightwave/reader_names_growth.h"

namespace {

TEST(ReaderNames, LookUpsAnswerAsTheScenesScans) {
    Scene scene;
    // Names the scene held before the look-ups were made, one of them twice.
    scene.addMaterial("Wood");
    scene.addMaterial("Metal");
    scene.addMaterial("Wood");
    scene.addTexture("grid.png");
    SceneNames names(scene);

    const std::vector<std::string> added = {"Glass", "Wood", "", "Metal", "Glass", "", "Rubber"};
    const std::vector<std::string> textures = {"grid.png", "wood.jpg", "grid.png", "wood.jpg",
                                               "metal.png"};
    std::vector<std::string> asked = {"Wood", "Metal", "Glass", "Rubber", "Missing", "mat_02"};
    for (std::size_t i = 0; i < added.size(); ++i) {
        SCOPED_TRACE(i);
        const int index = names.addMaterial(added[i]);
        ASSERT_EQ(index, scene.materialCount - 1);
        asked.push_back(scene.materials[index].name);  // an empty name got the default one
        for (const std::string& name : asked)
            EXPECT_EQ(names.findMaterial(name), scene.findMaterial(name.c_str())) << name;
        // Every later material of a name, after the first, in index order.
        for (const std::string& name : asked) {
            std::vector<int> later;
            for (int m = scene.findMaterial(name.c_str()) + 1; m > 0 && m < scene.materialCount;
                 ++m)
                if (name == scene.materials[m].name) later.push_back(m);
            EXPECT_EQ(names.laterMaterials(name), later) << name;
        }
    }
    for (const std::string& texture : textures) {
        const int before = scene.findTexture(texture.c_str());
        const int index = names.findOrAddTexture(texture);
        EXPECT_EQ(index, before >= 0 ? before : scene.textureCount - 1) << texture;
        EXPECT_EQ(scene.findTexture(texture.c_str()), index) << texture;
    }
    EXPECT_EQ(scene.textureCount, 3);
}

}  // namespace
