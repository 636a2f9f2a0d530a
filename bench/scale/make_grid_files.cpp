// Writes the benchmark's test files: make_grid_files FOLDER SIDE [--document] [--ngons] [--lwo3]
// gives FOLDER/grid_SIDE.lwo (LWO2), with --document FOLDER/grid_SIDE.mqo, with --ngons
// FOLDER/grid_SIDE_ver11.mqo (the grid as a Ver 1.1 document of hexagons), and with --lwo3
// FOLDER/grid_SIDE_lwo3.lwo (the same object as LWO3).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "grid_scene.h"
#include "lightwave/lwo2_writer.h"
#include "lwo3_copy.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: make_grid_files FOLDER SIDE [--document] [--ngons] [--lwo3]\n");
        return 2;
    }
    const std::string stem = std::string(argv[1]) + "/grid_" + argv[2];
    const int side = std::atoi(argv[2]);
    Scene scene;
    makeGrid(scene, side);
    if (!writeLwo2File((stem + ".lwo").c_str(), scene)) return 1;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--document") == 0 && !writeGridDocument(stem + ".mqo", side))
            return 1;
        if (std::strcmp(argv[i], "--ngons") == 0 &&
            !writeGridDocument(stem + "_ver11.mqo", side, true))
            return 1;
        if (std::strcmp(argv[i], "--lwo3") == 0 &&
            !writeLwo3Copy(stem + ".lwo", stem + "_lwo3.lwo"))
            return 1;
    }
    return 0;
}
