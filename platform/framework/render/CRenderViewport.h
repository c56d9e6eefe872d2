// CRenderViewport: the render item (kind 5) that shows what lies beneath it: a transparent
// cut-out, a copy of it through the parent group's filters, or a waving image. Its parent group
// (the wrapper) gives the scale, opacity and filters.
#pragma once

#include "platform/framework/base/String.h"
#include "platform/framework/render/CRenderItem.h"

namespace Tavrel {

class CRenderViewport : public CRenderItem {
public:
    // 0: no content record, nothing is drawn.
    enum EContentType : int { CONTENT_NONE = 0, CONTENT_CUT_OUT = 5, CONTENT_COPY_BENEATH = 6, CONTENT_WAVER = 7 };

    // The waver's image and the four grid parameters of the waver mesh, in its order.
    struct tagWaver {
        tagWaver() : iPackageIndex(-1), uiColumns(0), uiRows(0), uiWidth(0), uiHeight(0) {}
        String strImageName;
        int iPackageIndex;  // -1: the name is a file
        unsigned int uiColumns;
        unsigned int uiRows;
        unsigned int uiWidth;
        unsigned int uiHeight;
    };

    CRenderViewport();
    virtual ~CRenderViewport() {}

    EContentType getContentType() const { return m_eContentType; }
    bool hasContent() const { return m_eContentType != CONTENT_NONE; }

    void setCutOut();
    void setCopyBeneath();
    // NULL unless the content is the waver.
    const tagWaver* getWaver() const { return m_eContentType == CONTENT_WAVER ? &m_waver : NULL; }
    void setWaver(const tagWaver& waver);
    void clearContent();

    TAVREL_DECLARE_ALLOCATOR("CRenderViewport")

private:
    void setContentType(EContentType type);

    EContentType m_eContentType;
    tagWaver m_waver;
};

} // namespace Tavrel
