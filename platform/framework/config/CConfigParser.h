// CConfigParser: the framework's system, touch, render and input settings. Read at each use by
// the window library, the imaging library, the renderers and the simulation channel; tests and
// the host write the records directly or load them from an INI file.
//
// The records' defaults are the member initialisers below (the one place they are set). The
// host's INI file sets any of them; an absent section or key keeps its default:
//   [SYSTEM]  bidi_enabled, input_logging, screen_touch_thread_attribute,
//             simulation_input_thread_attribute, simulation_service_thread_attribute
//   [TOUCH]   move_threshold, repeat_first_delay, repeat_delay, speed_window, max_speed
//   [RENDER]  glyph_cache_capacity, image_cache_capacity, mesh_cache_capacity, big_image_width,
//             big_image_height, big_image_cache_capacity, font_width_scale, font_height_scale,
//             glyph_atlas_size, no_auto_hint, per_pixel_lighting
//   [INPUT]   simulation_service_enabled, simulation_service_port, simulator_link_port
// Booleans are "true"/"false" (also yes/no, on/off, 1/0); numbers decimal or 0x hexadecimal.
// The records are not locked: set them before the threads that read them start.
#pragma once

#include "platform/framework/base/String.h"

namespace Tavrel {

class CINIParser;

struct SysInfo {
    bool bidiEnabled = true;                   // texts are reordered and shaped
    bool inputLogging = false;                 // log every motion event, cursor event, hard key
    int screenTouchThreadAttribute = 0;        // the "ScreenTouch" thread's attribute
    int simulationInputThreadAttribute = 0;    // the "SimulationInput" thread's attribute
    int simulationServiceThreadAttribute = 0;  // the simulation channel's socket package
};

struct TouchInfo {
    unsigned int moveThreshold = 10;      // pixels
    unsigned int repeatFirstDelay = 500;  // ms
    unsigned int repeatDelay = 100;       // ms
    unsigned int speedWindow = 100;       // ms
    unsigned int maxSpeed = 5000;         // pixels per second
};

struct RenderInfo {
    unsigned int glyphCacheCapacity = 10;
    unsigned int imageCacheCapacity = 10;
    unsigned int meshCacheCapacity = 10;
    unsigned int bigImageWidth = 800;      // an image of width x height x 4 bytes or more is big
    unsigned int bigImageHeight = 480;
    unsigned int bigImageCacheCapacity = 10;
    unsigned int fontWidthScale = 100;     // percent; 0 and 100 are unscaled
    unsigned int fontHeightScale = 100;
    unsigned int glyphAtlasSize = 1024;    // side of the glyph atlas textures
    bool noAutoHint = false;
    bool perPixelLighting = false;
};

struct InputInfo {
    bool simulationServiceEnabled = false;  // the simulation channel is opened only when true
    unsigned int simulationServicePort = 6667;
    unsigned int simulatorLinkPort = 6666;  // the simulator tool's port on 127.0.0.1
};

class CConfigParser {
public:
    // The one instance; never NULL.
    static CConfigParser* getInstance();

    SysInfo& getSysInfo() { return m_sysInfo; }
    TouchInfo& getTouchInfo() { return m_touchInfo; }
    RenderInfo& getRenderInfo() { return m_renderInfo; }
    InputInfo& getInputInfo() { return m_inputInfo; }

    // Sets the records from an INI file of the layout above. False, with the records as they
    // were, when the file does not parse. A value that does not read as its field's type keeps
    // the field as it was, and an unknown key in those sections is ignored, each with a warning.
    bool loadFromFile(const String& path);
    bool loadFromText(const String& text);
    // Every record back to its defaults.
    void resetDefaults();

private:
    CConfigParser();
    CConfigParser(const CConfigParser&);
    CConfigParser& operator=(const CConfigParser&);

    bool load(const CINIParser& ini, const wchar_t* source);

    SysInfo m_sysInfo;
    TouchInfo m_touchInfo;
    RenderInfo m_renderInfo;
    InputInfo m_inputInfo;
};

} // namespace Tavrel
