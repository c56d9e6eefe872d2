// CSimulatorService: the framework's simulator service. A host may give it a screen source, a
// function that captures the current screen; the GL engine's frame end then takes the simulator
// snapshot from it instead of reading the frame back. No source by default.
#pragma once

#include <functional>

namespace Tavrel {

class CSimulatorService {
public:
    // Fills width x height x 4 bytes of RGBA, top row first.
    typedef std::function<void(unsigned char* pixels, unsigned int width, unsigned int height)> ScreenSource;

    static CSimulatorService* getInstance();
    static void deleteInstance();

    bool hasScreenSource() const { return static_cast<bool>(m_source); }
    // An empty function removes the source.
    void setScreenSource(const ScreenSource& source) { m_source = source; }
    // Nothing without a source or a buffer.
    void captureScreen(unsigned char* pixels, unsigned int width, unsigned int height) const;

private:
    CSimulatorService() {}
    CSimulatorService(const CSimulatorService&);
    CSimulatorService& operator=(const CSimulatorService&);

    static CSimulatorService* s_pInstance;

    ScreenSource m_source;
};

} // namespace Tavrel
