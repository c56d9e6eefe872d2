// Dralk: the library's settings and the lifetime of its singletons.
#include "graphics/common/Dralk.h"

#include "graphics/image/CImagePool.h"
#include "graphics/image/CImgBMP.h"
#include "graphics/image/CImgJPEG.h"
#include "graphics/image/CImgPNG.h"

#if __has_include("graphics/font/CFontPool.h")
#include "graphics/font/CFontPool.h"
// Set only when the font header exists, so the image half of the library builds without the font
// pool; each font call below sits behind it.
#define DRALK_HAS_FONT_POOL 1
#endif

namespace Tavrel {

Dralk::EDIBFormat Dralk::s_eDIBFormat = Dralk::DIB_FORMAT_RGBA;
bool Dralk::s_bPreAlphaMultiplication = true;
unsigned int Dralk::s_uiMaxImageWidth = 0;
unsigned int Dralk::s_uiMaxImageHeight = 0;

void Dralk::initialize(EDIBFormat format)
{
    // Stored first, so the pools already find the new format while they initialise.
    s_eDIBFormat = format;
    CImagePool::getInstance()->initialize();
#ifdef DRALK_HAS_FONT_POOL
    CFontPool::getInstance()->initialize();
#endif
}

void Dralk::unInitialize()
{
    CImagePool::getInstance()->unInitialize();
#ifdef DRALK_HAS_FONT_POOL
    CFontPool::getInstance()->unInitialize();
#endif
}

void Dralk::releaseCacheData()
{
    CImagePool::getInstance()->clear();
#ifdef DRALK_HAS_FONT_POOL
    // getInstance creates the font pool when there is none, so a call after deleteInstance brings
    // an empty one back.
    CFontPool::getInstance()->clear();
#endif
}

void Dralk::deleteInstance()
{
    CImagePool::deleteInstance();
    CImgPNG::deleteInstance();
    CImgBMP::deleteInstance();
    CImgJPEG::deleteInstance();
#ifdef DRALK_HAS_FONT_POOL
    // The pool's destructor runs its unInitialize, so faces borrowed from it must not be used
    // afterwards unless a reference is held.
    CFontPool::deleteInstance();
#endif
}

} // namespace Tavrel
