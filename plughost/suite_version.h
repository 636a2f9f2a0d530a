// The suite's version, one number for the host program, the SDK library and the plug-ins'
// libraries: the CMake project version, handed to the compiler as SUITE_VERSION.
#pragma once

#ifndef SUITE_VERSION
#error "SUITE_VERSION is defined by the build (the project version)"
#endif
