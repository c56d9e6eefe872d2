// Textures: CCacheTexture (one GL 2D texture with its size and pixel format), CTexturePool (image
// textures by name in a small and a big cache, render-target textures recycled by exact size and
// format, and the glyph atlases), CTextMap (the atlas of one cell size in one session) and
// CCacheCharacter (a glyph's cell). The pool's clear is also the out-of-memory measure of the GPU
// allocators. Render thread only.
#pragma once

#include <GLES2/gl2.h>

#include "containers/Array2.h"
#include "containers/Compare.h"
#include "containers/Map2.h"
#include "glrender/CCacheGPUObject.h"
#include "containers/List2.h"
#include "graphics/common/CachePool.h"
#include "graphics/common/ObjectPtr.h"
#include "platform/framework/base/String.h"
#include "platform/framework/geometry/CRectangle.h"

namespace Tavrel {

class CDIB;
class CCacheGlyph;
class CRenderImage;
class CTextMap;
class CCacheCharacter;

class CCacheTexture : public CCacheGPUObject {
public:
    // The codes are the contract.
    enum ETextureFormat : unsigned int {
        FORMAT_RGBA = 1,
        FORMAT_RGB = 2,
        FORMAT_RGB_565 = 4,
        FORMAT_RGBA_5551 = 8,
        FORMAT_ALPHA = 16,
        FORMAT_LUMINANCE = 32,
        FORMAT_LUMINANCE_ALPHA = 64,
        FORMAT_DEPTH = 128
    };

    CCacheTexture();
    // Deletes the GL texture in its own context.
    virtual ~CCacheTexture();

    // Nothing when the texture has a GL name already; data may be NULL (an empty texture).
    void createTexture(unsigned int width, unsigned int height, const unsigned char* data, ETextureFormat format);
    void fillTexture(const unsigned char* data);
    void fillSubTexture(int x, int y, int width, int height, const unsigned char* data);
    void setupTexFormat(ETextureFormat format);
    void applyTextureParameters();

    unsigned int getWidth() const { return m_uiWidth; }
    unsigned int getHeight() const { return m_uiHeight; }
    ETextureFormat getFormat() const { return m_eFormat; }
    GLuint getTextureID() const { return m_uiTexId; }
    unsigned int getByteSize() const { return m_uiByteSize; }
    bool isChanged() const { return m_bChanged; }
    void setChanged(bool changed) { m_bChanged = changed; }

    // Bytes per texel of a format code; 0 for an unknown code.
    static unsigned int bytesPerTexel(ETextureFormat format);

    TAVREL_DECLARE_ALLOCATOR("CCacheTexture")

private:
    unsigned int m_uiWidth;
    unsigned int m_uiHeight;
    ETextureFormat m_eFormat;
    GLenum m_eGLFormat;
    GLenum m_eGLType;
    GLuint m_uiTexId;
    unsigned int m_uiByteSize;
    bool m_bChanged;
};

class CTexturePool {
public:
    typedef CachePool<String, CCacheTexture, tagStringCompare> TextureCache;

    static CTexturePool* getInstance();
    static void deleteInstance();

    void initialize();
    void unInitialize() { clear(); }

    static String getTextureName(const String& name) { return name; }
    // The full address of the image's pixel stream, with the stream's size: a new buffer at a
    // reused address, or a stream that changed size, is another texture.
    static String getTextureName(const CRenderImage* image);

    // Image textures, cached; NULL without a current session or when the image cannot be loaded.
    CCacheTexture* getTexture(const String& name, int index);
    CCacheTexture* getTexture(CRenderImage* image);
    // A new texture from a bitmap's pixels (not cached).
    ObjectPtr<CCacheTexture> getTexture(CDIB* bitmap, CCacheTexture::ETextureFormat format);
    // A render-target texture: a free one of the current context with this size and format, else
    // a new empty one.
    ObjectPtr<CCacheTexture> getTexture(unsigned int width, unsigned int height, CCacheTexture::ETextureFormat format);
    void releaseTextureToPool(CCacheTexture* texture);
    // The glyph's cell in an atlas of the current session; NULL for size 0 or no glyph.
    CCacheCharacter* getTexture(const String& fontName, unsigned int fontSize, CCacheGlyph* glyph);

    void releaseTexture(const String& name);
    void releaseTexture(const CRenderImage* image);
    void releaseTextureByName(const String& key);
    void clearBigImgTexture();
    // Atlases, both caches and the free list.
    void clear();

    void onTextureCreate(const CCacheTexture* texture);
    void onTextureDelete(const CCacheTexture* texture);
    unsigned int getGPUMemorySize() const { return m_uiTextureBytes; }

    TextureCache& getSmallCache() { return m_smallCache; }
    TextureCache& getBigCache() { return m_bigCache; }
    unsigned int getFreeListCount() const { return m_freeList.getCount(); }
    unsigned int getAtlasCount() const { return m_atlases.getCount(); }

    // Lookups that found a texture, and all lookups, of the image road and the atlas road (for
    // the benchmark's hit rates).
    struct tagStats {
        unsigned long long imageHits = 0;
        unsigned long long imageLookups = 0;
        unsigned long long glyphHits = 0;
        unsigned long long glyphLookups = 0;
    };
    tagStats& getStats() { return m_stats; }

    virtual ~CTexturePool() { unInitialize(); }

    TAVREL_DECLARE_ALLOCATOR("CTexturePool")

private:
    CTexturePool() : m_uiBigThreshold(0), m_uiTextureBytes(0), m_uiFreeListLimit(0) {}
    CTexturePool(const CTexturePool&);
    CTexturePool& operator=(const CTexturePool&);

    CCacheTexture* getTexture(const String& name, int index, CRenderImage* image);

    static CTexturePool* s_pInstance;

    unsigned int m_uiBigThreshold;
    unsigned int m_uiTextureBytes;
    TextureCache m_smallCache;
    TextureCache m_bigCache;
    Map2<unsigned int, ObjectPtr<CTextMap>, tagNumCompare<unsigned int>> m_atlases;
    unsigned int m_uiFreeListLimit;
    List2<ObjectPtr<CCacheTexture>> m_freeList;
    ObjectPtr<CCacheTexture> m_lastUncached;
    tagStats m_stats;
};

class CCacheCharacter : public Object {
public:
    explicit CCacheCharacter(CTextMap* atlas);
    virtual ~CCacheCharacter();

    CCacheTexture* getTexture() const { return m_texture.getRaw(); }
    const CRectangleF& getTextureRect() const { return m_rcTexture; }

    TAVREL_DECLARE_ALLOCATOR("Object")

private:
    friend class CTextMap;

    ObjectPtr<CTextMap> m_atlas;
    ObjectPtr<CCacheTexture> m_texture;
    CRectangleF m_rcTexture;
};

class CTextMap : public Object {
public:
    // Ordered by character, bitmap width, rows, style, then font name.
    struct tagCacheCharacterKey {
        wchar_t character = 0;
        int width = 0;
        int rows = 0;
        unsigned int style = 0;
        String fontName;
        // The key type is its own comparator.
        bool isEqual(const tagCacheCharacterKey& a, const tagCacheCharacterKey& b) const { return compare(a, b) == 0; }
        bool isLess(const tagCacheCharacterKey& a, const tagCacheCharacterKey& b) const { return compare(a, b) < 0; }
        static int compare(const tagCacheCharacterKey& a, const tagCacheCharacterKey& b);
    };

    explicit CTextMap(unsigned int cellSize);
    virtual ~CTextMap();

    CCacheCharacter* getCharacter(const String& fontName, unsigned int size, CCacheGlyph* glyph);
    ObjectPtr<CCacheTexture> createTexture(unsigned int side);
    void fillTextureCell(CCacheTexture* texture, unsigned int cellSize, unsigned int cellIndex, CCacheGlyph* glyph,
                         CCacheCharacter* character);
    void clear();

    unsigned int getCellSize() const { return m_uiCellSize; }
    unsigned int getCellsPerTexture() const { return m_uiCellsPerTexture; }
    unsigned int getTextureCount() const { return m_uiTextureCount; }
    unsigned int getAtlasSide() const { return m_uiAtlasSide; }
    unsigned int getCharacterCount() const { return m_characters.getCount(); }
    unsigned int getMadeTextureCount() const { return m_textures.getCount(); }

    TAVREL_DECLARE_ALLOCATOR("CTextMap")

private:
    CTextMap(const CTextMap&);
    CTextMap& operator=(const CTextMap&);

    Array2<ObjectPtr<CCacheTexture>> m_textures;
    ObjectPtr<CCacheTexture> m_currentTexture;
    Map2<tagCacheCharacterKey, ObjectPtr<CCacheCharacter>, tagCacheCharacterKey> m_characters;
    List2<unsigned int> m_freeCells;
    unsigned int m_uiCellSize;
    unsigned int m_uiCellsPerTexture;
    unsigned int m_uiTextureCount;
    unsigned int m_uiAtlasSide;
};

} // namespace Tavrel
