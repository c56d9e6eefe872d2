// The work counters of the software engine, read by tests and benchmarks through the plug-in's
// exported getQuilletCounters (found with dlsym; the plug-in is never linked).
#pragma once

extern "C" {

// Totals since the plug-in was loaded; a caller compares two readings.
struct tagQuilletCounters {
    unsigned long long textLayouts;         // CTextLayout::process runs (drawing and buildTextLayoutInfo)
    unsigned long long groupBitmapBuilds;   // cached group bitmaps drawn from their children
    unsigned long long imageBitmapBuilds;   // fitted or filled image bitmaps merged from their picture
    unsigned long long canvasBitmapBuilds;  // canvas bitmaps painted from their elements
    unsigned long long framesWritten;       // image files encoded at endDraw (whatever the encoder said)
};

typedef void (*TavrelQuilletCountersEntry)(tagQuilletCounters* counters);

// Copies the totals into counters (nothing for NULL).
void getQuilletCounters(tagQuilletCounters* counters);
}
