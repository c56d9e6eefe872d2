// The native-activity glue's routines that the window library exports unmangled: the command
// poll source's process routine and the release of the saved state.
#pragma once

#include "platform/ndk/android_native_app_glue.h"

extern "C" {

// Reads one command from the record's pipe and processes it (runs on the input thread).
void process_cmd(struct android_app* app, struct android_poll_source* source);
// Frees the record's saved state under its mutex.
void free_saved_state(struct android_app* app);

} // extern "C"
