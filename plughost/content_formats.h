// Which importer a file is for, told by its first bytes: the one table of the signatures the
// importers' formats start with.
#pragma once

#include <string>

// The importer extension ("LWO", "MQO") whose format the file at `path` starts with; "" when the
// start is none of them or the file cannot be read.
std::string importerExtensionByContent(const std::string& path);
// The name of that format, for messages ("a LightWave object").
std::string formatNameOf(const std::string& importerExtension);
// The format and version the file's first bytes state: "LWO2", "LWOB", "LWO3", "Metasequoia Ver
// 1.0" (from a document's second line), or "" when they are none of the importers' formats.
std::string formatVersionOf(const std::string& path);
