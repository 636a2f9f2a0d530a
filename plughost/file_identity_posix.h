// The identity of a file from the status the system gave for it, so that a caller that needs the
// status anyway asks for it once.
#pragma once

#include <sys/stat.h>

#include "plughost/file_identity.h"

FileIdentity identityOfStatus(const struct stat& status);
