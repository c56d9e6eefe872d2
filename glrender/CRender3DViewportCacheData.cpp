// The 3D viewport's off-screen scene, its bloom chain and the quad that shows both.
#include "glrender/CRender3DViewportCacheData.h"

#include "glrender/CRenderPipeline.h"

namespace Tavrel {

namespace {

typedef CProgramFactory F;
// Bloom intensity and blur size must both reach this value. Below it flush counts the bloom as off
// and leaves the emissive and blur targets alone.
const float kBloomEpsilon = 0.0001f;

CRDEffect* newEffect(unsigned int type)
{
    CRDEffect* effect = new CRDEffect;
    if (effect != NULL) {
        effect->setPass(CRenderPassFactory::createRenderPass(static_cast<CProgramFactory::EProgramType>(type)).getRaw());
    }
    return effect;
}

} // namespace

CRender3DViewportCacheData::CRender3DViewportCacheData()
    : CGLCacheData(SIZE_ONLY), m_bBloom(false), m_bBlurred(false), m_fBlur(0.0f), m_uiBlurWidth(0), m_uiBlurHeight(0)
{
    m_result = newEffect(F::PT_3D_EMISSIVE_BLEND);
}

bool CRender3DViewportCacheData::isEmpty(CRender3DViewport* viewport) const
{
    return viewport == NULL || viewport->getScene() == NULL || viewport->getScene()->getCamera() == NULL;
}

// Serves the scene pair and the emissive pair alike. The first call makes both objects at the
// rectangle's size; later the target takes the rectangle on each call, and content empties both
// buffers. Either pointer may still be NULL on return, so callers test them before use.
void CRender3DViewportCacheData::prepareTarget(ObjectPtr<C2DRenderer>& target, ObjectPtr<CRD3DRenderer>& renderer,
                                               const CRectangle& rect, bool size, bool content, bool emissive)
{
    if (target.getRaw() == NULL) {
        target = new C2DRenderer(rect.getX(), rect.getY(), rect.getWidth(), rect.getHeight(), true);
    } else {
        target->flushData(rect.getX(), rect.getY(), rect.getWidth(), rect.getHeight());
    }
    // The renderer exists before it is used, also when no size change was reported.
    if (renderer.getRaw() == NULL) {
        renderer = new CRD3DRenderer(rect.getWidth(), rect.getHeight(), emissive);
    } else if (size) {
        renderer->flushData(rect.getWidth(), rect.getHeight());
    }
    if (target.getRaw() == NULL || renderer.getRaw() == NULL) {
        return;
    }
    if (content) {
        target->clearRenderBuffer();
        renderer->clearRenderBuffer();
    }
}

// Gives one step of the blur chain its target, empty of render data, so that the step's quad is
// not added beside the one of an earlier flush. The member keeps ownership of the returned target.
C2DRenderer* CRender3DViewportCacheData::blurTarget(ObjectPtr<C2DRenderer>& target, unsigned int w, unsigned int h)
{
    if (target.getRaw() == NULL) {
        target = new C2DRenderer(0, 0, w, h, true);
    } else {
        target->flushData(0, 0, w, h);
        target->clearRenderData();
    }
    return target.getRaw();
}

// The last renderer in the list is the one that shows the viewport. The off-screen targets go in
// just before it, at count - 1, and so keep the order in which they are added: scene, emissive,
// shrunk, blurred in x, blurred in y. That way a picture is ready before the step or quad that
// reads it.
void CRender3DViewportCacheData::flush(CRender3DViewport* viewport, CRenderPipeline* pipeline, List2<ObjectPtr<C2DRenderer>>& renderers)
{
    if (viewport == NULL || pipeline == NULL || renderers.getCount() == 0 || m_result.getRaw() == NULL) {
        return;
    }
    CRectangle rect(viewport->getX(), viewport->getY(), viewport->getWidth(), viewport->getHeight());
    CRender3DScene* scene = viewport->getScene();
    bool wasBloom = m_bBloom;
    // The test for a scene comes first and guards the two getters. It also lets the code below
    // read the blur size through scene without a new test wherever m_bBloom is true.
    m_bBloom = scene != NULL && scene->getBloomIntensity() >= kBloomEpsilon && scene->getEmissiveBlurSize() >= kBloomEpsilon;
    // A bloom switched on or off since the last draw changes what the result adds.
    bool redraw = m_bSize || m_bContent || m_bBloom != wasBloom;
    prepareTarget(m_sceneTarget, m_sceneRenderer, rect, m_bSize, m_bContent, false);
    if (m_bBloom) {
        if (m_down.getRaw() == NULL) {
            m_down = newEffect(F::PT_3D_EMISSIVE_DOWN_FILTER);
            m_blurH = newEffect(F::PT_3D_EMISSIVE_BLUR);
            m_blurV = newEffect(F::PT_3D_EMISSIVE_BLUR);
        }
        // Asked before prepareTarget makes the target: a new emissive target holds no picture yet
        // and needs a full draw.
        redraw = redraw || m_emissiveTarget.getRaw() == NULL;
        prepareTarget(m_emissiveTarget, m_emissiveRenderer, rect, m_bSize, m_bContent, true);
    }
    if (m_sceneTarget.getRaw() == NULL || m_sceneRenderer.getRaw() == NULL) {
        return;
    }
    if (redraw) {
        m_sceneTarget->clearRenderData();
        m_sceneRenderer->clearRenderItem();
        if (m_bBloom && m_emissiveTarget.getRaw() != NULL && m_emissiveRenderer.getRaw() != NULL) {
            m_emissiveTarget->clearRenderData();
            m_emissiveRenderer->clearRenderItem();
        }
    }
    flushRenderData(viewport, pipeline, redraw);
    // The early returns above leave both flags set, so a flush that could not get its targets
    // tries again with the same changes pending.
    if (redraw) {
        m_bSize = false;
        m_bContent = false;
    }
    m_bMerge = false;
    // Unchanged, the targets keep their last picture and are not rendered again.
    if (redraw) {
        m_sceneTarget->setBufferDirty();
        renderers.insert(renderers.getCount() - 1, m_sceneTarget);
    }
    if (m_bBloom && m_emissiveTarget.getRaw() != NULL && m_down.getRaw() != NULL && m_blurH.getRaw() != NULL &&
        m_blurV.getRaw() != NULL) {
        CTextureTarget* emissive = m_emissiveTarget->getRenderTarget();
        unsigned int w = emissive != NULL ? emissive->getWidth() : rect.getWidth();
        unsigned int h = emissive != NULL ? emissive->getHeight() : rect.getHeight();
        float blur = scene->getEmissiveBlurSize();
        if (redraw) {
            m_emissiveTarget->setBufferDirty();
            renderers.insert(renderers.getCount() - 1, m_emissiveTarget);
        }
        // The blur targets keep their pictures while the emissive picture, its size and the blur
        // stay as they were.
        bool blurAgain = redraw || !m_bBlurred || blur != m_fBlur || w != m_uiBlurWidth || h != m_uiBlurHeight;
        // Stays false if the loop below returns early, which makes the next flush with bloom run
        // the chain again. When the chain is skipped as still valid, the assignment after the loop
        // puts it back to true.
        m_bBlurred = false;
        m_fBlur = blur;
        m_uiBlurWidth = w;
        m_uiBlurHeight = h;
        // into points to the member, not to its target, because blurTarget may make that target
        // during the loop. For the same reason the sources of steps 1 and 2 are NULL here and are
        // read from the step before.
        struct tagStep {
            ObjectPtr<C2DRenderer>* into;
            C2DRenderer* from;
            CRDEffect* effect;
        } steps[3] = {{&m_downTarget, m_emissiveTarget.getRaw(), m_down.getRaw()},
                      {&m_blurHTarget, NULL, m_blurH.getRaw()},
                      {&m_blurVTarget, NULL, m_blurV.getRaw()}};
        for (int i = 0; i < 3 && blurAgain; ++i) {
            C2DRenderer* into = blurTarget(*steps[i].into, w / 2, h / 2);
            C2DRenderer* from = i == 0 ? steps[0].from : steps[i - 1].into->getRaw();
            if (into == NULL || from == NULL) {
                return;
            }
            renderers.insert(renderers.getCount() - 1, *steps[i].into);
            from->setBufferDirty();
            CRDEffect* effect = steps[i].effect;
            effect->setPosition(0, 0, w / 2, h / 2);
            effect->setUV(0.0f, 1.0f, 1.0f, -1.0f);
            CRenderPass* pass = effect->getPass();
            if (pass != NULL) {
                pass->setTexture(from->getRTColorBuffer(), F::SAM_TEXTURE);
                // Step 1 blurs along x, step 2 along y. A blur of 4 on an 800 by 600 picture gives
                // (0.005, 0) and then (0, 0.00667).
                if (i > 0) {
                    // Offsets relative to the full emissive size, as the blur program takes them.
                    pass->setParam(F::UNI_3D_EMISSIVE_BLUR_SIZE, i == 1 ? blur / static_cast<float>(w) : 0.0f,
                                   i == 2 ? blur / static_cast<float>(h) : 0.0f);
                    // Both blur steps get 1 here. The scene's bloom intensity is set on the
                    // result's pass in flushRenderData, so it is not applied again in each blur.
                    pass->setParam(F::UNI_3D_BLOOM_INTENSITY, 1.0f);
                    pass->setParam(F::UNI_ALPHA, 1.0f);
                }
            }
            into->addRenderData(effect);
        }
        m_bBlurred = m_blurVTarget.getRaw() != NULL;
        if (m_result->getPass() != NULL && m_bBlurred) {
            m_result->getPass()->setTexture(m_blurVTarget->getRTColorBuffer(), F::SAM_EMISSIVE_TEXTURE);
        }
    }
    renderers.getLast()->addRenderData(m_result.getRaw());
}

// Called by flush, which has checked the viewport, the pipeline and the scene pair and has emptied
// the old items; none of that is tested again here.
void CRender3DViewportCacheData::flushRenderData(CRender3DViewport* viewport, CRenderPipeline* pipeline, bool redraw)
{
    CRDEffect* result = m_result.getRaw();
    if (result == NULL) {
        return;
    }
    if (redraw) {
        CRender3DScene* scene = viewport->getScene();
        pipeline->draw3DScene(scene, m_sceneRenderer.getRaw());
        m_sceneTarget->addRenderData(m_sceneRenderer.getRaw());
        if (m_bBloom && m_emissiveRenderer.getRaw() != NULL && m_emissiveTarget.getRaw() != NULL) {
            pipeline->draw3DScene(scene, m_emissiveRenderer.getRaw());
            m_emissiveTarget->addRenderData(m_emissiveRenderer.getRaw());
        }
        CRenderPass* pass = result->getPass();
        if (pass != NULL) {
            pass->setTexture(m_sceneTarget->getRTColorBuffer(), F::SAM_TEXTURE);
            pass->setParam(F::UNI_3D_BLOOM_INTENSITY, scene != NULL ? scene->getBloomIntensity() : 0.0f);
            pass->setParam(F::UNI_3D_ENABLE_EMISSIVE_EFFECT, m_bBloom ? 1 : 0);
        }
        result->setUV(0.0f, 1.0f, 1.0f, -1.0f);
    }
    // Outside the redraw branch, so a viewport that only moved shows its kept picture at the new
    // place.
    result->setPosition(viewport->getX(), viewport->getY(), viewport->getWidth(), viewport->getHeight());
}

} // namespace Tavrel
