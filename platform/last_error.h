// Why the last failed operation failed, as one line for the user, kept in the manner of the host
// platform's last-error value: the code that fails records the reason, and a caller that saw the
// failure (a 0 answer from a plug-in, for one) reads it. One record per thread.
#pragma once

// Records `text` as the reason of the latest failure (null clears it).
void setLastFailure(const char* text);
// The latest recorded reason; "" when none was recorded since the last clear.
const char* lastFailure();
void clearLastFailure();
