#include <windows.h>

#include "plughost/progress_line.h"

// A console answers GetConsoleMode; a pipe or a file does not.
bool stderrIsTerminal() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}
