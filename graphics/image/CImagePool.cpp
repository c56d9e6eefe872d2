// CImagePool: look-up in the normal and the big cache, decoding on a miss, conversion of gray-and-
// alpha images to four bytes, shrinking to the maximum size, and the cache choice by size.
#include "graphics/image/CImagePool.h"

#include <algorithm>

#include "graphics/bitmap/CDIB.h"
#include "graphics/image/CImageParser.h"
#include "graphics/image/image_internal.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/config/CConfigParser.h"
#include "platform/framework/resource/CImagePackager.h"

namespace Tavrel {

// Finds an image by name in two caches and, on a miss, decodes it, brings it to four bytes per
// pixel, shrinks it to the configured limit and stores it by its byte size. getImage does this
// work and getImageSize goes through it, while getPackageImageSize only reads the package entry.
// initialize takes the capacities and the size boundary from the render settings and belongs
// before the first load: until then the boundary is 0, so a decoded image is offered to the big
// cache.
CImagePool* CImagePool::s_pInstance = NULL;

CImagePool* CImagePool::getInstance()
{
    if (s_pInstance == NULL) {
        s_pInstance = new CImagePool;
    }
    return s_pInstance;
}

void CImagePool::deleteInstance()
{
    // The destructor clears both caches; the pointer is reset so that a later getInstance builds a
    // new pool.
    delete s_pInstance;
    s_pInstance = NULL;
}

CImagePool::CImagePool() : m_uiBigImageBytes(0)
{
    m_cacheNormal.setTwoLevel(true);
    m_cacheBig.setTwoLevel(true);
}

CImagePool::~CImagePool() { clear(); }

void CImagePool::initialize()
{
    const RenderInfo& info = CConfigParser::getInstance()->getRenderInfo();
    m_cacheNormal.setCapacity(info.imageCacheCapacity);
    m_cacheNormal.setTwoLevel(true);
    m_cacheBig.setCapacity(info.bigImageCacheCapacity);
    m_cacheBig.setTwoLevel(true);
    // Widened before multiplying, then capped to 32 bits. A setting of 1024 x 1024 gives 4194304
    // bytes, and an image of exactly that size already counts as big, because getImage compares
    // with less-than.
    unsigned long long bytes = static_cast<unsigned long long>(info.bigImageWidth) * info.bigImageHeight * 4;
    m_uiBigImageBytes = static_cast<unsigned int>(std::min<unsigned long long>(bytes, 0xFFFFFFFFull));
}

void CImagePool::unInitialize() { clear(); }

void CImagePool::clear()
{
    m_cacheNormal.getLevelTwo().clear();
    m_cacheNormal.getLevelOne().clear();
    m_cacheBig.getLevelTwo().clear();
    m_cacheBig.getLevelOne().clear();
    m_pUncached.free();
}

void CImagePool::clearBigImage()
{
    m_cacheBig.getLevelTwo().clear();
    m_cacheBig.getLevelOne().clear();
}

void CImagePool::deleteImage(const String& name)
{
    m_cacheNormal.getLevelOne().deleteItem(name);
    m_cacheNormal.getLevelTwo().deleteItem(name);
    m_cacheBig.getLevelOne().deleteItem(name);
    m_cacheBig.getLevelTwo().deleteItem(name);
}

CCacheImage* CImagePool::getImage(const String& name, int index)
{
    {
        // The name alone is the key; index is used only when both caches miss.
        ObjectPtr<CCacheImage> hit = m_cacheNormal.getCacheObject(name);
        if (hit.getRaw() == NULL) {
            hit = m_cacheBig.getCacheObject(name);
        }
        if (hit.getRaw() != NULL) {
            return hit.getRaw();
        }
    }
    CImageParser::tagImageInfo image = CImageParser::decode(name, index);
    if (image.data == NULL) {
        if (!name.isEmpty()) {
            CLog::warning2(L"RenderEngine", L"No image or fail to load it: %s", name.getBuffer());
        }
        return NULL;
    }
    if (image.format == Dralk::DIB_FORMAT_GRAY_ALPHA) {
        // Every consumer reads four-byte pixels.
        unsigned char* expanded = ImageInternal::expandGrayAlpha(image.data, image.width, image.height);
        // Released before the NULL check, so the gray block is freed whether or not the expansion
        // worked.
        Memory::free(image.data);
        if (expanded == NULL) {
            return NULL;
        }
        image.data = expanded;
        image.format = ImageInternal::outputFormat();
    }
    unsigned int maxW = Dralk::s_uiMaxImageWidth;
    unsigned int maxH = Dralk::s_uiMaxImageHeight;
    if (maxW > 0 && maxH > 0 && (image.width > maxW || image.height > maxH)) {
        // The shrunk bitmap must also fit a CDIB.
        maxW = std::min(maxW, CDIB::MAX_SIDE);
        maxH = std::min(maxH, CDIB::MAX_SIDE);
        float rw = static_cast<float>(image.width) / static_cast<float>(maxW);
        float rh = static_cast<float>(image.height) / static_cast<float>(maxH);
        unsigned int newW, newH;
        // The side that exceeds its limit by the larger factor decides, which keeps the
        // proportions. With limits of 2000 x 2000, a 4000 x 1000 image has rw 2 and rh 0.5 and
        // becomes 2000 x 500.
        if (rw > rh) {
            newW = maxW;
            newH = static_cast<unsigned int>(static_cast<float>(image.height) / rw);
        } else {
            newW = static_cast<unsigned int>(static_cast<float>(image.width) / rh);
            newH = maxH;
        }
        // Truncation can reach 0: 10000 x 1 under limits of 1000 gives a height of 0.1, which is
        // raised to 1 here.
        newW = std::max(newW, 1u);
        newH = std::max(newH, 1u);
        CDIB dib;
        dib.createDIB(newW, newH, 0u);
        if (dib.isEmpty()) {
            Memory::free(image.data);
            return NULL;
        }
        // The scaled pixels are written, not blended: blending straight colour over the cleared
        // bitmap would darken every translucent pixel. The premultiplied formula over zero is a copy.
        bool premul = Dralk::s_bPreAlphaMultiplication;
        // The flag is shared library state, so nothing between here and its restoring may return
        // early.
        Dralk::s_bPreAlphaMultiplication = true;
        dib.merge32DIB(0, 0, static_cast<int>(newW), static_cast<int>(newH), image.data, static_cast<int>(image.width),
                       static_cast<int>(image.height), 255, CDIB::STRETCH_FILL);
        Dralk::s_bPreAlphaMultiplication = premul;
        Memory::free(image.data);
        image.data = dib.detachDIB();
        image.width = newW;
        image.height = newH;
    }
    CCacheImage* created = new CCacheImage(image.width, image.height, image.format, image.data);
    if (created == NULL) {
        Memory::free(image.data);
        return NULL;
    }
    // Holds a reference while the caches are tried, so created stays alive even if neither keeps
    // it.
    ObjectPtr<CCacheImage> holder(created);
    created->setCacheName(name);
    unsigned long long bytes = static_cast<unsigned long long>(image.width) * image.height * 4;
    if (bytes < m_uiBigImageBytes) {
        m_cacheNormal.addCacheObject(name, created);
    } else {
        m_cacheBig.addCacheObject(name, created);
    }
    // A count of 1 means that holder has the only reference; a cache that stored the image would
    // have added its own.
    if (created->getRefCount() == 1) {
        // No cache took it (capacity 0): the pool keeps it until the next such image.
        m_pUncached = created;
    }
    return created;
}

namespace {

void setSize(unsigned int* w, unsigned int* h, unsigned int width, unsigned int height)
{
    if (w != NULL) {
        *w = width;
    }
    if (h != NULL) {
        *h = height;
    }
}

} // namespace

void CImagePool::getImageSize(const String& name, unsigned int* w, unsigned int* h)
{
    // Zeroed first, so the early returns below already answer 0 x 0.
    setSize(w, h, 0, 0);
    if (name.isEmpty()) {
        return;
    }
    CImagePool* pool = getInstance();
    if (pool == NULL) {
        return;
    }
    // The reference keeps the image alive while its size is read.
    ObjectPtr<CCacheImage> image(pool->getImage(name, -1));
    if (image.getRaw() != NULL) {
        setSize(w, h, image->getWidth(), image->getHeight());
    }
}

void CImagePool::getPackageImageSize(int index, unsigned int* w, unsigned int* h)
{
    setSize(w, h, 0, 0);
    // The size comes from the entry itself, without decoding, so the shrinking done by getImage
    // does not show in it.
    const CImagePackager::tagPackImage* entry = CImagePackager::getImage(index);
    if (entry != NULL) {
        setSize(w, h, entry->width, entry->height);
    }
}

} // namespace Tavrel
