#include <unistd.h>

#include "plughost/progress_line.h"

bool stderrIsTerminal() { return isatty(STDERR_FILENO) == 1; }
