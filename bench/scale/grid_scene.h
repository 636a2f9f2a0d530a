// The large test model of the benchmarks: a grid of side x side quads on one flat textured surface,
// with a texture coordinate on every point.
#pragma once

#include <string>

#include "model/scene.h"

void makeGrid(Scene& scene, int side);

// The same grid as a Metasequoia document (CR LF line ends, texture coordinates per face corner):
// "Format Text Ver 1.0" with one quad a cell, or with `ngons` "Format Text Ver 1.1" with one
// hexagon over each two cells of a row (the last cell of an odd row stays a quad).
bool writeGridDocument(const std::string& path, int side, bool ngons = false);
