// The real files of the shared corpus that the end-to-end tests run through the host.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "lightwave/object_reader.h"

struct CorpusFile {
    std::filesystem::path path;
    std::string
        testName;  // the file's name without extension, unique, letters, digits and '_' only
};

// The reading plughost's shipped settings ask for (LWO3 on): references are read the same way.
const LightWaveReadOptions HostReadOptions{true};

// GoogleTest shows a test's parameter as this: the file's path in the corpus.
void PrintTo(const CorpusFile& file, std::ostream* os);

// LightWave object files: every file of lwo2/, lwo3/ and lwob/ that is not an image, and every
// .lwo under lws/.
std::vector<CorpusFile> lightWaveObjectFiles();
// The LWO3 objects of lwo3/.
std::vector<CorpusFile> lwo3ObjectFiles();
// Every .mqo of mqo/.
std::vector<CorpusFile> metasequoiaFiles();

// The file's path as the host is to be given it: files without the extension their importer
// is found by are copied into `folder` under `stem + extension`.
std::filesystem::path withExtension(const std::filesystem::path& file, const std::string& extension,
                                    const std::filesystem::path& folder);
