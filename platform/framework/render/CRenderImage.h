// CRenderImage: the render item (kind 2) that shows a picture, named (image pool or package entry)
// or from its own pixel stream, at its natural size, fitted or filling its box.
#pragma once

#include "platform/framework/base/String.h"
#include "platform/framework/geometry/CRectangle.h"
#include "platform/framework/render/CRenderItem.h"

namespace Tavrel {

class CRenderImage : public CRenderItem {
public:
    // 0 natural size placed at the offset (clipped to the box), 1 fit keeping the aspect,
    // 2 fill the box; other values draw nothing.
    enum ELayout : int { LAYOUT_NATURAL = 0, LAYOUT_FIT = 1, LAYOUT_FILL = 2 };

    CRenderImage();
    virtual ~CRenderImage() {}

    // The picture by name; the package index selects an entry of the image package, -1 reads the
    // name as a file. The name is also the engines' texture key.
    const String& getImageName() const { return m_strImageName; }
    int getPackageIndex() const { return m_iPackageIndex; }
    void setImage(const String& name, int packageIndex = -1);

    ELayout getLayout() const { return m_eLayout; }
    void setLayout(ELayout layout);

    // Used by layout 0.
    int getOffsetX() const { return m_iOffsetX; }
    int getOffsetY() const { return m_iOffsetY; }
    void setOffset(int x, int y);

    // The own pixel stream: RGBA bytes, width x height x 4; NULL for a named image. Not owned: the
    // caller keeps the buffer alive while the image is drawn, and calls setImageStream again (or
    // setImageStreamDirty(true)) after changing its pixels. Setting a stream marks it dirty.
    const unsigned char* getImageStream() const { return m_pStream; }
    unsigned int getImageStreamWidth() const { return m_uiStreamWidth; }
    unsigned int getImageStreamHeight() const { return m_uiStreamHeight; }
    void setImageStream(const unsigned char* pixels, unsigned int width, unsigned int height);
    // Whether the stream changed since the engine last uploaded it; the engine clears it.
    bool isImageStreamDirty() const { return m_bStreamDirty; }
    void setImageStreamDirty(bool dirty);

    // The part of the picture shown; used when its width and height are both non-zero.
    const CRectangle& getSourceRect() const { return m_rcSource; }
    void setSourceRect(const CRectangle& rect);

    TAVREL_DECLARE_ALLOCATOR("CRenderImage")

private:
    String m_strImageName;
    int m_iPackageIndex;
    ELayout m_eLayout;
    int m_iOffsetX;
    int m_iOffsetY;
    const unsigned char* m_pStream;  // not owned
    unsigned int m_uiStreamWidth;
    unsigned int m_uiStreamHeight;
    bool m_bStreamDirty;
    CRectangle m_rcSource;
};

} // namespace Tavrel
