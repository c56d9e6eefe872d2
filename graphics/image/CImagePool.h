// CImagePool: decoded images by name in two caches, one for normal and one for big images, shrunk
// to the library's maximum size when they are loaded. Used by both render engines.
#pragma once

#include "containers/Compare.h"
#include "graphics/common/CachePool.h"
#include "graphics/common/ObjectPtr.h"
#include "graphics/image/CCacheImage.h"
#include "platform/framework/base/String.h"

namespace Tavrel {

class CImagePool {
public:
    typedef CachePool<String, CCacheImage, tagStringReverseCompare> ImageCache;

    static CImagePool* getInstance();
    // Does nothing when it was never created.
    static void deleteInstance();

    virtual ~CImagePool();

    // Reads the capacities and the big-image size from the render settings; both caches two-level.
    void initialize();
    void unInitialize();
    // Both caches, both levels.
    void clear();
    // The big cache, both levels.
    void clearBigImage();
    // Removes the name from both levels of both caches.
    void deleteImage(const String& name);
    // The cached image of name, decoded (package entry index, or the file) on a miss; NULL when it
    // cannot be decoded. The pool keeps the reference: the pointer is valid until the image is
    // evicted or cleared (an image that no cache keeps, with capacity 0, until the next such image).
    CCacheImage* getImage(const String& name, int index);

    // The size the engines' getImageInfo answers: of the pool's image of name (decoded on a miss),
    // or of package entry index; 0 x 0 when there is none. Either out pointer may be NULL.
    static void getImageSize(const String& name, unsigned int* w, unsigned int* h);
    static void getPackageImageSize(int index, unsigned int* w, unsigned int* h);

    // For tests and the engines.
    ImageCache& getNormalCache() { return m_cacheNormal; }
    ImageCache& getBigCache() { return m_cacheBig; }
    unsigned int getBigImageBytes() const { return m_uiBigImageBytes; }

    TAVREL_DECLARE_ALLOCATOR("CImagePool")

private:
    CImagePool();
    CImagePool(const CImagePool&);
    CImagePool& operator=(const CImagePool&);

    static CImagePool* s_pInstance;

    unsigned int m_uiBigImageBytes;
    ImageCache m_cacheNormal;
    ImageCache m_cacheBig;
    ObjectPtr<CCacheImage> m_pUncached;  // the last image that no cache took
};

} // namespace Tavrel
