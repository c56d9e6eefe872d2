// CFrameBuffer, CFrameBufferManager, CTextureTarget and CPresentableTarget.
#include "glrender/CFrameBuffer.h"

#include <cstring>
#include <vector>

#include "glrender/CRenderEngineOS.h"
#include "glrender/GLCalls.h"
#include "glrender/PyrostGlobals.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/render/CRenderEngine.h"
#include "platform/ndk/android/native_window.h"

namespace Tavrel {

namespace {
const wchar_t* const TAG = L"RenderEngine";
} // namespace

// --- CFrameBuffer ---

CFrameBuffer::CFrameBuffer() : m_uiName(0)
{
    // glGenFramebuffers only reserves a name, and it needs a current context. The object itself
    // comes into being at the first bind, in CTextureTarget::bind().
    gl::GenFramebuffers(1, &m_uiName);
}

CFrameBuffer::~CFrameBuffer()
{
    // A frame buffer name is valid only in the context that made it, so the delete runs between
    // changeRenderContext() and resetRenderContext(). When the switch fails, nothing is deleted
    // and no reset follows.
    if (m_uiName != 0 && changeRenderContext()) {
        gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
        gl::DeleteFramebuffers(1, &m_uiName);
        resetRenderContext();
    }
    m_uiName = 0;
}

// --- CFrameBufferManager ---

CFrameBufferManager* CFrameBufferManager::s_pInstance = NULL;

CFrameBufferManager* CFrameBufferManager::getInstance()
{
    // The addRef() below is the manager's own reference, which deleteInstance() gives back with
    // release().
    if (s_pInstance == NULL) {
        s_pInstance = new CFrameBufferManager();
        if (s_pInstance != NULL) {
            s_pInstance->addRef();
        }
    }
    return s_pInstance;
}

void CFrameBufferManager::deleteInstance()
{
    if (s_pInstance != NULL) {
        CFrameBufferManager* instance = s_pInstance;
        // The static is cleared before the release, so it does not point at a destroyed object
        // while the destructor runs. A later getInstance() makes a new manager.
        s_pInstance = NULL;
        instance->release();
    }
}

GLuint CFrameBufferManager::getFrameBufferID()
{
    // GL does not share frame buffer objects between contexts, so they are keyed by session
    // number. The caller must have made the context of session g_uiSessionID current, since a
    // first request generates the name in whatever context is current.
    CFrameBuffer* buffer = m_frameBuffers.getValueByKey(g_uiSessionID);
    if (buffer == NULL) {
        buffer = new CFrameBuffer;
        if (buffer == NULL) {
            return 0;
        }
        // A refused entry is not owned by the map, so the object has to be deleted here.
        if (!m_frameBuffers.addItem(g_uiSessionID, buffer)) {
            delete buffer;
            return 0;
        }
    }
    return buffer->getName();
}

// --- CTextureTarget ---

CTextureTarget::CTextureTarget(unsigned int width, unsigned int height, CCacheTexture::ETextureFormat format)
    : m_uiWidth(width), m_uiHeight(height), m_bDepthTestWasOn(true), m_eFormat(format), m_eSavedFrontFace(GL_CCW)
{
    // The size and format are remembered beside the texture because resize() compares the size and
    // asks the pool for the same format again.
    m_texture = CTexturePool::getInstance()->getTexture(width, height, format);
}

CTextureTarget::~CTextureTarget()
{
    // The pool gets the texture while this target still holds its reference. Freeing the pointer
    // first would leave nothing to hand back.
    CTexturePool::getInstance()->releaseTextureToPool(m_texture.getRaw());
    m_texture.free();
}

void CTextureTarget::bind()
{
    // Without a texture the name is 0, which detaches whatever was attached at that point.
    GLuint name = m_texture.getRaw() != NULL ? m_texture->getTextureID() : 0;
    if (!isDepth()) {
        // Colour targets of a session share one frame buffer, so binding a target means swapping
        // its attachment. The viewport is set as well, because the previous target may have had
        // another size.
        gl::BindFramebuffer(GL_FRAMEBUFFER, CFrameBufferManager::getInstance()->getFrameBufferID());
        gl::Viewport(0, 0, static_cast<GLsizei>(m_uiWidth), static_cast<GLsizei>(m_uiHeight));
        gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
        if (m_texture.getRaw() != NULL) {
            // The draws that follow replace the picture, so the texture is marked as changed at
            // each bind.
            m_texture->setChanged(true);
        }
        return;
    }
    // A depth target binds no frame buffer and sets no viewport. It joins the frame buffer already
    // bound, so the colour target must be bound first. With the default frame buffer (0) bound,
    // nothing is attached and just the depth and culling state below is set.
    GLint bound = 0;
    gl::GetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    if (bound != 0) {
        gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, name, 0);
        if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            CLog::error2(TAG, L"CTextureTarget::bind: glCheckFramebufferStatus.");
        }
    }
    // Remembered for unbind(), which puts the depth test back as it was before the 3D pass.
    m_bDepthTestWasOn = gl::IsEnabled(GL_DEPTH_TEST) == GL_TRUE;
    CRenderEngine* front = CRenderEngine::getInstance();
    if (front != NULL && front->isDepthTestEnabled()) {
        gl::Enable(GL_DEPTH_TEST);
        // GL_LEQUAL lets a fragment at the same depth as the stored one pass, so of two coplanar
        // surfaces the one drawn later shows.
        gl::DepthFunc(GL_LEQUAL);
    } else {
        gl::Disable(GL_DEPTH_TEST);
    }
    gl::FrontFace(GL_CCW);
    gl::CullFace(GL_BACK);
    gl::Enable(GL_CULL_FACE);
}

void CTextureTarget::unbind()
{
    // Colour targets have nothing to undo: the next bind() replaces the attachment and the
    // viewport.
    if (!isDepth()) {
        return;
    }
    GLint bound = 0;
    gl::GetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    if (bound != 0) {
        // The depth texture is taken off the shared frame buffer. Left on, it would stay attached
        // for the session's next colour target, whose size may differ.
        gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, 0, 0);
    }
    if (m_bDepthTestWasOn) {
        gl::Enable(GL_DEPTH_TEST);
    } else {
        gl::Disable(GL_DEPTH_TEST);
    }
    gl::Disable(GL_CULL_FACE);
}

void CTextureTarget::clear()
{
    if (isDepth()) {
        // 1.0 is the far end of the depth range, so the first fragment at a pixel passes the
        // GL_LEQUAL test.
        gl::ClearDepthf(1.0f);
        gl::Clear(GL_DEPTH_BUFFER_BIT);
    } else {
        gl::ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        gl::Clear(GL_COLOR_BUFFER_BIT);
    }
}

void CTextureTarget::resize(unsigned int width, unsigned int height)
{
    // A target whose texture is missing asks the pool again even at an unchanged size.
    if (m_texture.getRaw() != NULL && width == m_uiWidth && height == m_uiHeight) {
        return;
    }
    m_uiWidth = width;
    m_uiHeight = height;
    m_texture = CTexturePool::getInstance()->getTexture(width, height, m_eFormat);
}

void CTextureTarget::beginDrawReflection()
{
    // Mirroring reverses the winding of triangles, so clockwise ones count as front faces during
    // the reflection. Without this, bind()'s back-face culling would remove the faces that should
    // be seen. The old setting is saved for endDrawReflection(), so the two calls go in pairs.
    GLint face = GL_CCW;
    gl::GetIntegerv(GL_FRONT_FACE, &face);
    m_eSavedFrontFace = static_cast<GLenum>(face);
    if (m_eSavedFrontFace != GL_CW) {
        gl::FrontFace(GL_CW);
    }
}

void CTextureTarget::endDrawReflection()
{
    if (m_eSavedFrontFace != GL_CW) {
        gl::FrontFace(m_eSavedFrontFace);
    }
}

// --- CPresentableTarget ---

void CPresentableTarget::bind(const tagScreenContext* screen)
{
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (screen != NULL) {
        gl::Viewport(0, 0, static_cast<GLsizei>(screen->uiWidth), static_cast<GLsizei>(screen->uiHeight));
    }
}

void CPresentableTarget::clear()
{
    gl::ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    gl::Clear(GL_COLOR_BUFFER_BIT);
}

void CPresentableTarget::present(const tagScreenContext* screen, const tagRenderContext* render)
{
    if (render == NULL) {
        return;
    }
    // The pbuffer keeps the frame: copy it into the stand-in window before the swap.
    if (screen != NULL && screen->pNativeWindow != NULL) {
        ANativeWindow_Buffer buffer;
        if (ANativeWindow_lock(screen->pNativeWindow, &buffer, NULL) == 0) {
            // The copy is cut to the smaller of window and screen. A window 1080 wide and a screen
            // 720 wide give w = 720, and the remaining columns are not written.
            unsigned int w = static_cast<unsigned int>(buffer.width) < screen->uiWidth ? buffer.width : screen->uiWidth;
            unsigned int h = static_cast<unsigned int>(buffer.height) < screen->uiHeight ? buffer.height : screen->uiHeight;
            std::vector<unsigned char> pixels(static_cast<size_t>(screen->uiWidth) * screen->uiHeight * 4);
            // glReadPixels reads the bound frame buffer, so the default one is bound in case an
            // off-screen target was used last.
            gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
            gl::ReadPixels(0, 0, static_cast<GLsizei>(screen->uiWidth), static_cast<GLsizei>(screen->uiHeight), GL_RGBA,
                           GL_UNSIGNED_BYTE, &pixels[0]);
            unsigned char* bits = static_cast<unsigned char*>(buffer.bits);
            for (unsigned int y = 0; y < h && bits != NULL; ++y) {
                // GL rows run bottom-up.
                const unsigned char* row = &pixels[static_cast<size_t>(screen->uiHeight - 1 - y) * screen->uiWidth * 4];
                // The window's stride counts pixels, not bytes, and may exceed its width, hence
                // the factor 4. The source row is flipped: on a screen 4 rows high, y = 0 takes
                // row 3 and y = 3 takes row 0.
                std::memcpy(bits + static_cast<size_t>(y) * buffer.stride * 4, row, static_cast<size_t>(w) * 4);
            }
            ANativeWindow_unlockAndPost(screen->pNativeWindow);
        }
    }
    if (gl::SwapBuffers(render->display, render->surface) == EGL_TRUE) {
        return;
    }
    const wchar_t* text = L"CPresentableTarget::present: can not get error type";
    // eglGetError reports on the latest EGL call of the thread, so no other EGL call may come
    // between the swap and this switch. Codes not listed keep the general text.
    switch (gl::GetEGLError()) {
    case EGL_BAD_DISPLAY:
        text = L"CPresentableTarget::present: display is not an EGL display connection";
        break;
    case EGL_NOT_INITIALIZED:
        text = L"CPresentableTarget::present: display has not been initialized";
        break;
    case EGL_BAD_SURFACE:
        text = L"CPresentableTarget::present: surface is not an EGL drawing surface";
        break;
    case EGL_CONTEXT_LOST:
        text = L"CPresentableTarget::present: context lost, a power management event has occurred";
        break;
    default:
        break;
    }
    CLog::error2(TAG, L"%ls", text);
}

} // namespace Tavrel
