// CRenderItem: base of the framework's 2D render items: kind, box, position, parent group,
// background colour and the cache-data slot. The text layout and both render engines read it.
//
// Notify mapping (which change calls which notify operation of the item's cache data):
// - size: width, height;
// - merge: position, background colour (a group: also content, its cached picture holds it),
//   a group's opacity, rotation, pivot and scale;
// - content: text, font, image, pixel stream, canvas elements, effect and viewport records,
//   a group's switches; every setter of CRenderText (text, font, colours, layout);
// - filter: a group's filter list (the group's content too); a filter record's field calls
//   notifyFilterPropertyChanged on the record's own slot, then its group's filter and content
//   (a water ripple's touches: the record's own slot only);
// - children: a group's child list.
// Every notification then calls notifyContentPropertyChanged on each ancestor group's cache data:
// a change inside a cached group changes the group's picture.
#pragma once

#include "platform/framework/base/Object.h"
#include "platform/framework/render/CRenderCacheData.h"

namespace Tavrel {

class CRenderGroup;

class CRenderItem : public Object {
public:
    // The kind codes are the contract with the engines.
    enum EKind : int {
        KIND_NONE = 0,
        KIND_TEXT = 1,
        KIND_IMAGE = 2,
        KIND_CANVAS = 3,
        KIND_EFFECT = 4,
        KIND_VIEWPORT = 5,
        KIND_3D_VIEWPORT = 6,
        KIND_GROUP = 7
    };

    explicit CRenderItem(EKind kind)
        : m_eKind(kind), m_uiWidth(0), m_uiHeight(0), m_iX(0), m_iY(0), m_uiBackgroundColor(0), m_pParent(NULL)
    {
    }
    // Leaves its parent group's child list; the cache data is released.
    virtual ~CRenderItem();

    EKind getKind() const { return m_eKind; }

    // The item's box in pixels.
    unsigned int getWidth() const { return m_uiWidth; }
    unsigned int getHeight() const { return m_uiHeight; }
    void setWidth(unsigned int width) { setSize(width, m_uiHeight); }
    void setHeight(unsigned int height) { setSize(m_uiWidth, height); }
    void setSize(unsigned int width, unsigned int height);

    // Absolute (screen) position: the position relative to the parent plus the parent's absolute
    // position. A root's position is its screen position.
    int getX() const;
    int getY() const;
    // The position relative to the parent group, as set.
    int getLocalX() const { return m_iX; }
    int getLocalY() const { return m_iY; }
    void setX(int x) { setPosition(x, m_iY); }
    void setY(int y) { setPosition(m_iX, y); }
    void setPosition(int x, int y);

    // 0xAARRGGBB; alpha 0 draws no background.
    unsigned int getBackgroundColor() const { return m_uiBackgroundColor; }
    void setBackgroundColor(unsigned int color);

    // The group this item is a child of; NULL for a root. Set by CRenderGroup.
    CRenderItem* getParent() const { return m_pParent; }

    // The cache-data slot: NULL until an engine first draws the item; the engine attaches its
    // cache data (one reference is taken) and reuses it later.
    CRenderCacheData* getCacheData() const { return m_cacheSlot.get(); }
    void setCacheData(CRenderCacheData* data) { m_cacheSlot.set(data); }
    void releaseCacheData() { m_cacheSlot.release(); }

    // Call the item's cache data's notify operation of that class (when it has cache data), then
    // the content notification of every ancestor group (see the file comment).
    void notifySizeChanged();
    void notifyMergeChanged();
    void notifyContentChanged();
    void notifyFilterChanged();
    void notifyChildrenChanged();

    TAVREL_DECLARE_ALLOCATOR("CRenderItem")

private:
    friend class CRenderGroup;

    CRenderItem(const CRenderItem&);
    CRenderItem& operator=(const CRenderItem&);

    void notifyAncestors();

    EKind m_eKind;
    unsigned int m_uiWidth;
    unsigned int m_uiHeight;
    int m_iX;
    int m_iY;
    unsigned int m_uiBackgroundColor;
    CRenderItem* m_pParent;  // not owned: the group holding this item
    CRenderCacheSlot m_cacheSlot;
};

} // namespace Tavrel
