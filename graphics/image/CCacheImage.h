// CCacheImage: one decoded image held by the image pool's caches and the render engines.
#pragma once

#include "graphics/common/Dralk.h"
#include "platform/framework/resource/CacheObject.h"

namespace Tavrel {

class CCacheImage : public CacheObject {
public:
    // Takes over pixels (from Memory::malloc); traces event 10 with its address.
    CCacheImage(unsigned int width, unsigned int height, Dralk::EDIBFormat format, unsigned char* pixels);
    // Frees the pixels; traces event 11.
    virtual ~CCacheImage();

    unsigned int getWidth() const { return m_uiWidth; }
    unsigned int getHeight() const { return m_uiHeight; }
    Dralk::EDIBFormat getFormat() const { return m_eFormat; }
    unsigned char* getPixels() const { return m_pPixels; }

    TAVREL_DECLARE_ALLOCATOR("CCacheImage")

private:
    CCacheImage(const CCacheImage&);
    CCacheImage& operator=(const CCacheImage&);

    unsigned int m_uiWidth;
    unsigned int m_uiHeight;
    Dralk::EDIBFormat m_eFormat;
    unsigned char* m_pPixels;  // owned
};

} // namespace Tavrel
