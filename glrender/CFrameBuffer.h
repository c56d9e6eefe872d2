// Frame buffers and render targets: CFrameBuffer (the one GL frame buffer object of a session),
// CFrameBufferManager (those objects by session number), CTextureTarget (an off-screen target: a
// colour texture, or a depth texture for 3D, attached to the session's frame buffer when bound)
// and CPresentableTarget (the screen: the default frame buffer of the session's surface, shown
// with a buffer swap and copied into the native window when there is one). Render thread only.
#pragma once

#include <GLES2/gl2.h>

#include "containers/Compare.h"
#include "containers/Map.h"
#include "glrender/CCacheGPUObject.h"
#include "glrender/CTexturePool.h"
#include "graphics/common/ObjectPtr.h"
#include "window/tagScreenContext.h"

namespace Tavrel {

struct tagRenderContext;

class CFrameBuffer : public CCacheGPUObject {
public:
    CFrameBuffer();
    virtual ~CFrameBuffer();
    GLuint getName() const { return m_uiName; }

    TAVREL_DECLARE_ALLOCATOR("CFrameBuffer")

private:
    GLuint m_uiName;
};

class CFrameBufferManager : public Object {
public:
    static CFrameBufferManager* getInstance();
    static void deleteInstance();

    void initialize() {}
    void unInitialize() { clear(); }
    void clear() { m_frameBuffers.clear(); }
    // The frame buffer of the current session (g_uiSessionID), made on its first request.
    GLuint getFrameBufferID();

    TAVREL_DECLARE_ALLOCATOR("CFrameBufferManager")

private:
    CFrameBufferManager() : m_frameBuffers(true) {}
    virtual ~CFrameBufferManager() {}

    static CFrameBufferManager* s_pInstance;

    Map<unsigned int, CFrameBuffer, tagNumCompare<unsigned int>> m_frameBuffers;  // owning
};

class CTextureTarget : public Object {
public:
    CTextureTarget(unsigned int width, unsigned int height, CCacheTexture::ETextureFormat format);
    // The texture goes back to the pool's free list.
    virtual ~CTextureTarget();

    void bind();
    void unbind();
    void clear();
    // A new texture when the size differs; the old one is not returned to the pool.
    void resize(unsigned int width, unsigned int height);
    void beginDrawReflection();
    void endDrawReflection();

    unsigned int getWidth() const { return m_uiWidth; }
    unsigned int getHeight() const { return m_uiHeight; }
    CCacheTexture* getTexture() const { return m_texture.getRaw(); }

    TAVREL_DECLARE_ALLOCATOR("CTextureTarget")

private:
    bool isDepth() const { return m_eFormat == CCacheTexture::FORMAT_DEPTH; }

    unsigned int m_uiWidth;
    unsigned int m_uiHeight;
    bool m_bDepthTestWasOn;
    CCacheTexture::ETextureFormat m_eFormat;
    GLenum m_eSavedFrontFace;
    ObjectPtr<CCacheTexture> m_texture;
};

class CPresentableTarget : public Object {
public:
    void bind(const tagScreenContext* screen);
    void clear();
    // Swaps the surface's buffers (a failure is logged by its EGL error) and, when the screen
    // has a native window, posts the frame into it.
    void present(const tagScreenContext* screen, const tagRenderContext* render);

    TAVREL_DECLARE_ALLOCATOR("CPresentableTarget")
};

} // namespace Tavrel
