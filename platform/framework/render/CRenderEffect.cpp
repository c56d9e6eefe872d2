// CRenderEffect: the content record and its notify calls.
#include "platform/framework/render/CRenderEffect.h"

namespace Tavrel {

CRenderEffect::CRenderEffect() : CRenderItem(KIND_EFFECT), m_eContentType(CONTENT_NONE), m_pUserShader(NULL) {}

void CRenderEffect::setContentType(EContentType type)
{
    m_eContentType = type;
    notifyContentChanged();
}

const CRenderEffect::tagColorRipple* CRenderEffect::getColorRipple() const
{
    return m_eContentType == CONTENT_COLOR_RIPPLE ? &m_colorRipple : NULL;
}

void CRenderEffect::setColorRipple(const tagColorRipple& record)
{
    m_colorRipple = record;
    setContentType(CONTENT_COLOR_RIPPLE);
}

const CRenderEffect::tagImageBlend* CRenderEffect::getImageBlend() const
{
    return m_eContentType == CONTENT_IMAGE_BLEND ? &m_imageBlend : NULL;
}

void CRenderEffect::setImageBlend(const tagImageBlend& record)
{
    m_imageBlend = record;
    setContentType(CONTENT_IMAGE_BLEND);
}

const CRenderEffect::tagArcProgressBar* CRenderEffect::getArcProgressBar() const
{
    return m_eContentType == CONTENT_ARC_PROGRESSBAR ? &m_arcProgressBar : NULL;
}

void CRenderEffect::setArcProgressBar(const tagArcProgressBar& record)
{
    m_arcProgressBar = record;
    setContentType(CONTENT_ARC_PROGRESSBAR);
}

CRenderUserShader* CRenderEffect::getUserShader() const
{
    return m_eContentType == CONTENT_USER_SHADER ? m_pUserShader : NULL;
}

void CRenderEffect::setUserShader(CRenderUserShader* shader)
{
    m_pUserShader = shader;
    setContentType(shader != NULL ? CONTENT_USER_SHADER : CONTENT_NONE);
}

void CRenderEffect::clearContent()
{
    m_pUserShader = NULL;
    setContentType(CONTENT_NONE);
}

} // namespace Tavrel
