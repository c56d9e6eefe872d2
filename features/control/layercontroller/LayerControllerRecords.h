// The layer controller's records: the argument records its proxy builds and the answer records
// its service builds (the simulated one in the plug-in) and its logic reads.
#pragma once

#include "features/framework/FeaturePattern.h"
#include "platform/framework/base/Object.h"
#include "platform/framework/service/CBaseData.h"

namespace Tavrel {

// requestLayer's arguments; allocated under "CData_Inv_createLayer".
class CData_Inv_requestLayer : public Object {
public:
    CData_Inv_requestLayer()
        : m_uiLayerID(0), m_bManageLifeCircle(false), m_uiZOrder(0), m_bVisible(false), m_iX(0), m_iY(0),
          m_iWidth(0), m_iHeight(0)
    {
    }
    virtual ~CData_Inv_requestLayer() {}

    unsigned int m_uiLayerID;
    bool m_bManageLifeCircle;
    unsigned int m_uiZOrder;
    bool m_bVisible;
    int m_iX;
    int m_iY;
    int m_iWidth;
    int m_iHeight;

    TAVREL_INV_FIELDS(m_uiLayerID, m_bManageLifeCircle, m_uiZOrder, m_bVisible, m_iX, m_iY, m_iWidth, m_iHeight)
    TAVREL_DECLARE_ALLOCATOR("CData_Inv_createLayer")
};

class CData_Inv_releaseLayer : public Object {
public:
    CData_Inv_releaseLayer() : m_uiLayerID(0), m_bManageLifeCircle(false) {}
    virtual ~CData_Inv_releaseLayer() {}

    unsigned int m_uiLayerID;
    bool m_bManageLifeCircle;

    TAVREL_INV_FIELDS(m_uiLayerID, m_bManageLifeCircle)
    TAVREL_DECLARE_ALLOCATOR("CData_Inv_releaseLayer")
};

class CData_Inv_setZOrder : public Object {
public:
    CData_Inv_setZOrder() : m_uiLayerID(0), m_uiZOrder(0) {}
    virtual ~CData_Inv_setZOrder() {}

    unsigned int m_uiLayerID;
    unsigned int m_uiZOrder;

    TAVREL_INV_FIELDS(m_uiLayerID, m_uiZOrder)
    TAVREL_DECLARE_ALLOCATOR("CData_Inv_setZOrder")
};

class CData_Inv_setVisible : public Object {
public:
    CData_Inv_setVisible() : m_uiLayerID(0), m_bVisible(false) {}
    virtual ~CData_Inv_setVisible() {}

    unsigned int m_uiLayerID;
    bool m_bVisible;

    TAVREL_INV_FIELDS(m_uiLayerID, m_bVisible)
    TAVREL_DECLARE_ALLOCATOR("CData_Inv_setVisible")
};

class CData_Inv_setPosition : public Object {
public:
    CData_Inv_setPosition() : m_uiLayerID(0), m_iX(0), m_iY(0), m_iWidth(0), m_iHeight(0) {}
    virtual ~CData_Inv_setPosition() {}

    unsigned int m_uiLayerID;
    int m_iX;
    int m_iY;
    int m_iWidth;
    int m_iHeight;

    TAVREL_INV_FIELDS(m_uiLayerID, m_iX, m_iY, m_iWidth, m_iHeight)
    TAVREL_DECLARE_ALLOCATOR("CData_Inv_setPosition")
};

// ---------------------------------------------------------------------------------------------
// Answers. Each starts with the CBaseData header (request id, error word).

// Response 0 (requestLayer); allocated under "CData_Rsp_createLayer".
class CData_Rsp_requestLayer : public CBaseData {
public:
    CData_Rsp_requestLayer() : m_uiLayerID(0), m_bResult(false), m_uiServiceValue(0) {}
    CData_Rsp_requestLayer(unsigned int id, bool result, unsigned int serviceValue)
        : m_uiLayerID(id), m_bResult(result), m_uiServiceValue(serviceValue)
    {
    }
    virtual ~CData_Rsp_requestLayer() {}

    unsigned int m_uiLayerID;
    bool m_bResult;
    unsigned int m_uiServiceValue; // the logic only stores it with the layer

    TAVREL_DECLARE_ALLOCATOR("CData_Rsp_createLayer")
};

// Response 1 (releaseLayer); allocated under "CData_Rsp_destroyLayer".
class CData_Rsp_releaseLayer : public CBaseData {
public:
    CData_Rsp_releaseLayer() : m_uiLayerID(0), m_bResult(false) {}
    CData_Rsp_releaseLayer(unsigned int id, bool result) : m_uiLayerID(id), m_bResult(result) {}
    virtual ~CData_Rsp_releaseLayer() {}

    unsigned int m_uiLayerID;
    bool m_bResult;

    TAVREL_DECLARE_ALLOCATOR("CData_Rsp_destroyLayer")
};

// Signal 1000: one layer as the service holds it after a change.
class CData_Sig_layerInfoChange : public CBaseData {
public:
    CData_Sig_layerInfoChange() : m_uiLayerID(0), m_uiZOrder(0), m_iX(0), m_iY(0), m_iWidth(0), m_iHeight(0), m_bVisible(false) {}
    virtual ~CData_Sig_layerInfoChange() {}

    unsigned int m_uiLayerID;
    unsigned int m_uiZOrder;
    int m_iX;
    int m_iY;
    int m_iWidth;
    int m_iHeight;
    bool m_bVisible;

    TAVREL_DECLARE_ALLOCATOR("CData_Sig_layerInfoChange")
};

} // namespace Tavrel
