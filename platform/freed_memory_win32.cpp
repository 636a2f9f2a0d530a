#include "platform/freed_memory.h"

#include <malloc.h>

void returnFreedMemory() { _heapmin(); }
