#include <iostream>

#include "platform/platform.h"
#include "plughost/debug_output.h"

namespace {
void printDebugOutput(const char* text) { std::cerr << text; }
}  // namespace

bool startDebugOutput(int&) {
    setDebugOutput(printDebugOutput);
    return false;
}
