// CRenderEffect: the render item (kind 4) drawn by an effect program: a colour ripple, a blend of
// two images, an arc progress bar or a user shader, chosen by its content record.
#pragma once

#include "platform/framework/base/String.h"
#include "platform/framework/geometry/CPoint.h"
#include "platform/framework/render/CRenderItem.h"

namespace Tavrel {

class CRenderUserShader;

class CRenderEffect : public CRenderItem {
public:
    // 0: no record, nothing is drawn.
    enum EContentType : int {
        CONTENT_NONE = 0,
        CONTENT_COLOR_RIPPLE = 1,
        CONTENT_IMAGE_BLEND = 2,
        CONTENT_ARC_PROGRESSBAR = 3,
        CONTENT_USER_SHADER = 4
    };

    struct tagColorRipple {
        tagColorRipple()
            : uiBackgroundColor(0), uiRippleColor(0), uiCornerRadiusX(0), uiCornerRadiusY(0), uiRippleRadius(0)
        {
        }
        unsigned int uiBackgroundColor;  // 0xAARRGGBB
        unsigned int uiRippleColor;
        unsigned int uiCornerRadiusX;
        unsigned int uiCornerRadiusY;
        unsigned int uiRippleRadius;
        CPoint touchPoint;
    };

    struct tagBlendImage {
        tagBlendImage() : uiAlphaPercent(100), iPackageIndex(-1) {}
        unsigned int uiAlphaPercent;
        int iPackageIndex;  // -1: the name is a file
        String strName;
    };
    struct tagImageBlend {
        tagBlendImage first;
        tagBlendImage second;
    };

    // The arc parameters in the order the arc mesh takes them, the current value, the bar colour
    // and a texture (empty: a plain colour bar).
    struct tagArcProgressBar {
        tagArcProgressBar()
            : iCenterX(0), iCenterY(0), uiRadius(0), uiThickness(0), fStartAngle(0.0f), fEndAngle(0.0f),
              iMinimum(0), iMaximum(100), bClockwise(true), iValue(0), uiBarColor(0)
        {
        }
        int iCenterX;
        int iCenterY;
        unsigned int uiRadius;
        unsigned int uiThickness;
        float fStartAngle;
        float fEndAngle;
        int iMinimum;
        int iMaximum;
        bool bClockwise;
        int iValue;
        unsigned int uiBarColor;  // 0xAARRGGBB
        String strTextureName;
    };

    CRenderEffect();
    virtual ~CRenderEffect() {}

    EContentType getContentType() const { return m_eContentType; }
    bool hasContent() const { return m_eContentType != CONTENT_NONE; }

    // Each getter answers NULL unless the content is of its type. The setters copy the record.
    const tagColorRipple* getColorRipple() const;
    void setColorRipple(const tagColorRipple& record);
    const tagImageBlend* getImageBlend() const;
    void setImageBlend(const tagImageBlend& record);
    const tagArcProgressBar* getArcProgressBar() const;
    void setArcProgressBar(const tagArcProgressBar& record);
    // Not owned: the caller keeps the shader alive while the effect is drawn. NULL removes it.
    CRenderUserShader* getUserShader() const;
    void setUserShader(CRenderUserShader* shader);
    void clearContent();

    TAVREL_DECLARE_ALLOCATOR("CRenderEffect")

private:
    void setContentType(EContentType type);

    EContentType m_eContentType;
    tagColorRipple m_colorRipple;
    tagImageBlend m_imageBlend;
    tagArcProgressBar m_arcProgressBar;
    CRenderUserShader* m_pUserShader;  // not owned
};

} // namespace Tavrel
