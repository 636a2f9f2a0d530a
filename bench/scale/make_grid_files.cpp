// Writes the benchmark's test files: make_grid_files FOLDER SIDE [--document]
// gives FOLDER/grid_SIDE.lwo (LWO2) and, with --document, FOLDER/grid_SIDE.mqo.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "grid_scene.h"
#include "lightwave/lwo2_writer.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_grid_files FOLDER SIDE [--document]\n");
        return 2;
    }
    const std::string stem = std::string(argv[1]) + "/grid_" + argv[2];
    const int side = std::atoi(argv[2]);
    Scene scene;
    makeGrid(scene, side);
    if (!writeLwo2File((stem + ".lwo").c_str(), scene)) return 1;
    if (argc > 3 && std::strcmp(argv[3], "--document") == 0 && !writeGridDocument(stem + ".mqo", side)) return 1;
    return 0;
}
