// The whole conversion run on arbitrary bytes, with its consistency checks: the input is read as a
// LightWave object or a Metasequoia document, built into a stand-in host scene, captured back and
// written. Shared by the fuzz targets and by the tests that replay their kept inputs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "model/scene.h"

// Reads `data` as a LightWave object (LWO3 too) when it starts with "FORM", otherwise as a
// Metasequoia document (behind the document header when it does not start with one, so that
// mutations reach the chunk readers). False when the reader refuses it.
bool readEitherFormat(const std::uint8_t* data, std::size_t size, Scene& scene);

// Reads `data`, builds it into a new host scene and captures that scene into `captured`. False
// when the input is refused by its reader (nothing to check then).
bool importAndCapture(const std::uint8_t* data, std::size_t size, Scene& captured);

// The object conversion: writes the captured scene as LWO2 into memory and reads it back.
// "" when the file reads back with the captured scene's layers and point counts and with the
// polygon count each layer's written polygons keep under the readers' clean-up; otherwise what
// differed.
std::string checkObjectConversion(const std::uint8_t* data, std::size_t size);

// The scene export into `folder` (which must exist and be empty; it is emptied again afterwards).
// "" when the export succeeded with one loaded object per captured object, each naming a file that
// exists and reads back, or failed leaving no file behind; otherwise what was wrong.
std::string checkSceneExport(const std::uint8_t* data, std::size_t size, const std::string& folder);
