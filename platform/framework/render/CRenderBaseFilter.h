// CRenderBaseFilter and the filter records of a render group (glass, mask, rectangle
// anti-aliasing, reflection, colour ripple, water ripple): a type code, the record's own
// cache-data slot (the engine's filter object) and each record's fields.
#pragma once

#include "containers/Array2.h"
#include "platform/framework/base/String.h"
#include "platform/framework/geometry/CPoint.h"
#include "platform/framework/render/CRenderCacheData.h"
#include "window/CCursor.h"

namespace Tavrel {

class CRenderGroup;

class CRenderBaseFilter : public Object {
public:
    // Other codes make no filter.
    enum EType : int {
        TYPE_NONE = 0,
        TYPE_GLASS = 1,
        TYPE_MASK = 2,
        TYPE_RECT_ANTI_ALIASING = 3,
        TYPE_REFLECTION = 4,
        TYPE_COLOR_RIPPLE = 5,
        TYPE_WATER_RIPPLE = 6
    };

    explicit CRenderBaseFilter(int type) : m_iType(type), m_pGroup(NULL) {}
    // Leaves its group's filter list.
    virtual ~CRenderBaseFilter();

    int getType() const { return m_iType; }

    // The record's own slot: NULL until an engine makes its filter object for it.
    CRenderCacheData* getCacheData() const { return m_cacheSlot.get(); }
    void setCacheData(CRenderCacheData* data) { m_cacheSlot.set(data); }
    void releaseCacheData() { m_cacheSlot.release(); }

    // The group whose filter list holds this record; NULL when none.
    CRenderGroup* getGroup() const { return m_pGroup; }

    TAVREL_DECLARE_ALLOCATOR("CRenderBaseFilter")

protected:
    // A field changed: the record's own cache data, then its group (filter and content).
    void notifyChanged();
    // Only the record's own cache data (the touches of a ripple, read at every flush).
    void notifyOwnCacheData();

private:
    friend class CRenderGroup;

    CRenderBaseFilter(const CRenderBaseFilter&);
    CRenderBaseFilter& operator=(const CRenderBaseFilter&);

    int m_iType;
    CRenderGroup* m_pGroup;  // not owned: set by CRenderGroup::addFilter
    CRenderCacheSlot m_cacheSlot;
};

// An image by package index (-1: the name is a file) and name, as the filters reference them.
#define TAVREL_FILTER_IMAGE_ACCESSORS                                            \
    const String& getImageName() const { return m_strImageName; }                \
    int getPackageIndex() const { return m_iPackageIndex; }                      \
    void setImage(const String& name, int packageIndex)                          \
    {                                                                            \
        m_strImageName = name;                                                   \
        m_iPackageIndex = packageIndex;                                          \
        notifyChanged();                                                         \
    }

// Type 1: a blurred copy of what lies beneath with an overlay image.
class CRenderFltGlass : public CRenderBaseFilter {
public:
    CRenderFltGlass() : CRenderBaseFilter(TYPE_GLASS), m_uiBlurStrength(0), m_iPackageIndex(-1) {}

    unsigned int getBlurStrength() const { return m_uiBlurStrength; }
    void setBlurStrength(unsigned int strength)
    {
        m_uiBlurStrength = strength;
        notifyChanged();
    }
    // The overlay image.
    TAVREL_FILTER_IMAGE_ACCESSORS

    TAVREL_DECLARE_ALLOCATOR("CRenderFltGlass")

private:
    unsigned int m_uiBlurStrength;
    int m_iPackageIndex;
    String m_strImageName;
};

// Type 2: every pixel's alpha multiplied by the mask image's alpha at the same place.
class CRenderFltMask : public CRenderBaseFilter {
public:
    CRenderFltMask() : CRenderBaseFilter(TYPE_MASK), m_iPackageIndex(-1) {}

    // The mask image.
    TAVREL_FILTER_IMAGE_ACCESSORS

    TAVREL_DECLARE_ALLOCATOR("CRenderFltMask")

private:
    int m_iPackageIndex;
    String m_strImageName;
};

// Type 3: smooth edges over a margin; a margin of 0 makes no filter.
class CRenderFltRectAntiAliasing : public CRenderBaseFilter {
public:
    CRenderFltRectAntiAliasing() : CRenderBaseFilter(TYPE_RECT_ANTI_ALIASING), m_uiMargin(0) {}

    // Pixels.
    unsigned int getMargin() const { return m_uiMargin; }
    void setMargin(unsigned int margin)
    {
        m_uiMargin = margin;
        notifyChanged();
    }

    TAVREL_DECLARE_ALLOCATOR("CRenderFltRectAntiAliasing")

private:
    unsigned int m_uiMargin;
};

// Type 4: a mirrored strip of the group's bottom rows below it, faded by a gradient image.
class CRenderFltReflection : public CRenderBaseFilter {
public:
    CRenderFltReflection()
        : CRenderBaseFilter(TYPE_REFLECTION), m_uiHeight(0), m_uiGap(0), m_iPackageIndex(-1), m_bProgram(false)
    {
    }

    // Pixels; 0 makes no reflection.
    unsigned int getReflectionHeight() const { return m_uiHeight; }
    void setReflectionHeight(unsigned int height)
    {
        m_uiHeight = height;
        notifyChanged();
    }
    // Pixels between the group and its reflection.
    unsigned int getGap() const { return m_uiGap; }
    void setGap(unsigned int gap)
    {
        m_uiGap = gap;
        notifyChanged();
    }
    // The gradient image.
    TAVREL_FILTER_IMAGE_ACCESSORS
    // Fade by a program instead of the gradient image.
    bool isProgram() const { return m_bProgram; }
    void setProgram(bool on)
    {
        m_bProgram = on;
        notifyChanged();
    }

    TAVREL_DECLARE_ALLOCATOR("CRenderFltReflection")

private:
    unsigned int m_uiHeight;
    unsigned int m_uiGap;
    int m_iPackageIndex;
    String m_strImageName;
    bool m_bProgram;
};

// Type 5: a coloured circle spreading from a touch point.
class CRenderFltColorRipple : public CRenderBaseFilter {
public:
    CRenderFltColorRipple() : CRenderBaseFilter(TYPE_COLOR_RIPPLE), m_bOn(false), m_uiColor(0), m_uiRadius(0) {}

    bool isOn() const { return m_bOn; }
    void setOn(bool on)
    {
        m_bOn = on;
        notifyChanged();
    }
    // 0xAARRGGBB.
    unsigned int getColor() const { return m_uiColor; }
    void setColor(unsigned int color)
    {
        m_uiColor = color;
        notifyChanged();
    }
    unsigned int getRadius() const { return m_uiRadius; }
    void setRadius(unsigned int radius)
    {
        m_uiRadius = radius;
        notifyChanged();
    }
    const CPoint& getTouchPoint() const { return m_touchPoint; }
    void setTouchPoint(const CPoint& point)
    {
        m_touchPoint = point;
        notifyChanged();
    }

    TAVREL_DECLARE_ALLOCATOR("CRenderFltColorRipple")

private:
    bool m_bOn;
    unsigned int m_uiColor;
    unsigned int m_uiRadius;
    CPoint m_touchPoint;
};

// Type 6: the group seen through water disturbed where it is touched.
class CRenderFltWaterRipple : public CRenderBaseFilter {
public:
    CRenderFltWaterRipple() : CRenderBaseFilter(TYPE_WATER_RIPPLE), m_uiDropRadius(0), m_iDamping(0) {}
    virtual ~CRenderFltWaterRipple() {}

    // Cells; the engine treats 0 as 1.
    unsigned int getDropRadius() const { return m_uiDropRadius; }
    void setDropRadius(unsigned int radius)
    {
        m_uiDropRadius = radius;
        notifyChanged();
    }
    // The damping divisor; the engine treats 0 as 7.
    int getDamping() const { return m_iDamping; }
    void setDamping(int damping)
    {
        m_iDamping = damping;
        notifyChanged();
    }

    // The touches on the group (absolute pixels). Replacing a touch of the same id keeps its
    // place; only the record's own cache data is told.
    unsigned int getCursorCnt() const { return m_cursors.getCount(); }
    // A default cursor past the count.
    CCursor getCursorByIndex(unsigned int index) const { return m_cursors.getItem(index); }
    bool setCursor(const CCursor& cursor);
    bool removeCursor(unsigned int id);
    void clearCursors();

    // The engine's notice that the water is at rest; does nothing here.
    virtual void onWaterAtRest() {}

    TAVREL_DECLARE_ALLOCATOR("CRenderFltWaterRipple")

private:
    unsigned int m_uiDropRadius;
    int m_iDamping;
    Array2<CCursor> m_cursors;
};

#undef TAVREL_FILTER_IMAGE_ACCESSORS

} // namespace Tavrel
