// Surfaces and still-image clips of LWO3 files, which are nested forms ("FORM" size "SURF" or
// "CLIP") instead of LWO2's chunks with two-byte sub-chunk lengths. A surface describes its
// shading as a node graph; what the model keeps of it (base colour, smoothing angle, colour image
// with its UV map or projection) is taken from the material node that feeds the surface, either
// from that node's own attributes or from an image node connected to its colour input.
// Both are chunk readers of the shared object reading (see lwo2_reading.h): they get a top-level
// "FORM" chunk's content and return its length, or ChunkRanShort with the reason in the
// reading's damage record.
#pragma once

#include <cstdint>

#include "lightwave/encoding.h"

struct Lwo2Reading;

// First pass: a "SURF" form fills the material of its name; other forms are skipped.
long long readLwo3Surface(Lwo2Reading& reading, ByteReader& in, std::uint32_t length);
// Third pass: a "CLIP" form gives the materials that use its clip number their image file.
long long readLwo3Clip(Lwo2Reading& reading, ByteReader& in, std::uint32_t length);
