// Giving memory back to the system once a large piece of work has freed it.
#pragma once

// Returns to the system the free memory the C runtime's heap still holds. The heap keeps freed
// blocks of up to a few tens of megabytes for reuse; after a phase that freed many of them, this
// keeps them from adding to the process's size while the next phase makes new large arrays.
// Does nothing where the runtime offers no such request.
void returnFreedMemory();
