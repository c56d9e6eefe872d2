// CRenderPipeline: session set-up, the draw calls and the frame end.
#include "glrender/CRenderPipeline.h"

#include <cmath>
#include <set>
#include <string>

#include "glrender/CEffectCacheData.h"
#include "glrender/CItemCacheData.h"
#include "glrender/CRender3DViewportCacheData.h"
#include "glrender/CRenderMeshPool.h"
#include "glrender/GLCalls.h"
#include "glrender/PyrostGlobals.h"
#include "graphics/bitmap/CLayoutMisc.h"
#include "graphics/common/Dralk.h"
#include "graphics/image/CImageParser.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/geometry/C3DColor.h"
#include "platform/framework/resource/CSimulatorService.h"
#include "window/CScreenTouchServer.h"

namespace Tavrel {

namespace {

// Turns a tree of render items into an ordered list of 2D renderers and shows the result.
// beginDraw makes the session's context current and starts m_renderers with the screen's renderer;
// the draw calls then add render objects to the current target. A group that needs a pass of its
// own gets a renderer placed ahead of its parent's. endDraw renders the list from front to back,
// the screen last, and presents it. An offline pipeline has no session and collects its renderers
// through draw2DDocument. The g_ globals name the current session and are shared by the pipelines.
const wchar_t* const TAG = L"RenderEngine";
// One tolerance for scales and angles, so a rounding error does not cost a transform or an extra
// pass.
const float kEpsilon = 0.0001f;

// The alpha is the top byte: 0x80FF0000 gives 128. The callers compare the result with 0 to skip
// invisible colours.
inline unsigned int alphaOf(unsigned int colour)
{
    return colour >> 24;
}

// 1.00005 counts as unscaled, 1.001 does not.
inline bool isUnit(float scale)
{
    return std::fabs(scale - 1.0f) < kEpsilon;
}

} // namespace

// Numbers start at 1, because 0 marks an offline pipeline, which uses up no number.
unsigned int CRenderPipeline::s_uiNextSession = 1;

CRenderPipeline::CRenderPipeline(bool offline)
    : m_bOffline(offline), m_bInitialized(false), m_uiSessionNumber(offline ? 0 : s_uiNextSession++)
{
}

CRenderPipeline::~CRenderPipeline()
{
    if (!m_bOffline) {
        unInitialize(&m_screenContext);
    }
    // unInitialize is not called for an offline pipeline, so the renderers left by draw2DDocument
    // are dropped here.
    m_renderers.clear();
}

void CRenderPipeline::logSkippedKind(const wchar_t* kind)
{
    // The set is shared by the pipelines and lasts as long as the process. insert reports true
    // just for a new entry, so a kind is logged once, not once a frame.
    static std::set<std::wstring> s_logged;
    if (s_logged.insert(kind).second) {
        CLog::info(TAG, L"CRenderPipeline: %s items are not drawn yet; skipped", kind);
    }
}

bool CRenderPipeline::initialize(const tagScreenContext* context)
{
    if (m_bOffline || context == NULL) {
        return false;
    }
    // A repeated call takes over the new screen context, such as a changed size, and keeps the
    // running session.
    if (m_bInitialized) {
        m_screenContext = *context;
        return true;
    }
    m_screenContext = *context;
    CRenderEngineOS* os = CRenderEngineOS::getInstance();
    // The session is started on the member copy, so a failure resets that copy and leaves
    // m_bInitialized false; a later call can try again from the start.
    if (os == NULL || !os->initializeSession(&m_screenContext, &m_renderContext)) {
        m_screenContext.reset();
        return false;
    }
    g_pRenderContext = &m_renderContext;
    g_pRenderState = &m_renderState;
    g_pRenderPipleline = this;
    g_uiSessionID = m_uiSessionNumber;
    // With several sessions, the first context becomes the one that later contexts share with. It
    // stays so until unInitialize replaces it.
    if (!g_bIsSingleSession && g_eglShareContext == EGL_NO_CONTEXT) {
        g_eglShareContext = m_renderContext.context;
    }
    m_presentable = new CPresentableTarget;
    CStateBlend* blend = new CStateBlend;
    if (blend != NULL) {
        // Owns the new state during the call, so it is released at the end of the block unless the
        // render state took a reference.
        ObjectPtr<CStateBlend> held(blend);
        m_renderState.setBlendState(blend, true);
    }
    m_bInitialized = true;
    return true;
}

// The order matters: first the GL objects of this pipeline, then the shared pools if this is the
// last session, then the EGL session, then the globals. The argument is not read; the stored
// screen context is used. The flag is cleared first, so a second call returns at once.
void CRenderPipeline::unInitialize(const tagScreenContext*)
{
    if (m_bOffline || !m_bInitialized) {
        return;
    }
    m_bInitialized = false;
    // GL objects of this frame go while the context is still current.
    changeCurrentContext();
    clearData();
    CRenderEngineOS* os = CRenderEngineOS::getInstance();
    // The GPU caches hold names of this context's share group: with its last context they would
    // be names of nothing, handed to the next session. They go now, while they can be deleted.
    if (os != NULL && os->getLiveSessionCount() == 1) {
        // The count is taken before unInitializeSession, so it still includes this session: 1
        // means that no other is live.
        CFrameBufferManager::getInstance()->clear();
        CRenderMeshPool::getInstance()->clear();
        CProgramPool::getInstance()->clear();
        CTexturePool::getInstance()->clear();
    }
    // True once changeCurrentContext above has succeeded. If it failed, the globals may still name
    // another session. This and the group are read before unInitializeSession is handed the
    // context.
    bool wasCurrent = g_pRenderContext == &m_renderContext;
    EGLContext group = m_renderContext.group;
    if (os != NULL) {
        os->unInitializeSession(&m_screenContext, &m_renderContext);
    }
    // Another session's globals stay as they are.
    if (wasCurrent) {
        g_pRenderContext = NULL;
        g_pRenderState = NULL;
        g_pRenderPipleline = NULL;
    }
    // New contexts share with a live one: the next of the group takes over from a context gone.
    if (g_eglShareContext != EGL_NO_CONTEXT && os != NULL && os->findLiveContext(g_eglShareContext, EGL_NO_CONTEXT) == NULL) {
        // Example: A is the share context and B belongs to the same group. When A goes, B's
        // context takes its place. With no such B the value returns to EGL_NO_CONTEXT, and the
        // next session to initialize can set it again.
        const tagRenderContext* next = os->findLiveContext(EGL_NO_CONTEXT, group);
        g_eglShareContext = next != NULL ? next->context : EGL_NO_CONTEXT;
    }
}

void CRenderPipeline::clearData()
{
    m_presentable.free();
    m_renderState.clear();
    m_renderers.clear();
}

bool CRenderPipeline::changeCurrentContext()
{
    // EGL is called just when the global names another context, so g_pRenderContext has to follow
    // what is really current on the thread. Code that makes a context current without updating it
    // would cause this call to be skipped wrongly. On failure the globals keep their old values.
    if (g_pRenderContext != &m_renderContext) {
        if (gl::MakeCurrent(m_renderContext.display, m_renderContext.surface, m_renderContext.surface,
                            m_renderContext.context) != EGL_TRUE) {
            CLog::error2(TAG, L"CRenderPipeline::changeCurrentContext: EGL make current error.");
            return false;
        }
    }
    g_pRenderContext = &m_renderContext;
    g_pRenderState = &m_renderState;
    g_pRenderPipleline = this;
    g_uiSessionID = m_uiSessionNumber;
    return true;
}

void CRenderPipeline::beginDraw()
{
    if (m_bOffline || !m_bInitialized || !changeCurrentContext()) {
        return;
    }
    // The list of the last frame is kept until here; without the clear its objects would be drawn
    // again.
    m_renderers.clear();
    CRenderMeshPool::getInstance()->rewindDynamicMesh();
    // This renderer starts the list but ends up last, as drawGroupChildrenOffline and drawViewport
    // place theirs ahead of it. endDraw relies on that when it renders the last entry to the
    // screen.
    C2DRenderer* screen = new C2DRenderer(0, 0, m_screenContext.uiWidth, m_screenContext.uiHeight, false);
    if (screen != NULL) {
        m_renderers.addLast(ObjectPtr<C2DRenderer>(screen));
    }
}

// --- leaf items ---

void CRenderPipeline::drawText(CRenderText* text)
{
    // The leaf draws follow one pattern: reject what cannot show, obtain the cache data tied to
    // the item, flush the item into it, then add the resulting objects to the current target.
    // Objects are added in call order.
    if (!canDraw() || text == NULL || text->getWidth() == 0 || text->getHeight() == 0 || currentTarget() == NULL) {
        return;
    }
    // Filled before the text is looked at, so it lies beneath the glyphs and appears even when the
    // text is empty.
    if (alphaOf(text->getBackgroundColor()) != 0) {
        fillRectangle(text->getX(), text->getY(), text->getWidth(), text->getHeight(), text->getBackgroundColor());
    }
    if (text->getText().isEmpty()) {
        return;
    }
    CRenderTextCacheData* data = CGLCacheData::obtain<CRenderTextCacheData>(text);
    if (data == NULL) {
        return;
    }
    data->flush(text);
    currentTarget()->addRenderData(data->getRenderObjects());
}

void CRenderPipeline::drawImage(CRenderImage* image)
{
    if (!canDraw() || image == NULL || image->getWidth() == 0 || image->getHeight() == 0 || currentTarget() == NULL) {
        return;
    }
    // Goes in ahead of the image's own data, so it shows through transparent parts of the image.
    if (alphaOf(image->getBackgroundColor()) != 0) {
        fillRectangle(image->getX(), image->getY(), image->getWidth(), image->getHeight(), image->getBackgroundColor());
    }
    CRenderImageCacheData* data = CGLCacheData::obtain<CRenderImageCacheData>(image);
    if (data == NULL) {
        return;
    }
    data->flush(image);
    currentTarget()->addRenderData(data->getRenderData());
}

void CRenderPipeline::drawCanvas(CRenderCanvas* canvas)
{
    if (!canDraw() || canvas == NULL || canvas->getWidth() == 0 || canvas->getHeight() == 0 || currentTarget() == NULL) {
        return;
    }
    CRenderCanvasCacheData* data = CGLCacheData::obtain<CRenderCanvasCacheData>(canvas);
    if (data == NULL) {
        return;
    }
    data->flush(canvas);
    currentTarget()->addRenderData(data->getEffect());
}

void CRenderPipeline::drawEffect(CRenderEffect* effect)
{
    // hasContent is tested before obtain, so an effect without content gets no cache data here.
    if (!canDraw() || effect == NULL || effect->getWidth() == 0 || effect->getHeight() == 0 || !effect->hasContent() ||
        currentTarget() == NULL) {
        return;
    }
    CRenderEffectCacheData* data = CGLCacheData::obtain<CRenderEffectCacheData>(effect);
    if (data == NULL) {
        return;
    }
    data->flush(effect);
    currentTarget()->addRenderData(data->getRenderObjects());
}

void CRenderPipeline::drawViewport(CRenderViewport* viewport)
{
    if (!canDraw() || viewport == NULL || viewport->getWidth() == 0 || viewport->getHeight() == 0 ||
        !viewport->hasContent() || currentTarget() == NULL) {
        return;
    }
    CRenderViewportCacheData* data = CGLCacheData::obtain<CRenderViewportCacheData>(viewport);
    if (data == NULL) {
        return;
    }
    C2DRenderer* current = currentTarget();
    data->flush(viewport, current);
    // The waving sheet renders just before the target that shows it.
    if (data->getWaverRenderer() != NULL && viewport->getContentType() == CRenderViewport::CONTENT_WAVER) {
        // Inserting at count - 1 keeps the current target last: [G, screen] becomes [G, waver,
        // screen], and later draw calls still reach the screen's renderer.
        m_renderers.insert(m_renderers.getCount() - 1, ObjectPtr<C2DRenderer>(data->getWaverRenderer()));
    }
    if (data->getEffect() != NULL) {
        current->addRenderData(data->getEffect());
    }
}

void CRenderPipeline::draw3DViewport(CRender3DViewport* viewport)
{
    if (!canDraw() || viewport == NULL || viewport->getWidth() == 0 || viewport->getHeight() == 0 || currentTarget() == NULL) {
        return;
    }
    CRender3DViewportCacheData* data = CGLCacheData::obtain<CRender3DViewportCacheData>(viewport);
    if (data != NULL) {
        // Nothing is added to the target here, unlike the other leaves: flush receives the
        // pipeline and the whole renderer list to place its output itself.
        data->flush(viewport, this, m_renderers);
    }
}

// --- groups ---

bool CRenderPipeline::isRootFirst(const CRenderGroup* group) const
{
    // The list must not be empty; drawGroup checks currentTarget first. True for a parentless
    // group while the first renderer holds no objects. The answer changes once something is added,
    // so drawGroup asks before it fills the background.
    C2DRenderer* first = m_renderers.getItem(0).getRaw();
    return group->getParent() == NULL && first != NULL && first->getRenderObjectSize() == 0;
}

void CRenderPipeline::drawGroup(CRenderGroup* group)
{
    if (!canDraw() || group == NULL || currentTarget() == NULL) {
        return;
    }
    // dynamic_cast turns a NULL cache into NULL, so a group drawn for the first time passes
    // through. drawGroupChildrenOffline reads the valid mark later, hence it is cleared before
    // that for a group with neither keep flag.
    CRenderGroupCacheData* data = dynamic_cast<CRenderGroupCacheData*>(group->getCacheData());
    if (!group->isKeepResult() && !group->isKeepContent() && data != NULL) {
        data->setCacheValid(false);
    }
    bool rootFirst = isRootFirst(group);
    if (rootFirst) {
        float angle = group->getRotationAngle();
        // The root's scale and rotation go onto the target itself, which spares an extra pass. The
        // pivot moves to the origin, the group is scaled and rotated, then moved back. With x 10
        // and pivot offset 50, cx is 60; at scale 2 a point at 70 becomes 10, then 20, then 80,
        // while the pivot stays at 60.
        if (!isUnit(group->getScaleX()) || !isUnit(group->getScaleY()) || std::fabs(angle) >= kEpsilon) {
            float cx = static_cast<float>(group->getX() + group->getPivotOffsetX());
            float cy = static_cast<float>(group->getY() + group->getPivotOffsetY());
            C3DMatrix4 toOrigin;
            // The shift in z is undone by the opposite shift in back, so the two values must
            // change together. The rotation happens between them, so turning about X or Y takes
            // this depth into account.
            toOrigin.makeTrans(-cx, -cy, 240.0f);
            C3DMatrix4 scale;
            scale.makeScale(group->getScaleX(), group->getScaleY(), 1.0f);
            C3DMatrix4 rotation;
            if (std::fabs(angle) >= kEpsilon) {
                switch (group->getRotationAxis()) {
                case CRenderGroup::AXIS_X:
                    rotation.rotateX(angle);
                    break;
                case CRenderGroup::AXIS_Y:
                    rotation.rotateY(angle);
                    break;
                case CRenderGroup::AXIS_Z:
                    rotation.rotateZ(angle);
                    break;
                }
            }
            C3DMatrix4 back;
            back.makeTrans(cx, cy, -240.0f);
            C3DMatrix4* transform = new C3DMatrix4;
            if (transform != NULL) {
                *transform = toOrigin * scale * rotation * back;
                currentTarget()->setTransformMtx(transform);
            }
        }
    }
    // Without an extra pass the background and the children go straight into the current target.
    // Otherwise drawGroupChildrenOffline fills the background, inside the group's own renderer.
    if (!isExtraPassNeeded(group)) {
        if (alphaOf(group->getBackgroundColor()) != 0) {
            fillRectangle(group->getX(), group->getY(), group->getWidth(), group->getHeight(), group->getBackgroundColor());
        }
        drawGroupChildren(group);
        return;
    }
    // A group that needs its own pass but has no area draws nothing. On the direct path above,
    // children are drawn even if their group has no size.
    if (group->getWidth() != 0 && group->getHeight() != 0) {
        drawGroupChildrenOffline(group, rootFirst);
    }
}

bool CRenderPipeline::isExtraPassNeeded(CRenderGroup* group)
{
    if (group == NULL) {
        return false;
    }
    bool cached = group->isCacheRequest() && group->isCache();
    // For the root, scale and rotation are left out of the test because drawGroup has already put
    // them on the target. Opacity still needs a pass.
    if (isRootFirst(group)) {
        if (cached || group->isKeepResult() || group->isKeepContent() || group->isLayer() || group->getOpacity() != 255) {
            return true;
        }
    } else {
        bool wrapper = group->isRenderImageWrapper();
        if (cached || group->isKeepResult() || group->isKeepContent() || group->isLayer()) {
            return true;
        }
        // Here an opacity of 254 is enough to ask for a pass, while a scale of 1.00005 is not. An
        // image wrapper gets no pass for opacity, scale or rotation alone.
        if (!wrapper && (group->getOpacity() != 255 || !isUnit(group->getScaleX()) || !isUnit(group->getScaleY()) ||
                         std::fabs(group->getRotationAngle()) >= kEpsilon)) {
            return true;
        }
    }
    // A nested layer counts just below a parent; the root goes on to the filter test.
    if (group->isNestedLayer() && group->getParent() != NULL) {
        return true;
    }
    return group->getFilterCount() > 0;
}

void CRenderPipeline::drawGroupChildren(CRenderGroup* group)
{
    if (group == NULL) {
        return;
    }
    // Index order is drawing order, so later children are added after earlier ones. A child group
    // comes back through drawGroup, which makes the walk recursive.
    for (unsigned int i = 0; i < group->getChildCount(); ++i) {
        CRenderItem* child = group->getChild(i);
        if (child == NULL) {
            continue;
        }
        // The casts are unchecked, so getKind must agree with the real class of the child. A new
        // kind needs a case here, or it falls to the default and is passed over.
        switch (child->getKind()) {
        case CRenderItem::KIND_TEXT:
            drawText(static_cast<CRenderText*>(child));
            break;
        case CRenderItem::KIND_IMAGE:
            drawImage(static_cast<CRenderImage*>(child));
            break;
        case CRenderItem::KIND_CANVAS:
            drawCanvas(static_cast<CRenderCanvas*>(child));
            break;
        case CRenderItem::KIND_EFFECT:
            drawEffect(static_cast<CRenderEffect*>(child));
            break;
        case CRenderItem::KIND_VIEWPORT:
            drawViewport(static_cast<CRenderViewport*>(child));
            break;
        case CRenderItem::KIND_3D_VIEWPORT:
            draw3DViewport(static_cast<CRender3DViewport*>(child));
            break;
        case CRenderItem::KIND_GROUP:
            drawGroup(static_cast<CRenderGroup*>(child));
            break;
        default:
            break;
        }
    }
}

void CRenderPipeline::drawGroupChildrenOffline(CRenderGroup* group, bool transformOnTarget)
{
    CRenderGroupCacheData* data = CGLCacheData::obtain<CRenderGroupCacheData>(group);
    if (data == NULL) {
        return;
    }
    // Set before the reuse test, so both littleFlush and the full path see the value for this
    // frame.
    data->setTransformOnTarget(transformOnTarget);
    // There are two ways to skip drawing the children: a kept result that is still valid, or a
    // cached group whose data is usable and already has a renderer. A viewport wrapper is barred
    // from the second.
    bool reuse = (group->isKeepResult() && data->isCacheValid()) ||
                 (!group->isRenderViewportWrapper() && group->isCache() && data->canUseCacheData() &&
                  data->getRenderer() != NULL);
    if (reuse) {
        data->littleFlush(group);
        currentTarget()->addRenderData(data->getResult());
        return;
    }
    // Read before flushRenderer, so the keep-content test below judges the state from before this
    // flush.
    bool valid = data->isCacheValid();
    // The parent steps out so that the group's renderer becomes the target. From [screen] the list
    // goes to [own], and at the end to [own, screen]. A nested group does the same one level down,
    // giving [inner, own, screen], so inner results are ready before they are needed.
    ObjectPtr<C2DRenderer> parent = m_renderers.popLast();
    C2DRenderer* own = data->flushRenderer(group);
    if (own == NULL || parent.getRaw() == NULL) {
        // Puts the parent back, so the frame goes on without this group.
        if (parent.getRaw() != NULL) {
            m_renderers.addLast(parent);
        }
        return;
    }
    own->setParent(parent.getRaw());
    m_renderers.addLast(ObjectPtr<C2DRenderer>(own));
    // Valid kept content wins over the other tests, even a dirty size. Otherwise one reason is
    // enough to draw again, including a renderer with no objects. When drawing is skipped, the
    // renderer keeps the objects it has.
    if (!(group->isKeepContent() && valid) &&
        (data->isSizeDirty() || data->isContentDirty() || group->isRenderViewportWrapper() || !group->isCache() ||
         own->getRenderObjectSize() == 0)) {
        if (alphaOf(group->getBackgroundColor()) != 0) {
            fillRectangle(group->getX(), group->getY(), group->getWidth(), group->getHeight(), group->getBackgroundColor());
        }
        drawGroupChildren(group);
    }
    // Called while the parent is still out of the list, so a renderer appended here lands after
    // the group's own and before the parent.
    data->flushFiltersAndRenderData(group, m_renderers);
    // The group's renderer renders before its parent, which shows the result.
    parent->addRenderData(data->getResult());
    m_renderers.addLast(parent);
}

// The offline counterpart of beginDraw: it changes no context and presents nothing. The target is
// sized to the group, and the renderers remain in m_renderers after the return.
void CRenderPipeline::draw2DDocument(CRenderGroup* group)
{
    if (!m_bOffline || group == NULL) {
        return;
    }
    m_renderers.clear();
    C2DRenderer* renderer = new C2DRenderer(0, 0, group->getWidth(), group->getHeight(), true);
    if (renderer != NULL) {
        m_renderers.addLast(ObjectPtr<C2DRenderer>(renderer));
        drawGroup(group);
    }
}

// --- primitives ---

void CRenderPipeline::addPrimitive(const ObjectPtr<CCacheRenderMesh>& mesh, C3DMatrix4* transform, unsigned int colour)
{
    // Takes hold of the transform before the first early return, so the matrix is released on
    // those paths too. NULL is allowed and means the mesh is drawn at its own coordinates.
    ObjectPtr<C3DMatrix4> heldTransform(transform);
    if (mesh.getRaw() == NULL || currentTarget() == NULL) {
        return;
    }
    CRDGeometry* geometry = new CRDGeometry;
    if (geometry == NULL) {
        return;
    }
    ObjectPtr<CRenderObject> held(geometry);
    ObjectPtr<CRenderPass> pass = CRenderPassFactory::createRenderPass(CProgramFactory::PT_COLOR);
    if (pass.getRaw() != NULL) {
        C3DColor c(colour);
        pass->setParam(CProgramFactory::UNI_COLOR, C3DVector4(c.getRed(), c.getGreen(), c.getBlue(), c.getAlpha()));
    }
    // The pass may be NULL here; CRDGeometry::render then returns without drawing.
    geometry->setPass(pass.getRaw());
    geometry->setRenderMesh(mesh.getRaw());
    geometry->setTransform(transform);
    currentTarget()->addRenderData(geometry);
}

namespace {
// The caller gets a bare pointer with no owner yet; addPrimitive wraps it on entry.
C3DMatrix4* translation(float x, float y)
{
    C3DMatrix4* matrix = new C3DMatrix4;
    if (matrix != NULL) {
        matrix->makeTrans(x, y, 0.0f);
    }
    return matrix;
}
} // namespace

void CRenderPipeline::drawRectangle(int x, int y, unsigned int w, unsigned int h, unsigned int colour, bool dashed)
{
    if (!canDraw() || alphaOf(colour) == 0 || w == 0 || h == 0) {
        return;
    }
    // The outline's pixels are those of the software engine's rectangle.
    addPrimitive(CRenderMeshPool::getInstance()->getRectangleMesh(w, h, dashed),
                 translation(static_cast<float>(x), static_cast<float>(y)), colour);
}

void CRenderPipeline::drawTriangle(const CPoint& a, const CPoint& b, const CPoint& c, unsigned int colour, bool dashed)
{
    // Equal points are not filtered out here. The positions are part of the mesh, so no transform
    // is passed.
    if (!canDraw() || alphaOf(colour) == 0) {
        return;
    }
    // The points as given: the outline's pixels are those of the software engine's triangle.
    addPrimitive(CRenderMeshPool::getInstance()->getTriangleMesh(a, b, c, dashed), NULL, colour);
}

void CRenderPipeline::drawLine(int x1, int y1, int x2, int y2, unsigned int colour, bool dashed)
{
    if (!canDraw() || alphaOf(colour) == 0) {
        return;
    }
    addPrimitive(CRenderMeshPool::getInstance()->getLineMesh(x1, y1, x2, y2, dashed), NULL, colour);
}

void CRenderPipeline::drawCircle(int x, int y, unsigned int radius, unsigned int colour, bool dashed)
{
    if (!canDraw() || alphaOf(colour) == 0 || radius == 0) {
        return;
    }
    // The mesh depends on the radius and the dash flag alone and the translation places it, so one
    // mesh can serve equal circles in different places. drawRectangle works the same way with its
    // size.
    addPrimitive(CRenderMeshPool::getInstance()->getCircleMesh(radius, dashed),
                 translation(static_cast<float>(x), static_cast<float>(y)), colour);
}

void CRenderPipeline::fillRectangle(int x, int y, unsigned int w, unsigned int h, unsigned int colour)
{
    if (!canDraw() || alphaOf(colour) == 0 || w == 0 || h == 0 || currentTarget() == NULL) {
        return;
    }
    CRDEffect* effect = new CRDEffect;
    if (effect == NULL) {
        return;
    }
    ObjectPtr<CRenderObject> held(effect);
    ObjectPtr<CRenderPass> pass = CRenderPassFactory::createRenderPass(CProgramFactory::PT_COLOR);
    if (pass.getRaw() != NULL) {
        C3DColor c(colour);
        pass->setParam(CProgramFactory::UNI_COLOR, C3DVector4(c.getRed(), c.getGreen(), c.getBlue(), c.getAlpha()));
    }
    effect->setPass(pass.getRaw());
    // Positions are enough, because the colour comes from the uniform set above and not from the
    // vertices.
    effect->setVertexKind(0);
    effect->setPosition(x, y, w, h);
    currentTarget()->addRenderData(effect);
}

// --- frame end ---

void CRenderPipeline::readBack()
{
    unsigned int w = m_screenContext.uiWidth;
    unsigned int h = m_screenContext.uiHeight;
    m_screenshot.createDIB(w, h, 0u);
    // A failed allocation leaves the bitmap empty, which endDraw tests before using it.
    if (m_screenshot.isEmpty()) {
        return;
    }
    // Reads the framebuffer bound at this moment, so it must run after the last renderer and
    // before present. GL returns the bottom row first, hence the flip that follows.
    gl::ReadPixels(0, 0, static_cast<GLsizei>(w), static_cast<GLsizei>(h), GL_RGBA, GL_UNSIGNED_BYTE, m_screenshot.getData());
    m_screenshot.flipVertically();
}

bool CRenderPipeline::endDraw(const String& path, unsigned int w, unsigned int h, bool screenshot)
{
    // The result answers whether a requested file was written, so with no path it is true even
    // though nothing was drawn.
    if (m_bOffline || !m_bInitialized) {
        return path.isEmpty();
    }
    unsigned int count = m_renderers.getCount();
    // Written as i + 1 < count because count is unsigned: for an empty list count - 1 would wrap
    // to a huge number.
    for (unsigned int i = 0; i + 1 < count; ++i) {
        C2DRenderer* renderer = m_renderers.getItem(i).getRaw();
        if (renderer != NULL) {
            renderer->render();
        }
    }
    if (m_presentable.getRaw() != NULL) {
        // Bound after the off-screen renderers have run, so that the clear and the last render
        // reach the screen.
        m_presentable->bind(&m_screenContext);
        m_presentable->clear();
    }
    if (count > 0 && m_renderers.getLast().getRaw() != NULL) {
        m_renderers.getLast()->render();
    }
    unsigned int sw = m_screenContext.uiWidth;
    unsigned int sh = m_screenContext.uiHeight;
    if (!path.isEmpty() || screenshot) {
        readBack();
    }
    bool written = path.isEmpty();
    // If the read failed, the bitmap is empty and written stays false.
    if (!path.isEmpty() && !m_screenshot.isEmpty()) {
        CImageParser::tagImageInfo image;
        image.format = Dralk::s_eDIBFormat;
        // Declared outside the branch because image.data may point into it until encode has run.
        CDIB fitted;
        // Scales down but not up, and a zero in w or h means full size. On a 1080 x 1920 screen,
        // 540 x 960 takes this branch; 2000 x 3000 and 0 x 960 do not.
        if (w != 0 && h != 0 && (w < sw || h < sh)) {
            CRectangle rect = CLayoutMisc::calcDestRect(0, 0, static_cast<int>(w), static_cast<int>(h), static_cast<int>(sw),
                                                        static_cast<int>(sh), CRenderImage::LAYOUT_FIT);
            fitted.createDIB(rect.getWidth(), rect.getHeight(), 0u);
            fitted.merge32DIB(0, 0, static_cast<int>(fitted.getWidth()), static_cast<int>(fitted.getHeight()),
                              m_screenshot.getData(), static_cast<int>(sw), static_cast<int>(sh), 255, CDIB::STRETCH_FILL);
            image.width = fitted.getWidth();
            image.height = fitted.getHeight();
            image.data = fitted.getData();
        } else {
            image.width = sw;
            image.height = sh;
            image.data = m_screenshot.getData();
        }
        written = CImageParser::encode(image, path);
    }
    // The simulator tool's snapshot request is set on the link's thread; the flag and the client
    // pointer are atomics, and the host stops drawing before the touch server goes.
    CScreenTouchServer* server = CScreenTouchServer::getInstance(0);
    CScreenTouchServer::CSimulationClient* client = server != NULL ? server->m_pSimulationClient.load() : NULL;
    if (client != NULL && client->m_bSnapshotRequested.load()) {
        CSimulatorService* service = CSimulatorService::getInstance();
        if (service != NULL && service->hasScreenSource()) {
            // Overwrites the bitmap that the file was encoded from, so this block has to stay
            // after the encoding.
            m_screenshot.createDIB(sw, sh, 0u);
            service->captureScreen(m_screenshot.getData(), sw, sh);
        } else {
            readBack();
        }
        if (!m_screenshot.isEmpty()) {
            client->sendBackScreenSnapshot(sw, sh, m_screenshot.getData());
        }
    }
    if (m_presentable.getRaw() != NULL) {
        // Comes after both reads, because EGL does not promise the back buffer's contents once the
        // buffers are swapped.
        m_presentable->present(&m_screenContext, &m_renderContext);
    }
    return written;
}

void CRenderPipeline::getWindowSize(unsigned int* w, unsigned int* h)
{
    // Without an initialized session m_renderContext describes no live context, so NULL is passed
    // in its place.
    CRenderEngineOS::getInstance()->getWindowSize(m_bInitialized ? &m_renderContext : NULL, w, h);
}

} // namespace Tavrel
