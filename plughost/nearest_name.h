// The known name a mistyped one most likely meant, for "did you mean" hints.
#pragma once

#include <string>
#include <vector>

// The name of `known` closest to `typed` by edits (a character inserted, left out, changed, or two
// neighbours swapped), when it is close enough to be a slip: at most 2 edits, or a third of the
// typed length for long names. "" when none is.
std::string nearestName(const std::string& typed, const std::vector<std::string>& known);
