// CImpRenderEngine: start-up and teardown of the GL engine, sessions, cache releases, image helpers,
// text layout on request and the user-shader test build.
#include "glrender/CImpRenderEngine.h"

#include <cstring>
#include <vector>

#include "glrender/CCacheProgram.h"
#include "glrender/CFrameBuffer.h"
#include "glrender/CItemCacheData.h"
#include "glrender/CRenderEngineOS.h"
#include "glrender/CRenderMeshPool.h"
#include "glrender/CTexturePool.h"
#include "glrender/GLCalls.h"
#include "glrender/PyrostGlobals.h"
#include "graphics/bitmap/CDIB.h"
#include "graphics/common/Dralk.h"
#include "graphics/image/CImageParser.h"
#include "graphics/image/CImagePool.h"
#include "graphics/text/CTextLayout.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/base/ENV.h"
#include "platform/framework/render/CRender3DScene.h"
#include "platform/framework/render/CRenderCacheData.h"
#include "platform/framework/resource/CCacheMesh.h"
#include "platform/framework/resource/CMeshPool.h"
#include "platform/framework/resource/CShaderParser.h"

namespace Tavrel {

namespace {

// A decoded image as four bytes a pixel of the library's format: gray-and-alpha pixels are
// expanded (the consumers read four bytes a pixel). False when there is nothing to use.
bool toFourBytes(CImageParser::tagImageInfo& image)
{
    if (image.data == NULL || image.width == 0 || image.height == 0) {
        return false;
    }
    // Other formats are taken to have four bytes a pixel already and pass through with their
    // buffer unchanged.
    if (image.format != Dralk::DIB_FORMAT_GRAY_ALPHA) {
        return true;
    }
    // Widened before multiplying, so the pixel count is computed in size_t where that is larger
    // than unsigned int.
    size_t count = static_cast<size_t>(image.width) * image.height;
    unsigned char* wide = static_cast<unsigned char*>(Memory::malloc(count * 4));
    if (wide == NULL) {
        // The decoded pixels are freed and the pointer cleared here, so a caller that gets false
        // after a failed allocation has nothing to free.
        Memory::free(image.data);
        image.data = NULL;
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        unsigned char gray = image.data[i * 2];
        unsigned char alpha = image.data[i * 2 + 1];
        if (Dralk::s_bPreAlphaMultiplication) {
            // Adding 127 rounds to the nearest value instead of down: gray 200 with alpha 200
            // gives 40127 / 255 = 157, where plain division would give 156. initialize() turns
            // this flag off, so normally gray stays straight.
            gray = static_cast<unsigned char>((gray * alpha + 127) / 255);
        }
        wide[i * 4] = gray;
        wide[i * 4 + 1] = gray;
        wide[i * 4 + 2] = gray;
        wide[i * 4 + 3] = alpha;
    }
    // The two-byte buffer is replaced by the wide one, and the format is changed with it so that
    // the image describes its new pixels.
    Memory::free(image.data);
    image.data = wide;
    image.format = Dralk::s_eDIBFormat;
    return true;
}

// Compiles one stage for compileShaderProgram: 0 with message set on failure.
GLuint compileStage(GLenum type, const String& text, String& message)
{
    // Four bytes for each character, the longest UTF-8 form, plus the terminator: 100 characters
    // get 401 bytes.
    unsigned int limit = text.length() * 4 + 1;
    std::vector<char> source(limit, '\0');
    if (!text.convertToMBCS(&source[0], limit)) {
        // After a failed conversion the buffer may be partly filled, so it is cut to an empty
        // string before it goes to GL.
        source[0] = '\0';
    }
    GLuint shader = gl::CreateShader(type);
    if (shader == 0) {
        return 0;
    }
    const char* texts[1] = {&source[0]};
    gl::ShaderSource(shader, 1, texts, NULL);
    gl::CompileShader(shader);
    GLint status = GL_FALSE;
    gl::GetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status == GL_TRUE) {
        return shader;
    }
    GLint length = 0;
    gl::GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The log length counts the terminating zero, so 1 means an empty log and message keeps its
    // former value.
    if (length > 1) {
        std::vector<char> log(static_cast<size_t>(length) + 1, '\0');
        gl::GetShaderInfoLog(shader, length, NULL, &log[0]);
        message = String::convertFromMBCS(&log[0]);
    }
    gl::DeleteShader(shader);
    return 0;
}

} // namespace

CImpRenderEngine* CImpRenderEngine::s_pInstance = NULL;

CImpRenderEngine* CImpRenderEngine::getInstance()
{
    // Creating the object starts nothing. Until initialize() succeeds, getRenderSession() returns
    // NULL.
    if (s_pInstance == NULL) {
        s_pInstance = new CImpRenderEngine;
    }
    return s_pInstance;
}

// The map is made owning, so removing an entry or clearing the map also destroys the session.
CImpRenderEngine::CImpRenderEngine() : m_bInitialized(false), m_bDepthTest(true), m_sessions(true) {}

CImpRenderEngine::~CImpRenderEngine()
{
    // Sessions first: their teardown returns targets to the texture pool and destroys their EGL
    // contexts through the platform layer, both of which must still exist.
    unInitialize();
    m_sessions.clear();
    // Cached objects go before the pools, because a CTextureTarget hands its texture to
    // CTexturePool::getInstance() in its destructor. The platform layer goes last, after
    // everything that may need a context.
    CRenderCacheSlot::releaseAll();
    CFrameBufferManager::deleteInstance();
    CRenderMeshPool::deleteInstance();
    CProgramPool::deleteInstance();
    CTexturePool::deleteInstance();
    Dralk::deleteInstance();
    CRenderEngineOS::deleteInstance();
    if (s_pInstance == this) {
        s_pInstance = NULL;
    }
}

bool CImpRenderEngine::initialize()
{
    // Repeated calls succeed without setting anything up twice.
    if (m_bInitialized) {
        return true;
    }
    CRenderEngineOS* os = CRenderEngineOS::getInstance();
    // Everything below relies on the platform layer, so a failure here returns before any pool is
    // started. m_bInitialized stays false and the call can be repeated.
    if (os == NULL || !os->initialize()) {
        return false;
    }
    CMeshPool::getInstance()->initialize();
    // RGBA matches the GL_RGBA byte order of glReadPixels, which lets takeScreenShot() read
    // straight into a bitmap.
    Dralk::initialize(Dralk::DIB_FORMAT_RGBA);
    // Bitmaps keep straight alpha: the programs premultiply.
    Dralk::s_bPreAlphaMultiplication = false;
    CTexturePool::getInstance()->initialize();
    CProgramPool::getInstance()->initialize();
    CRenderMeshPool::getInstance()->initialize();
    CFrameBufferManager::getInstance()->initialize();
    m_bInitialized = true;
    return true;
}

void CImpRenderEngine::unInitialize()
{
    if (!m_bInitialized) {
        return;
    }
    // Sessions drop their data in a pass of their own, while the pools and all contexts still
    // exist. The sessions themselves are destroyed further down.
    m_sessions.resetIterator();
    while (m_sessions.hasNext()) {
        Map<unsigned int, CImpRenderSession, tagNumCompare<unsigned int>>::tagPair pair = m_sessions.next();
        if (pair.pValue == NULL) {
            break;
        }
        pair.pValue->clearData();
    }
    // The GPU caches go while a session's context can still delete their names.
    if (m_sessions.getCount() > 0) {
        m_sessions.resetIterator();
        Map<unsigned int, CImpRenderSession, tagNumCompare<unsigned int>>::tagPair first = m_sessions.next();
        if (first.pValue != NULL && first.pValue->getPipeline().isInitialized()) {
            first.pValue->getPipeline().changeCurrentContext();
        }
    }
    CFrameBufferManager::getInstance()->unInitialize();
    CRenderMeshPool::getInstance()->unInitialize();
    CProgramPool::getInstance()->unInitialize();
    CTexturePool::getInstance()->unInitialize();
    // Destroying the sessions takes their contexts away, so this must follow the GPU pools above,
    // which need a context to delete their names, and precede the platform layer below.
    m_sessions.clear();
    CMeshPool::getInstance()->unInitialize();
    Dralk::unInitialize();
    CRenderEngineOS::getInstance()->unInitialize();
    m_bInitialized = false;
}

void CImpRenderEngine::setForMultipleSession()
{
    // Nothing in this class sets the flag back to single-session mode.
    g_bIsSingleSession = false;
}

IRenderSession* CImpRenderEngine::getRenderSession(unsigned int id)
{
    // Sessions exist only between initialize() and unInitialize().
    if (!m_bInitialized) {
        return NULL;
    }
    // The first request for an id makes the session and later ones return the same object. It
    // stays the engine's: callers must not delete it, and the pointer dies with
    // destroyRenderSession() or unInitialize().
    CImpRenderSession* session = m_sessions.getValueByKey(id);
    if (session != NULL) {
        return session;
    }
    session = new CImpRenderSession;
    if (session == NULL) {
        return NULL;
    }
    // A session the map refuses has no owner, so it is deleted here.
    if (!m_sessions.addItem(id, session)) {
        delete session;
        return NULL;
    }
    return session;
}

void CImpRenderEngine::destroyRenderSession(unsigned int id)
{
    // Pointers that getRenderSession() returned for this id must not be used after this call.
    m_sessions.deleteItem(id);
}

void CImpRenderEngine::releaseCacheData()
{
    // The caches are emptied but the pools and sessions stay, so drawing can go on and refills
    // them. The next getFrameBufferID(), for example, makes a new frame buffer. GL names are
    // deleted here, so a context must be usable.
    CFrameBufferManager::getInstance()->clear();
    CRenderMeshPool::getInstance()->clear();
    CProgramPool::getInstance()->clear();
    CTexturePool::getInstance()->clear();
    CMeshPool::getInstance()->clear();
    Dralk::releaseCacheData();
}

void CImpRenderEngine::releaseCacheBigImage()
{
    CTexturePool::getInstance()->clearBigImgTexture();
}

void CImpRenderEngine::releaseCacheImage()
{
    CTexturePool::getInstance()->clear();
}

void CImpRenderEngine::releaseCacheImage(const String& name)
{
    CTexturePool::getInstance()->releaseTexture(name);
}

void CImpRenderEngine::releaseCacheMesh()
{
    // A mesh can sit in two pools, the render one that counts towards GPU memory and CMeshPool, so
    // both are cleared. The version that takes a name does the same for one mesh.
    CRenderMeshPool::getInstance()->clear();
    CMeshPool::getInstance()->clear();
}

void CImpRenderEngine::releaseCacheMesh(const String& name)
{
    CRenderMeshPool::getInstance()->releaseFileMesh(name);
    CMeshPool::getInstance()->deleteMesh(name);
}

void CImpRenderEngine::releaseCacheProgram(unsigned int id)
{
    CProgramPool::getInstance()->releaseProgram(id);
}

bool CImpRenderEngine::convertImage(const String& src, const String& dst, unsigned int w, unsigned int h)
{
    if (src.isEmpty() || dst.isEmpty() || w == 0 || h == 0) {
        return false;
    }
    CImageParser::tagImageInfo decoded = CImageParser::decode(src, -1);
    if (!toFourBytes(decoded)) {
        return false;
    }
    // The target bitmap starts out fully transparent, and the decoded picture is scaled to cover
    // all of it. The proportions are not kept: 100 x 50 converted to 64 x 64 comes out squeezed.
    CDIB bitmap;
    bitmap.createDIB(w, h, 0u);
    bitmap.merge32DIB(0, 0, static_cast<int>(w), static_cast<int>(h), decoded.data, static_cast<int>(decoded.width),
                      static_cast<int>(decoded.height), 255, CDIB::STRETCH_FILL);
    // Freed before the emptiness test, so both ways out leave nothing behind.
    Memory::free(decoded.data);
    if (bitmap.isEmpty()) {
        return false;
    }
    CImageParser::tagImageInfo out;
    out.width = bitmap.getWidth();
    out.height = bitmap.getHeight();
    out.format = Dralk::s_eDIBFormat;
    // The image borrows the bitmap's pixels, so the bitmap must live until encode() has returned.
    out.data = bitmap.getData();
    return CImageParser::encode(out, dst);
}

bool CImpRenderEngine::loadImage(const String& path, unsigned char** pixels, unsigned int* w, unsigned int* h)
{
    if (path.isEmpty() || pixels == NULL || w == NULL || h == NULL) {
        return false;
    }
    CImageParser::tagImageInfo decoded = CImageParser::decode(path, -1);
    if (!toFourBytes(decoded)) {
        *pixels = NULL;
        *w = 0;
        *h = 0;
        // The outputs are zeroed when decoding gives nothing to use. After a bad argument, caught
        // above, they are left untouched.
        return false;
    }
    *pixels = decoded.data;
    *w = decoded.width;
    *h = decoded.height;
    // The pixels now belong to the caller, who releases them with Memory::free. There are width *
    // height * 4 bytes, since gray-and-alpha images were widened.
    return true;
}

bool CImpRenderEngine::saveImage(const unsigned char* pixels, unsigned int w, unsigned int h, const String& path)
{
    if (pixels == NULL || w == 0 || h == 0 || path.isEmpty()) {
        return false;
    }
    CImageParser::tagImageInfo image;
    image.width = w;
    image.height = h;
    // The caller's pixels must already be in the library's format, as nothing is converted here.
    image.format = Dralk::s_eDIBFormat;
    // The cast is there because the image structure has a non-const pointer.
    image.data = const_cast<unsigned char*>(pixels);
    return CImageParser::encode(image, path);
}

bool CImpRenderEngine::mergeImage(unsigned char* src, unsigned int srcW, unsigned int srcH, unsigned char* dst,
                                  unsigned int dstW, unsigned int dstH, unsigned int x, unsigned int y)
{
    if (src == NULL || srcW == 0 || srcH == 0 || dst == NULL || dstW == 0 || dstH == 0) {
        return false;
    }
    CDIB bitmap;
    // The bitmap works directly on the caller's buffer, so the merge changes dst in place without
    // a copy.
    bitmap.attachDIB(dstW, dstH, dst);
    // The target size equals the source size, so src is drawn unscaled with its top left corner at
    // (x, y).
    bitmap.merge32DIB(static_cast<int>(x), static_cast<int>(y), static_cast<int>(srcW), static_cast<int>(srcH), src,
                      static_cast<int>(srcW), static_cast<int>(srcH), 255, CDIB::HORIZONTAL_LEFT, CDIB::VERTICAL_TOP);
    // The buffer is the caller's, so the bitmap gives it up before its destructor runs.
    bitmap.detachDIB();
    return true;
}

void CImpRenderEngine::getImageInfo(const String& name, unsigned int* w, unsigned int* h)
{
    CImagePool::getImageSize(name, w, h);
}

void CImpRenderEngine::getImageInfo(int index, unsigned int* w, unsigned int* h)
{
    CImagePool::getPackageImageSize(index, w, h);
}

void CImpRenderEngine::buildTextLayoutInfo(CRenderText* text)
{
    // A line height other than 0 means the text has been laid out already, so a repeated call
    // costs nothing.
    if (text == NULL || text->getLayoutInfo().getLineHeight() != 0) {
        return;
    }
    CRenderTextCacheData* data = CGLCacheData::obtain<CRenderTextCacheData>(text);
    if (data == NULL) {
        return;
    }
    CRenderTextCacheData::GlyphArray* glyphs = new CRenderTextCacheData::GlyphArray;
    if (glyphs == NULL) {
        return;
    }
    // The cache data takes the array before it is filled. The layout below then works on that same
    // array, which is why it is not deleted here.
    data->setCacheGlyphArray(glyphs);
    CTextLayout layout;
    layout.process(text, glyphs);
}

int CImpRenderEngine::subEntityHitTest(CRender3DEntity* entity, C3DRay& ray, C3DVector3& hit)
{
    // The mesh is kept while a scene with its hit-test switch on is drawn; the ray is in the
    // entity's own coordinates.
    CCacheMesh* mesh = entity != NULL ? dynamic_cast<CCacheMesh*>(entity->getMesh()) : NULL;
    // -1 stands for no hit. It is also the answer for a missing entity or one whose mesh is not a
    // CCacheMesh.
    return mesh != NULL ? mesh->selectIndexDataByRay(ray, hit) : -1;
}

bool CImpRenderEngine::compileShaderProgram(unsigned int shaderId, String& message)
{
    // This is a trial build: the shader is compiled and linked for its result and message, and the
    // program is deleted at the end in either case. A current GL context is needed.
    CResShader* shader = CShaderParser::getInstance()->getShaderByID(shaderId);
    if (shader == NULL) {
        message = L"Can not find this shader.\n";
        return false;
    }
    if (shader->getVertexShader().isEmpty() || shader->getFragmentShader().isEmpty()) {
        message = L"Shader content is empty.\n";
        return false;
    }
    GLuint vs = compileStage(GL_VERTEX_SHADER, shader->getVertexShader(), message);
    if (vs == 0) {
        return false;
    }
    GLuint fs = compileStage(GL_FRAGMENT_SHADER, shader->getFragmentShader(), message);
    if (fs == 0) {
        // The vertex stage compiled, so it has to be deleted on this way out.
        gl::DeleteShader(vs);
        return false;
    }
    GLuint program = gl::CreateProgram();
    if (program == 0) {
        gl::DeleteShader(vs);
        gl::DeleteShader(fs);
        message = L"Can not create glProgram.\n";
        return false;
    }
    gl::AttachShader(program, vs);
    gl::AttachShader(program, fs);
    gl::LinkProgram(program);
    GLint status = GL_FALSE;
    gl::GetProgramiv(program, GL_LINK_STATUS, &status);
    bool linked = status == GL_TRUE;
    if (linked) {
        message = L"Create Program Success.\n";
    } else {
        GLint length = 0;
        gl::GetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        // When a failed link leaves no log, message keeps the text it came in with, so the return
        // value is what decides.
        if (length > 1) {
            std::vector<char> log(static_cast<size_t>(length) + 1, '\0');
            gl::GetProgramInfoLog(program, length, NULL, &log[0]);
            message = String::convertFromMBCS(&log[0]);
        }
    }
    // Deleting a shader that is still attached only marks it. GL frees both stages when the
    // program goes, so this order works.
    gl::DeleteShader(vs);
    gl::DeleteShader(fs);
    gl::DeleteProgram(program);
    return linked;
}

bool CImpRenderEngine::takeScreenShot(const String& path)
{
    int sw = ENV::getScreenWidth(0);
    int sh = ENV::getScreenHeight(0);
    // g_pRenderContext is the sign that a context is current, and glReadPixels needs one.
    if (path.isEmpty() || sw <= 0 || sh <= 0 || g_pRenderContext == NULL) {
        return false;
    }
    CDIB bitmap;
    bitmap.createDIB(static_cast<unsigned int>(sw), static_cast<unsigned int>(sh), 0u);
    if (bitmap.isEmpty()) {
        return false;
    }
    // The frame buffer bound at this moment is read, starting at its lower left corner, so the
    // screen's should be bound and not an off-screen target's. RGBA bytes take four a pixel, the
    // same as the bitmap.
    gl::ReadPixels(0, 0, sw, sh, GL_RGBA, GL_UNSIGNED_BYTE, bitmap.getData());
    // GL delivers the bottom row first, while image files start at the top.
    bitmap.flipVertically();
    CImageParser::tagImageInfo image;
    image.width = bitmap.getWidth();
    image.height = bitmap.getHeight();
    image.format = Dralk::s_eDIBFormat;
    image.data = bitmap.getData();
    return CImageParser::encode(image, path);
}

unsigned int CImpRenderEngine::getGPUMemorySize()
{
    // Textures and meshes are counted. Programs and frame buffers are not part of the sum.
    return CTexturePool::getInstance()->getGPUMemorySize() + CRenderMeshPool::getInstance()->getGPUMemorySize();
}

void CImpRenderEngine::finishDrawing()
{
    // glFinish blocks until the GPU has completed the commands given so far, so it is costly
    // inside a frame.
    gl::Finish();
}

} // namespace Tavrel
