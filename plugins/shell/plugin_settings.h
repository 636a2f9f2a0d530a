// The importers' settings: switches a host keeps for a plug-in in its settings file,
// `<plug-in configuration folder>/<plug-in>.ini`, section [Import]. Without the file every switch
// is off and the plug-in reads exactly what it always read.
#pragma once

#include "sdk/interface.h"

// True when `key` of the plug-in's settings file says 1 (also "yes", "true" or "on"). A missing
// folder, file or key is off; a value that is none of those, nor 0, "no", "false" or "off", is
// off too and reported on the debugger channel.
bool importSwitchOn(Interface* host, const char* plugin, const char* key);
