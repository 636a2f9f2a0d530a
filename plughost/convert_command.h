// `plughost convert`: one file (INPUT OUTPUT) or a batch (INPUT... -o DIR --to FORMAT).
#pragma once

#include <string>
#include <vector>

#include "plughost/commands.h"

struct ConvertOptions {
    std::vector<std::string> files;
    std::vector<std::string> selection;  // node names; empty: the whole scene
    bool force = false;                  // replace read-only files
    // A batch: each input's output goes under `outputFolder` in the format `to`.
    std::string outputFolder;
    std::string to;
    bool recursive = false;
    int jobs = 0;  // conversions at a time; 0: one per processor
};

// Converts INPUT to OUTPUT: imports with the importer for INPUT, exports the host scene with the
// exporter of OUTPUT's extension. An output that is the input itself (the same file, whatever its
// name) or a read-only file (unless `force`) is refused; the files that existed and were replaced
// are named on `err`, and with --verbose every file written on `out`.
int convertOne(CommandContext& context, const ConvertOptions& options);
// The batch (plughost/batch_convert.cpp).
int convertBatch(CommandContext& context, const ConvertOptions& options);
