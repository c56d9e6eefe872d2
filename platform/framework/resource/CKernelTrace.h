// CKernelTrace: creation and destruction events of images, glyph bitmaps, textures and programs.
// A no-op unless a test switches recording on.
#pragma once

#include <cstdint>
#include <vector>

namespace Tavrel {

class CKernelTrace {
public:
    // Tags: 0/1 texture created/deleted (GL name), 4/5 program initialised/destroyed (GL name),
    // 10/11 image created/destroyed (address), 12/13 glyph bitmap loaded/freed (address).
    static void emitEvent(unsigned int tag, uintptr_t value);

    struct tagEvent {
        unsigned int tag;
        uintptr_t value;
    };
    // --- test seams: while recording, every event is kept in order. Thread-safe. ---
    static void startRecording();
    static std::vector<tagEvent> stopRecording();
    static std::vector<tagEvent> getRecorded();
};

} // namespace Tavrel
