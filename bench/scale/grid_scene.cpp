#include "grid_scene.h"

#include <cstdio>
#include <memory>

namespace {

float heightAt(int x, int y) { return float((x * 7 + y * 3) % 5) * 0.1f; }

}  // namespace

void makeGrid(Scene& scene, int side) {
    const int o = scene.addObject("Grid");
    SceneObject& grid = scene.objects[o];
    const int row = side + 1;
    grid.resizePoints(row * row);
    grid.resizeUvs(row * row);
    for (int y = 0; y < row; ++y)
        for (int x = 0; x < row; ++x) {
            const int p = grid.addPoint();
            grid.points[p].position.set(float(x), float(y), heightAt(x, y));
            const int uv = grid.addUv();
            grid.uvs[uv].set(float(x) / float(side), float(y) / float(side));
        }
    grid.resizePolygons(side * side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const int corners[4] = {y * row + x, y * row + x + 1, (y + 1) * row + x + 1,
                                    (y + 1) * row + x};
            const int f = grid.addPolygon(4);
            for (int c = 0; c < 4; ++c) {
                grid.polygons[f].cornerPoints[c] = corners[c];
                grid.polygons[f].cornerUvs[c] = corners[c];
            }
            grid.polygons[f].material = 0;
        }
    const int m = scene.addMaterial("Grid");
    // Flat faces: with a smoothing angle, assimp (the yardstick) smooths normals with a spatial
    // search that grows faster than linearly on a regular grid, and would time that instead.
    scene.materials[m].smoothingAngle = 0.0f;
    scene.materials[m].textureSlots[0] = scene.addTexture("grid.png");
}

bool writeGridDocument(const std::string& path, int side, bool ngons) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) return false;
    FILE* out = file.get();
    const int row = side + 1;
    std::fprintf(out, "Metasequoia Document\r\nFormat Text Ver %s\r\n\r\n", ngons ? "1.1" : "1.0");
    std::fprintf(
        out,
        "Material 1 {\r\n\t\"Grid\" col(1.000 1.000 1.000 1.000) dif(0.800) amb(0.600) emi(0.000) "
        "spc(0.000) power(5.00) tex(\"grid.png\")\r\n}\r\n");
    std::fprintf(out, "Object \"Grid\" {\r\n\tdepth 0\r\n\tvertex %d {\r\n", row * row);
    for (int y = 0; y < row; ++y)
        for (int x = 0; x < row; ++x)
            std::fprintf(out, "\t\t%.4f %.4f %.4f\r\n", float(x), float(y), heightAt(x, y));
    const int step = ngons ? 2 : 1;
    const int perRow = (side + step - 1) / step;
    std::fprintf(out, "\t}\r\n\tface %d {\r\n", perRow * side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; x += step) {
            // Along the bottom edge to the right, back along the top edge.
            const int width = x + step <= side ? step : 1;
            int xs[2 * 3], ys[2 * 3], corners = 0;
            for (int i = 0; i <= width; ++i) xs[corners] = x + i, ys[corners++] = y;
            for (int i = width; i >= 0; --i) xs[corners] = x + i, ys[corners++] = y + 1;
            std::fprintf(out, "\t\t%d V(", corners);
            for (int c = 0; c < corners; ++c)
                std::fprintf(out, c ? " %d" : "%d", ys[c] * row + xs[c]);
            std::fprintf(out, ") M(0) UV(");
            for (int c = 0; c < corners; ++c)
                std::fprintf(out, c ? " %.5f %.5f" : "%.5f %.5f", float(xs[c]) / float(side),
                             float(ys[c]) / float(side));
            std::fprintf(out, ")\r\n");
        }
    std::fprintf(out, "\t}\r\n}\r\nEof\r\n");
    return std::fflush(out) == 0 && !std::ferror(out);
}
