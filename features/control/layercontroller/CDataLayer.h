// CDataLayer and CDataLayerGroup: the display layers the layer controller's logic knows from
// its configuration; a group stands for sub-layers that are requested and released together.
#pragma once

#include "containers/Array.h"
#include "platform/framework/base/Object.h"
#include "platform/framework/base/String.h"

namespace Tavrel {

class CINIPropertySet;

// One layer. Allocated under "CDataLayer".
class CDataLayer : public Object {
public:
    CDataLayer();
    virtual ~CDataLayer();

    virtual bool isGroupLayer() { return false; }
    // Reads the layer's own keys: "id", "name", "X", "Y", "width", "height", "zorder",
    // "managelifecircle". A NULL set reads nothing.
    virtual void parserConfig(CINIPropertySet* config);

    unsigned int m_uiID;            // the key toward the service
    String m_strName;
    unsigned int m_uiServiceValue;  // what the service returned with the last request answer
    int m_iX;
    int m_iY;
    int m_iWidth;
    int m_iHeight;
    unsigned int m_uiZOrder;
    bool m_bManageLifeCircle;       // passed with every request and release
    bool m_bRequested;              // the layer exists at the service
    bool m_bVisible;

    TAVREL_DECLARE_ALLOCATOR("CDataLayer")
};

// A layer with plain sub-layers (groups do not nest). The logic's root is one too. Allocated
// under "CDataLayerGroup".
class CDataLayerGroup : public CDataLayer {
public:
    CDataLayerGroup();
    virtual ~CDataLayerGroup();

    virtual bool isGroupLayer() override { return true; }
    // The own keys, then the nested sets "sub1", "sub2", ... up to the first missing one, each
    // a plain sub-layer appended in order.
    virtual void parserConfig(CINIPropertySet* config) override;

    // Takes the layer over (false: it was not stored and the caller keeps it).
    bool addLayer(CDataLayer* layer) { return m_aryLayer.addItem(layer); }
    unsigned int getLayerCount() const { return m_aryLayer.getCount(); }
    // NULL past the end.
    CDataLayer* getLayerByIndex(unsigned int index) const { return m_aryLayer.getItem(index); }
    // The first direct sub-layer with that id / name, NULL when none.
    CDataLayer* getLayerByID(unsigned int id) const;
    CDataLayer* getLayerByName(const String& name) const;
    // For each direct child in order: a group is searched among its own sub-layers, a plain
    // layer matches by its id. A group never matches by its own id.
    CDataLayer* findDeepLayerByID(unsigned int id) const;

    Array<CDataLayer> m_aryLayer; // owning

    TAVREL_DECLARE_ALLOCATOR("CDataLayerGroup")
};

} // namespace Tavrel
