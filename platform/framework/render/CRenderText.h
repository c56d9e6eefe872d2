// CRenderText: the framework's text item (kind 1): the text, its font, colours, wrapping, layout and
// omission settings, and the embedded layout information that the text layout fills and both
// render engines draw from.
#pragma once

#include "platform/framework/base/String.h"
#include "platform/framework/render/CRenderItem.h"
#include "platform/framework/render/CRenderTextLayoutInfo.h"

namespace Tavrel {

class CRenderText : public CRenderItem {
public:
    // Paragraph direction: 1 right-to-left; any other value left-to-right.
    enum EBiDiMode : int { BIDI_MODE_LTR = 0, BIDI_MODE_RTL = 1 };
    // 0 none, 1 by character, any other value by word.
    enum EWrapMode : int { WRAP_NONE = 0, WRAP_CHARACTER = 1, WRAP_WORD = 2 };
    enum EHorizontalLayout : int { HORIZONTAL_LEFT = 0, HORIZONTAL_CENTER = 1, HORIZONTAL_RIGHT = 2 };
    enum EVerticalLayout : int { VERTICAL_TOP = 0, VERTICAL_CENTER = 1, VERTICAL_BOTTOM = 2 };
    // Style bits.
    enum EStyle : unsigned int { STYLE_BOLD = 1, STYLE_ITALIC = 2 };

    // Characters start .. start + length - 1 of the text take color (unless its alpha is 0).
    struct tagColorRange {
        unsigned int start;
        unsigned int length;
        unsigned int color;  // 0xAARRGGBB
    };

    // Omission and explicit placement of the laid-out text.
    struct tagOffsetInfo {
        tagOffsetInfo()
            : omission(false), explicitX(false), explicitY(false), xOffset(0), yOffset(0), secondCopy(false), gap(0)
        {
        }
        bool omission;        // shorten the text with omissionText when it does not fit
        String omissionText;
        bool explicitX;       // xOffset replaces the horizontal layout
        bool explicitY;       // yOffset replaces the vertical layout
        int xOffset;
        int yOffset;
        bool secondCopy;      // a scrolling text draws a second copy after the first
        int gap;              // between the two copies
    };

    CRenderText();
    virtual ~CRenderText();

    const String& getText() const { return m_strText; }
    void setText(const String& text) { m_strText = text; notifyContentChanged(); }

    EBiDiMode getBiDiMode() const { return m_eBiDiMode; }
    void setBiDiMode(EBiDiMode mode) { m_eBiDiMode = mode; notifyContentChanged(); }
    EWrapMode getWrapMode() const { return m_eWrapMode; }
    void setWrapMode(EWrapMode mode) { m_eWrapMode = mode; notifyContentChanged(); }
    int getLineSpacing() const { return m_iLineSpacing; }
    void setLineSpacing(int spacing) { m_iLineSpacing = spacing; notifyContentChanged(); }
    EHorizontalLayout getHorizontalLayout() const { return m_eHorizontalLayout; }
    void setHorizontalLayout(EHorizontalLayout layout) { m_eHorizontalLayout = layout; notifyContentChanged(); }
    EVerticalLayout getVerticalLayout() const { return m_eVerticalLayout; }
    void setVerticalLayout(EVerticalLayout layout) { m_eVerticalLayout = layout; notifyContentChanged(); }

    unsigned int getColor() const { return m_uiColor; }
    void setColor(unsigned int color) { m_uiColor = color; notifyContentChanged(); }
    unsigned int getGlowColor() const { return m_uiGlowColor; }
    void setGlowColor(unsigned int color) { m_uiGlowColor = color; notifyContentChanged(); }
    // NULL when the text has none; valid until the next setColorRange.
    const tagColorRange* getColorRange() const { return m_pColorRange; }
    // Keeps a copy; NULL removes the range. False when the copy cannot be allocated.
    bool setColorRange(const tagColorRange* range);

    const String& getFontName() const { return m_strFontName; }
    void setFontName(const String& name) { m_strFontName = name; notifyContentChanged(); }
    // Pixels.
    unsigned int getFontSize() const { return m_uiFontSize; }
    void setFontSize(unsigned int size) { m_uiFontSize = size; notifyContentChanged(); }
    // EStyle bits.
    unsigned int getFontStyle() const { return m_uiFontStyle; }
    void setFontStyle(unsigned int style) { m_uiFontStyle = style; notifyContentChanged(); }

    // NULL when the text has none; valid until the next setOffsetInfo.
    const tagOffsetInfo* getOffsetInfo() const { return m_pOffsetInfo; }
    // Keeps a copy; NULL removes the record. False when the copy cannot be allocated.
    bool setOffsetInfo(const tagOffsetInfo* info);

    CRenderTextLayoutInfo& getLayoutInfo() { return m_layoutInfo; }
    const CRenderTextLayoutInfo& getLayoutInfo() const { return m_layoutInfo; }

    TAVREL_DECLARE_ALLOCATOR("CRenderText")

private:
    // Heap copies of the optional records come from the memory manager.
    struct tagColorRangeBox : tagColorRange {
        TAVREL_DECLARE_ALLOCATOR("CRenderText::tagColorRange")
    };
    struct tagOffsetInfoBox : tagOffsetInfo {
        TAVREL_DECLARE_ALLOCATOR("CRenderText::tagOffsetInfo")
    };

    String m_strText;
    EBiDiMode m_eBiDiMode;
    EWrapMode m_eWrapMode;
    int m_iLineSpacing;
    EHorizontalLayout m_eHorizontalLayout;
    EVerticalLayout m_eVerticalLayout;
    unsigned int m_uiColor;
    unsigned int m_uiGlowColor;
    tagColorRangeBox* m_pColorRange;  // owned
    String m_strFontName;
    unsigned int m_uiFontSize;
    unsigned int m_uiFontStyle;
    tagOffsetInfoBox* m_pOffsetInfo;  // owned
    CRenderTextLayoutInfo m_layoutInfo;
};

} // namespace Tavrel
