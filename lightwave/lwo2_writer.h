// Writes a scene as one LightWave object file (LWO2): every object a layer, every material a
// surface, every texture a still-image clip.
#pragma once

#include "lightwave/encoding.h"
#include "model/scene.h"

// Writes `scene` to `path`; the scene is not changed (the writer converts a private copy).
// False, with no file created, when the scene holds a value the format cannot represent (a point
// or polygon index of 2^24 or more, more than 65536 surfaces or layers, a reference to a missing
// point, map entry, material or texture); false also when the file cannot be created or a write
// to it fails. The file is written under a temporary name beside `path`, chunk by chunk as they are
// encoded (the object is never held in memory whole), and renamed over `path` only once complete,
// so a failure leaves a file already at `path` as it was. Every failure records its reason as the
// platform's last failure.
bool writeLwo2File(const char* path, const Scene& scene);

// The same for a scene the caller gives up: it is converted in place (and left converted), which
// spares the copy when the caller made a working scene for this call anyway.
bool writeLwo2FileConsuming(const char* path, Scene& working);

// Converts `working` in place to LightWave's conventions and streams it into `out` as an LWO2
// file, chunk by chunk as they are encoded. The one encoder behind both functions above and the
// scene writer's object files. False (reason recorded) when the scene holds a value the format
// cannot represent or a write to `out` failed; `out` may then hold part of a file.
bool encodeLwo2Consuming(Scene& working, ByteSink& out);
