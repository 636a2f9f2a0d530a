#include "platform/last_error.h"

#include <string>

namespace {
thread_local std::string lastFailureText;
}  // namespace

void setLastFailure(const char* text) { lastFailureText = text ? text : ""; }

const char* lastFailure() { return lastFailureText.c_str(); }

void clearLastFailure() { lastFailureText.clear(); }
