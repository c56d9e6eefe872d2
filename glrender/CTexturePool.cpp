// CCacheTexture, CTexturePool, CTextMap and CCacheCharacter.
#include "glrender/CTexturePool.h"

#include <cstdint>
#include <vector>

#include "glrender/GLCalls.h"
#include "glrender/PyrostGlobals.h"
#include "graphics/bitmap/CDIB.h"
#include "graphics/common/Dralk.h"
#include "graphics/font/CCacheGlyph.h"
#include "graphics/image/CCacheImage.h"
#include "graphics/image/CImagePool.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/config/CConfigParser.h"
#include "platform/framework/render/CRenderImage.h"
#include "platform/framework/resource/CKernelTrace.h"

namespace Tavrel {

namespace {
const wchar_t* const TAG = L"RenderEngine";
// Caps the uploads tried after a purge, so an allocation that keeps failing ends with an error in
// the log instead of an endless loop.
const unsigned int kOutOfMemoryRetries = 5;

// Ties a format code of CCacheTexture to the format and type GL wants for an upload, with the
// bytes per texel behind the pool's memory count.
struct tagFormat {
    CCacheTexture::ETextureFormat code;
    GLenum format;
    GLenum type;
    unsigned int bytes;
};
// One GL enum serves as both internal format and pixel format, because OpenGL ES 2.0 wants the two
// equal in glTexImage2D. The packed 565 and 5551 layouts put a whole texel in one short, hence 2
// bytes despite three or four channels.
const tagFormat kFormats[] = {
    {CCacheTexture::FORMAT_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 4},
    {CCacheTexture::FORMAT_RGB, GL_RGB, GL_UNSIGNED_BYTE, 3},
    {CCacheTexture::FORMAT_RGB_565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 2},
    {CCacheTexture::FORMAT_RGBA_5551, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 2},
    {CCacheTexture::FORMAT_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 1},
    {CCacheTexture::FORMAT_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE, 1},
    {CCacheTexture::FORMAT_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 2},
    {CCacheTexture::FORMAT_DEPTH, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, 2},
};

// The result points into the static table, so it stays valid and is not to be freed. An unknown
// code gives NULL, and the callers choose their own fallback: 0 bytes in bytesPerTexel(), RGBA
// bytes in setupTexFormat().
const tagFormat* findFormat(CCacheTexture::ETextureFormat code)
{
    for (const tagFormat& format : kFormats) {
        if (format.code == code) {
            return &format;
        }
    }
    return NULL;
}

// Four-byte RGBA pixels of a decoded image of any layout of the library (gray and alpha expanded).
const unsigned char* rgbaPixels(const CCacheImage* image, std::vector<unsigned char>& scratch)
{
    const unsigned char* pixels = image->getPixels();
    // The width is widened to size_t before the multiplication, so the product is formed in
    // size_t.
    size_t count = static_cast<size_t>(image->getWidth()) * image->getHeight();
    switch (image->getFormat()) {
    case Dralk::DIB_FORMAT_RGBA:
        // No copy here: the pointer belongs to the image. The converted layouts below point into
        // scratch instead, so the caller keeps both image and scratch alive until the upload is
        // done.
        return pixels;
    case Dralk::DIB_FORMAT_BGRA:
        scratch.resize(count * 4);
        // Swaps the first and third byte and leaves green and alpha alone: 10, 20, 30, 255 becomes
        // 30, 20, 10, 255.
        for (size_t i = 0; i < count; ++i) {
            scratch[i * 4] = pixels[i * 4 + 2];
            scratch[i * 4 + 1] = pixels[i * 4 + 1];
            scratch[i * 4 + 2] = pixels[i * 4];
            scratch[i * 4 + 3] = pixels[i * 4 + 3];
        }
        return &scratch[0];
    case Dralk::DIB_FORMAT_GRAY_ALPHA:
        scratch.resize(count * 4);
        // Two source bytes become four by repeating the gray value: 80, 200 becomes 80, 80, 80,
        // 200.
        for (size_t i = 0; i < count; ++i) {
            scratch[i * 4] = pixels[i * 2];
            scratch[i * 4 + 1] = pixels[i * 2];
            scratch[i * 4 + 2] = pixels[i * 2];
            scratch[i * 4 + 3] = pixels[i * 2 + 1];
        }
        return &scratch[0];
    }
    // A layout without a case above has no conversion; the caller tests for NULL before it
    // uploads.
    return NULL;
}

} // namespace

// --- CCacheTexture ---

CCacheTexture::CCacheTexture()
    : m_uiWidth(0), m_uiHeight(0), m_eFormat(FORMAT_RGBA), m_eGLFormat(GL_RGBA), m_eGLType(GL_UNSIGNED_BYTE),
      m_uiTexId(0), m_uiByteSize(0), m_bChanged(false)
{
}

// A texture that never got a GL name was never counted, so there is nothing to undo. Otherwise the
// pool subtracts the bytes first, while the size is still readable. The GL name is deleted only if
// changeRenderContext() succeeds, as a name means something only in its own context, and the
// context is reset afterwards.
CCacheTexture::~CCacheTexture()
{
    if (m_uiTexId == 0) {
        return;
    }
    CTexturePool::getInstance()->onTextureDelete(this);
    CKernelTrace::emitEvent(1, m_uiTexId);
    if (changeRenderContext()) {
        gl::DeleteTextures(1, &m_uiTexId);
        resetRenderContext();
    }
    m_uiTexId = 0;
}

// An unknown format gives 0, which makes the byte size computed in createTexture() 0 as well.
unsigned int CCacheTexture::bytesPerTexel(ETextureFormat format)
{
    const tagFormat* found = findFormat(format);
    return found != NULL ? found->bytes : 0;
}

// Sets the GL pair that createTexture() and fillSubTexture() both use, so later partial uploads
// match the storage. An unknown code is uploaded as RGBA bytes, while m_eFormat keeps the code as
// given.
void CCacheTexture::setupTexFormat(ETextureFormat format)
{
    m_eFormat = format;
    const tagFormat* found = findFormat(format);
    m_eGLFormat = found != NULL ? found->format : GL_RGBA;
    m_eGLType = found != NULL ? found->type : GL_UNSIGNED_BYTE;
    if (format == FORMAT_ALPHA) {
        // GL assumes rows aligned to 4 bytes by default: an alpha row 5 texels wide would be read
        // as 8 bytes and slant the picture. The setting belongs to the context, not to the
        // texture, so it also holds for the glyph uploads that follow through fillSubTexture().
        gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    }
}

void CCacheTexture::applyTextureParameters()
{
    GLint filter = m_eFormat == FORMAT_DEPTH ? GL_NEAREST : GL_LINEAR;
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

// Works once per object: with a GL name present, a further call changes nothing, not even the
// size. NULL data reserves storage with undefined content, as the atlases and reusable textures
// do. Running out of memory purges the whole pool, so a caller in the middle of work on pooled
// objects must hold its own references to them.
void CCacheTexture::createTexture(unsigned int width, unsigned int height, const unsigned char* data,
                                  ETextureFormat format)
{
    if (m_uiTexId != 0) {
        return;
    }
    m_uiWidth = width;
    m_uiHeight = height;
    setupTexFormat(format);
    m_uiByteSize = width * height * bytesPerTexel(format);
    gl::GenTextures(1, &m_uiTexId);
    CKernelTrace::emitEvent(0, m_uiTexId);
    gl::BindTexture(GL_TEXTURE_2D, m_uiTexId);
    gl::TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(m_eGLFormat), static_cast<GLsizei>(width),
                   static_cast<GLsizei>(height), 0, m_eGLFormat, m_eGLType, data);
    GLenum error = gl::GetError();
    if (error == GL_OUT_OF_MEMORY) {
        CLog::warning2(TAG, L"GLERROR Out of Memory, trying to free cached texture data");
        CTexturePool::getInstance()->clear();
        // The purge may have deleted textures and switched contexts on the way, so the binding is
        // set again before the upload is repeated.
        gl::BindTexture(GL_TEXTURE_2D, m_uiTexId);
        // Ends at the first success or after five attempts. Any error repeats the upload, but only
        // out of memory is logged here.
        for (unsigned int i = 0; i < kOutOfMemoryRetries && error != GL_NO_ERROR; ++i) {
            gl::TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(m_eGLFormat), static_cast<GLsizei>(width),
                           static_cast<GLsizei>(height), 0, m_eGLFormat, m_eGLType, data);
            error = gl::GetError();
            if (error == GL_OUT_OF_MEMORY) {
                CLog::error2(TAG, L"CCacheTexture::createTexture: GLERROR Out of Memory CCacheTexture generate");
            }
        }
    } else if (error != GL_NO_ERROR) {
        CLog::error2(TAG, L"CCacheTexture::createTexture: GLERROR other error CCacheTexture generate");
    }
    // A texture GL could not store holds no memory, so it adds nothing to the pool's count.
    if (error != GL_NO_ERROR) {
        m_uiByteSize = 0;
    }
    applyTextureParameters();
    // Comes last because the pool adds getByteSize() as it stands now. The destructor subtracts
    // the same figure, so a later change to m_uiByteSize would put the count out of step.
    CTexturePool::getInstance()->onTextureCreate(this);
}

// Replaces the whole content; data must cover width times height texels in the format given to
// createTexture().
void CCacheTexture::fillTexture(const unsigned char* data)
{
    fillSubTexture(0, 0, static_cast<int>(m_uiWidth), static_cast<int>(m_uiHeight), data);
}

// Needs createTexture() first; without a GL name it only logs. NULL data or an empty rectangle is
// ignored. The rectangle is not compared with the texture's size, so the caller keeps it inside.
// Leaves this texture bound.
void CCacheTexture::fillSubTexture(int x, int y, int width, int height, const unsigned char* data)
{
    if (m_uiTexId == 0) {
        CLog::debug2(TAG, L"CCacheTexture::fill: m_uiTexId = 0");
        return;
    }
    if (data == NULL || width <= 0 || height <= 0) {
        return;
    }
    gl::BindTexture(GL_TEXTURE_2D, m_uiTexId);
    gl::TexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, m_eGLFormat, m_eGLType, data);
}

// --- CTexturePool ---

CTexturePool* CTexturePool::s_pInstance = NULL;

// Made on first use, without a lock. The cache capacities, the size threshold and the free list
// limit come only with initialize().
CTexturePool* CTexturePool::getInstance()
{
    if (s_pInstance == NULL) {
        s_pInstance = new CTexturePool();
    }
    return s_pInstance;
}

void CTexturePool::deleteInstance()
{
    delete s_pInstance;
    // Cleared after the delete, not before: a texture that dies with the pool calls getInstance()
    // in its destructor, and a NULL pointer there would create a new pool.
    s_pInstance = NULL;
}

void CTexturePool::initialize()
{
    const RenderInfo& info = CConfigParser::getInstance()->getRenderInfo();
    m_smallCache.setCapacity(info.imageCacheCapacity);
    m_smallCache.setTwoLevel(true);
    m_bigCache.setCapacity(info.bigImageCacheCapacity);
    m_bigCache.setTwoLevel(true);
    // The threshold is in bytes of RGBA: a configured 512 by 512 gives 1048576.
    m_uiBigThreshold = info.bigImageWidth * info.bigImageHeight * 4;
    // A tenth of the capacity, rounded down: 200 allows 20 waiting textures, while anything below
    // 10 allows none, so released textures are dropped at once.
    m_uiFreeListLimit = info.imageCacheCapacity / 10;
}

// The key is the address of the pixels in hex plus the size, for example 1f40:64x32. The pixels
// themselves play no part, so after rewriting a buffer in place call releaseTexture() for the
// image, or the old texture is found again.
String CTexturePool::getTextureName(const CRenderImage* image)
{
    if (image == NULL) {
        return String();
    }
    return String::format(L"%llx:%ux%u", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(image->getImageStream())),
                          image->getImageStreamWidth(), image->getImageStreamHeight());
}

CCacheTexture* CTexturePool::getTexture(const String& name, int index)
{
    return getTexture(name, index, NULL);
}

CCacheTexture* CTexturePool::getTexture(CRenderImage* image)
{
    // The empty name also keeps the decoded-image cleanup at the end of the lookup from running.
    return getTexture(String(), -1, image);
}

// Common path for named images and for images that bring their own pixels: look in both caches,
// else create, upload and cache. The result is a bare pointer kept alive by a cache or by
// m_lastUncached, so a caller that needs it beyond the next pool call takes a reference. NULL
// without a session, without a key, or when there is nothing to make a texture from.
CCacheTexture* CTexturePool::getTexture(const String& name, int index, CRenderImage* image)
{
    if (g_uiSessionID == 0) {
        return NULL;
    }
    String key = image != NULL ? getTextureName(image) : getTextureName(name);
    if (key.isEmpty()) {
        return NULL;
    }
    ++m_stats.imageLookups;
    ObjectPtr<CCacheTexture> found = m_smallCache.getCacheObject(key);
    // The key does not tell which cache a texture went to, so a miss in the small one has to try
    // the big one.
    if (found.getRaw() == NULL) {
        found = m_bigCache.getCacheObject(key);
    }
    if (found.getRaw() != NULL) {
        ++m_stats.imageHits;
        return found.getRaw();
    }
    ObjectPtr<CCacheTexture> made;
    if (image != NULL) {
        if (image->getImageStream() != NULL && image->getImageStreamWidth() > 0 && image->getImageStreamHeight() > 0) {
            made = new CCacheTexture;
            if (made.getRaw() != NULL) {
                made->createTexture(image->getImageStreamWidth(), image->getImageStreamHeight(), image->getImageStream(),
                                    CCacheTexture::FORMAT_RGBA);
            }
        }
    } else {
        CImagePool* images = CImagePool::getInstance();
        ObjectPtr<CCacheImage> decoded(images != NULL ? images->getImage(name, index) : NULL);
        if (decoded.getRaw() != NULL && decoded->getPixels() != NULL) {
            std::vector<unsigned char> scratch;
            const unsigned char* pixels = rgbaPixels(decoded.getRaw(), scratch);
            made = new CCacheTexture;
            if (made.getRaw() != NULL && pixels != NULL) {
                made->createTexture(decoded->getWidth(), decoded->getHeight(), pixels, CCacheTexture::FORMAT_RGBA);
            }
        }
    }
    CCacheTexture* texture = made.getRaw();
    if (texture != NULL) {
        texture->setCacheName(key);
        // Sorts by RGBA size. With a threshold of 1048576, a 512 by 511 image (1046528 bytes) goes
        // to the small cache and a 512 by 512 one, exactly at the threshold, to the big one.
        if (texture->getWidth() * texture->getHeight() * 4ull < m_uiBigThreshold) {
            m_smallCache.addCacheObject(key, texture);
        } else {
            m_bigCache.addCacheObject(key, texture);
        }
    }
    // The pixels now live on the GPU.
    if (!name.isEmpty() && CImagePool::getInstance() != NULL) {
        CImagePool::getInstance()->deleteImage(name);
    }
    // A cache of capacity 0 keeps nothing: the texture then lives until the next such answer.
    if (texture != NULL && texture->getRefCount() == 1) {
        // A count of 1 means that only the local pointer holds the texture; without this reference
        // it would be destroyed on return and the caller would get a dangling pointer.
        m_lastUncached = made;
    }
    return texture;
}

// Makes a new texture on every call and caches nothing, so it lives as long as the caller's
// reference. The bitmap is uploaded without conversion, so format must describe its actual layout.
// A missing or empty bitmap gives a null pointer.
ObjectPtr<CCacheTexture> CTexturePool::getTexture(CDIB* bitmap, CCacheTexture::ETextureFormat format)
{
    ObjectPtr<CCacheTexture> texture;
    if (bitmap == NULL || bitmap->isEmpty()) {
        return texture;
    }
    texture = new CCacheTexture;
    if (texture.getRaw() != NULL) {
        texture->createTexture(bitmap->getWidth(), bitmap->getHeight(), bitmap->getData(), format);
    }
    return texture;
}

// Hands out a reusable texture whose content is not defined: a recycled one still shows its last
// use, a new one was never filled. Size, format and context must all match exactly. Return it with
// releaseTextureToPool().
ObjectPtr<CCacheTexture> CTexturePool::getTexture(unsigned int width, unsigned int height,
                                                  CCacheTexture::ETextureFormat format)
{
    for (unsigned int i = 0; i < m_freeList.getCount(); ++i) {
        ObjectPtr<CCacheTexture> candidate = m_freeList.getItem(i);
        CCacheTexture* raw = candidate.getRaw();
        if (raw != NULL && raw->isInCurrentContext() && raw->getWidth() == width && raw->getHeight() == height &&
            raw->getFormat() == format) {
            // candidate holds its own reference, so the texture survives removal from the list.
            // The return follows directly, as the removal shifts the indexes the loop relies on.
            m_freeList.deleteItem(candidate);
            return candidate;
        }
    }
    ObjectPtr<CCacheTexture> texture(new CCacheTexture);
    if (texture.getRaw() != NULL) {
        texture->createTexture(width, height, NULL, format);
    }
    return texture;
}

// The newest goes to the end and the oldest leave first: with a limit of 2 and A, B waiting,
// releasing C drops A. A dropped texture is destroyed only if nobody else holds it.
void CTexturePool::releaseTextureToPool(CCacheTexture* texture)
{
    if (texture == NULL) {
        return;
    }
    m_freeList.addLast(ObjectPtr<CCacheTexture>(texture));
    while (m_freeList.getCount() > m_uiFreeListLimit) {
        m_freeList.popFirst();
    }
}

void CTexturePool::releaseTexture(const String& name)
{
    releaseTextureByName(getTextureName(name));
}

void CTexturePool::releaseTexture(const CRenderImage* image)
{
    releaseTextureByName(getTextureName(image));
}

// Searches the two levels of both caches and forgets the key in all of them, so the next
// getTexture() creates the texture anew. An unknown key does nothing.
void CTexturePool::releaseTextureByName(const String& key)
{
    ObjectPtr<CCacheTexture> found = m_smallCache.getLevelOne().getValueByKey(key);
    if (found.getRaw() == NULL) {
        found = m_smallCache.getLevelTwo().getValueByKey(key);
    }
    if (found.getRaw() == NULL) {
        found = m_bigCache.getLevelOne().getValueByKey(key);
    }
    if (found.getRaw() == NULL) {
        found = m_bigCache.getLevelTwo().getValueByKey(key);
    }
    if (found.getRaw() == NULL) {
        return;
    }
    // Set before the entries go, so that whoever still holds this texture can see that it is out
    // of date. found keeps it alive through the deletions.
    found->setChanged(true);
    m_smallCache.getLevelOne().deleteItem(key);
    m_smallCache.getLevelTwo().deleteItem(key);
    m_bigCache.getLevelOne().deleteItem(key);
    m_bigCache.getLevelTwo().deleteItem(key);
}

// Lets go of the large images only; the small cache, the atlases and the free list stay. A texture
// held elsewhere survives.
void CTexturePool::clearBigImgTexture()
{
    m_bigCache.getLevelOne().clear();
    m_bigCache.getLevelTwo().clear();
}

// Drops every reference the pool holds to textures and atlases. It can run in the middle of other
// pool work, since createTexture() calls it when GL is out of memory. The byte count is not reset
// here: it falls as the textures are destroyed, and those still held elsewhere stay counted.
void CTexturePool::clear()
{
    // Taken out first: clearing an atlas releases textures, which may come back here.
    Map2<unsigned int, ObjectPtr<CTextMap>, tagNumCompare<unsigned int>> atlases(m_atlases);
    m_atlases.clear();
    atlases.resetIterator();
    while (atlases.hasNext()) {
        Map2<unsigned int, ObjectPtr<CTextMap>, tagNumCompare<unsigned int>>::tagPair pair = atlases.next();
        if (pair.pValue == NULL) {
            break;
        }
        CTextMap* atlas = pair.pValue->getRaw();
        if (atlas != NULL) {
            atlas->clear();
        }
    }
    atlases.clear();
    m_smallCache.getLevelOne().clear();
    m_smallCache.getLevelTwo().clear();
    m_bigCache.getLevelOne().clear();
    m_bigCache.getLevelTwo().clear();
    m_freeList.clear();
    m_lastUncached.free();
}

// Called at the end of createTexture(), when the byte size is final; a failed upload arrives here
// with 0.
void CTexturePool::onTextureCreate(const CCacheTexture* texture)
{
    if (texture != NULL) {
        m_uiTextureBytes += texture->getByteSize();
    }
}

void CTexturePool::onTextureDelete(const CCacheTexture* texture)
{
    if (texture != NULL) {
        unsigned int bytes = texture->getByteSize();
        // Stops at 0, as the unsigned count would otherwise wrap: taking 400 from 100 gives 0.
        m_uiTextureBytes = bytes > m_uiTextureBytes ? 0 : m_uiTextureBytes - bytes;
    }
}

// Picks the atlas by cell size and session, creating it on demand, and lets it find or draw the
// glyph. The largest of font size, bitmap rows and bitmap width decides the cell, so glyphs of one
// font may land in different atlases.
CCacheCharacter* CTexturePool::getTexture(const String& fontName, unsigned int fontSize, CCacheGlyph* glyph)
{
    if (fontSize == 0 || glyph == NULL) {
        return NULL;
    }
    unsigned int m = fontSize;
    m = glyph->m_bitmap.rows > m ? glyph->m_bitmap.rows : m;
    m = glyph->m_bitmap.width > m ? glyph->m_bitmap.width : m;
    // Rounds up to a multiple of 8 so that nearby sizes share an atlas: 21 gives 28 / 8 = 3, so
    // 24.
    unsigned int cell = (m + 7) / 8 * 8;
    // Cells run from 16 to 256. Anything larger becomes 257, which the CTextMap constructor does
    // not accept as a cell size, so such glyphs get a texture of their own.
    cell = cell < 16 ? 16 : (cell > 256 ? 257 : cell);
    // The cell needs at most 9 bits and cannot reach the session's part: session 2 with cell 24
    // gives 131072 + 24 = 131096.
    unsigned int key = cell | (g_uiSessionID << 16);
    ObjectPtr<CTextMap> atlas = m_atlases.getValueByKey(key);
    if (atlas.getRaw() == NULL) {
        atlas = new CTextMap(cell);
        if (atlas.getRaw() == NULL) {
            return NULL;
        }
        m_atlases.addItem(key, atlas);
    }
    // Held across the call: a texture allocation that runs out of memory clears the atlases.
    ++m_stats.glyphLookups;
    unsigned int before = atlas->getCharacterCount();
    CCacheCharacter* character = atlas->getCharacter(fontName, m, glyph);
    // A purge while the atlas made its texture dropped it from the map. It goes back: its
    // characters and it hold each other, and only a clear from the map lets them go.
    if (m_atlases.getValueByKey(key).getRaw() == NULL) {
        m_atlases.addItem(key, atlas);
    }
    // A glyph found in the atlas leaves its character count unchanged. An atlas with cell size 0
    // stores no characters, so it is kept out of the hits.
    if (atlas->getCellSize() != 0 && atlas->getCharacterCount() == before && character != NULL) {
        ++m_stats.glyphHits;
    }
    return character;
}

// --- CCacheCharacter ---

CCacheCharacter::CCacheCharacter(CTextMap* atlas) : m_atlas(atlas) {}

// The atlas goes last, as this may be the last reference to it.
CCacheCharacter::~CCacheCharacter()
{
    m_texture.free();
    m_atlas.free();
}

// --- CTextMap ---

int CTextMap::tagCacheCharacterKey::compare(const tagCacheCharacterKey& a, const tagCacheCharacterKey& b)
{
    // Orders by the four numbers first and compares font names only when all of them agree, which
    // spares most lookups a string comparison. The same character at widths 10 and 12 gives -1.
    // The casts affect only the order, not equality.
    int fields[2][4] = {{static_cast<int>(a.character), a.width, a.rows, static_cast<int>(a.style)},
                        {static_cast<int>(b.character), b.width, b.rows, static_cast<int>(b.style)}};
    for (int i = 0; i < 4; ++i) {
        if (fields[0][i] != fields[1][i]) {
            return fields[0][i] < fields[1][i] ? -1 : 1;
        }
    }
    return a.fontName.compare(b.fontName);
}

// Takes the largest side of 256, 512 and 1024 that the configured size reaches: 700 gives 512, and
// anything below 512 gives 256. A cell size out of range or a glyph capacity of 0 leaves
// m_uiCellSize at 0, which tells getCharacter() to work without cells.
CTextMap::CTextMap(unsigned int cellSize) : m_uiCellSize(0), m_uiCellsPerTexture(0), m_uiTextureCount(0), m_uiAtlasSide(256)
{
    const RenderInfo& info = CConfigParser::getInstance()->getRenderInfo();
    if (info.glyphAtlasSize >= 1024) {
        m_uiAtlasSide = 1024;
    } else if (info.glyphAtlasSize >= 512) {
        m_uiAtlasSide = 512;
    }
    if (cellSize <= 256 && cellSize > 0 && info.glyphCacheCapacity != 0) {
        m_uiCellSize = cellSize;
        // Whole cells only: a side of 1024 with cells of 24 gives 42 per row and 1764 per texture.
        // A capacity of 2000 then needs 1999 / 1764 + 1 = 2 textures. The capacity was tested for
        // 0 above, so the subtraction cannot wrap.
        unsigned int k = m_uiAtlasSide / cellSize;
        m_uiCellsPerTexture = k * k;
        m_uiTextureCount = (info.glyphCacheCapacity - 1) / m_uiCellsPerTexture + 1;
    }
}

CTextMap::~CTextMap()
{
    m_freeCells.clear();
    m_characters.clear();
    m_textures.clear();
    m_currentTexture.free();
}

// Reserves an alpha texture without content; fillTextureCell() writes only the area a glyph
// covers.
ObjectPtr<CCacheTexture> CTextMap::createTexture(unsigned int side)
{
    ObjectPtr<CCacheTexture> texture(new CCacheTexture);
    if (texture.getRaw() != NULL) {
        texture->createTexture(side, side, NULL, CCacheTexture::FORMAT_ALPHA);
    }
    return texture;
}

// With cells, finds the glyph by its key or draws it into the next free cell; the atlas owns the
// result. With cell size 0, every call makes a new texture and character that the atlas does not
// keep, so the caller must take a reference.
CCacheCharacter* CTextMap::getCharacter(const String& fontName, unsigned int size, CCacheGlyph* glyph)
{
    if (glyph == NULL) {
        return NULL;
    }
    if (m_uiCellSize == 0) {
        // Smallest power of two that holds the glyph: 300 gives 512. Passing it as both texture
        // side and cell size makes the whole texture cell 0.
        unsigned int side = 1;
        while (side < size) {
            side *= 2;
        }
        ObjectPtr<CCacheTexture> texture = createTexture(side);
        CCacheCharacter* character = new CCacheCharacter(this);
        if (character == NULL || texture.getRaw() == NULL) {
            delete character;
            return NULL;
        }
        fillTextureCell(texture.getRaw(), side, 0, glyph, character);
        return character;
    }
    tagCacheCharacterKey key;
    key.character = glyph->getCharacter();
    key.width = static_cast<int>(glyph->m_bitmap.width);
    key.rows = static_cast<int>(glyph->m_bitmap.rows);
    key.style = glyph->getStyle();
    key.fontName = fontName;
    ObjectPtr<CCacheCharacter> found = m_characters.getValueByKey(key);
    if (found.getRaw() != NULL) {
        return found.getRaw();
    }
    // A full atlas is emptied as a whole instead of replacing single glyphs. Characters still held
    // elsewhere stay drawable, as they hold their texture themselves.
    if (m_characters.getCount() >= m_uiCellsPerTexture * m_uiTextureCount) {
        clear();
    }
    // Creating a texture may purge the pool, which takes this atlas out of its map and clears it;
    // the reference keeps it alive until the return.
    ObjectPtr<CTextMap> self(this);
    if (m_freeCells.getCount() == 0) {
        ObjectPtr<CCacheTexture> texture = createTexture(m_uiAtlasSide);
        if (texture.getRaw() == NULL) {
            return NULL;
        }
        // Set up only after createTexture() has returned, since a purge inside it would clear
        // these members again. The free cells always belong to m_currentTexture; earlier textures
        // are full and merely kept in m_textures.
        m_currentTexture = texture;
        m_textures.addItem(texture);
        for (unsigned int i = 0; i < m_uiCellsPerTexture; ++i) {
            m_freeCells.addLast(i);
        }
    }
    CCacheCharacter* character = new CCacheCharacter(this);
    if (character == NULL) {
        return NULL;
    }
    // Holds the character before it is stored, so that it is released if addItem() fails.
    ObjectPtr<CCacheCharacter> held(character);
    unsigned int cellIndex = m_freeCells.popFirst();
    if (!m_characters.addItem(key, held)) {
        // Not kept, so not handed out: the character would go with held. Its cell stays free.
        m_freeCells.insert(0, cellIndex);
        return NULL;
    }
    fillTextureCell(m_currentTexture.getRaw(), m_uiCellSize, cellIndex, glyph, character);
    return character;
}

// Copies the glyph into its cell, then gives the character the texture and the part of it to draw.
// The texture must be square, since its width serves for both directions.
void CTextMap::fillTextureCell(CCacheTexture* texture, unsigned int cellSize, unsigned int cellIndex,
                               CCacheGlyph* glyph, CCacheCharacter* character)
{
    if (texture == NULL || glyph == NULL || character == NULL || cellSize == 0) {
        return;
    }
    unsigned int side = texture->getWidth();
    unsigned int k = side / cellSize;
    if (k == 0) {
        return;
    }
    // Cells are numbered row by row: with a side of 256 and cells of 24, k is 10 and cell 37 is
    // column 7, row 3, so its corner is at 168, 72.
    unsigned int column = cellIndex % k;
    unsigned int row = cellIndex / k;
    if (glyph->m_bitmap.buffer == NULL) {
        glyph->loadBitmap();
    }
    // A glyph larger than its cell is cut to the cell.
    unsigned int width = glyph->m_bitmap.width < cellSize ? glyph->m_bitmap.width : cellSize;
    unsigned int rows = glyph->m_bitmap.rows < cellSize ? glyph->m_bitmap.rows : cellSize;
    // An empty glyph, such as a space, uploads nothing but still gets its texture and a rectangle
    // of zero size.
    if (glyph->m_bitmap.buffer != NULL && width > 0 && rows > 0) {
        if (width == glyph->m_bitmap.width) {
            texture->fillSubTexture(static_cast<int>(cellSize * column), static_cast<int>(cellSize * row),
                                    static_cast<int>(width), static_cast<int>(rows), glyph->m_bitmap.buffer);
        } else {
            // OpenGL ES 2.0 has no setting for source rows longer than the upload, so a glyph cut
            // in width is repacked first. One cut only in height needs no copy, as the surplus
            // rows at the end are simply not read.
            std::vector<unsigned char> cut(static_cast<size_t>(width) * rows);
            for (unsigned int y = 0; y < rows; ++y) {
                for (unsigned int x = 0; x < width; ++x) {
                    cut[y * width + x] = glyph->m_bitmap.buffer[y * glyph->m_bitmap.width + x];
                }
            }
            texture->fillSubTexture(static_cast<int>(cellSize * column), static_cast<int>(cellSize * row),
                                    static_cast<int>(width), static_cast<int>(rows), &cut[0]);
        }
    }
    texture->setChanged(true);
    // The pixels are in the texture now; another fill of this glyph loads them again through
    // loadBitmap().
    glyph->freeBitmap();
    character->m_texture = texture;
    float w = static_cast<float>(side);
    // Left, top, width and height as fractions of the side: a 20 by 22 glyph in cell 37 above
    // gives 0.65625, 0.28125, 0.078125 and 0.0859375.
    character->m_rcTexture.set(static_cast<float>(cellSize * column) / w, static_cast<float>(cellSize * row) / w,
                               static_cast<float>(width) / w, static_cast<float>(rows) / w);
}

// Empties the atlas but keeps its cell size and limits, so it can be filled again. The free cells
// go together with the current texture they number.
void CTextMap::clear()
{
    // The characters hold references to this atlas, and releasing them may drop the last one;
    // without self the atlas could be destroyed halfway through.
    ObjectPtr<CTextMap> self(this);
    m_freeCells.clear();
    m_characters.clear();
    m_textures.clear();
    m_currentTexture.free();
}

} // namespace Tavrel
