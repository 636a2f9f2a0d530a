// --verbose: the plug-ins' debugger lines on stderr.
#pragma once

// Starts showing the debugger lines of the work this process does. True when the work has been
// done elsewhere already and `exitStatus` holds its result; false when this process goes on to
// do it.
//
// POSIX systems: the platform layer's debugger channel is routed to stderr; always false.
// Windows: the plug-ins call the system's OutputDebugStringA, which reaches only a debugger. Unless
// one is attached already, this process starts itself again, with the same command line, as a
// child it debugs: each debugger string the child sends is written to stderr, every other event
// is passed on, and the child's exit status is returned (true). A debugger already attached (this
// process being such a child, or a developer's debugger) gets the lines itself: false.
bool startDebugOutput(int& exitStatus);
