// The benchmark grid as an LWO3 object: the same geometry chunks, with the surface and the clip
// as LWO3 writes them (nested forms, the surface's colour image on an image node).
#pragma once

#include <string>

// Writes `lwo3Path` from the LWO2 file at `lwo2Path`; false when either file fails.
bool writeLwo3Copy(const std::string& lwo2Path, const std::string& lwo3Path);
