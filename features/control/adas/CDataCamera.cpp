// A driver-assistance camera and the service calls it makes.
#include "features/control/adas/CDataCamera.h"

#include "features/control/adas/CAbstSvcBaseADAS.h"

namespace Tavrel {

CDataCamera::CDataCamera()
    : Object(), m_uiCameraID(0), m_uiColor(0xFFFFFFFFu), m_iViewX(0), m_iViewY(0), m_iViewWidth(0), m_iViewHeight(0),
      m_iZoomX(0), m_iZoomY(0), m_iZoomWidth(0), m_iZoomHeight(0), m_uiState(0), m_uiReserved1(0), m_uiReserved2(0),
      m_bReserved(false)
{
}

CDataCamera::~CDataCamera() {}

CDataCamera* CDataCamera::clone() const
{
    return new CDataCamera(*this);
}

unsigned int CDataCamera::open()
{
    ISvcBaseADAS* service = CAbstSvcBaseADAS::getService();
    return service != NULL ? service->openCamera(this, 0) : 0;
}

unsigned int CDataCamera::close()
{
    ISvcBaseADAS* service = CAbstSvcBaseADAS::getService();
    return service != NULL ? service->closeCamera(this, 0) : 0;
}

unsigned int CDataCamera::setViewPos(int x, int y, int width, int height)
{
    m_iViewX = x;
    m_iViewY = y;
    m_iViewWidth = width;
    m_iViewHeight = height;
    ISvcBaseADAS* service = CAbstSvcBaseADAS::getService();
    return service != NULL ? service->setCameraPos(this, 0) : 0;
}

unsigned int CDataCamera::zoom(int x, int y, int width, int height)
{
    m_iZoomX = x;
    m_iZoomY = y;
    m_iZoomWidth = width;
    m_iZoomHeight = height;
    ISvcBaseADAS* service = CAbstSvcBaseADAS::getService();
    return service != NULL ? service->zoomCamera(this, 0) : 0;
}

unsigned int CDataCamera::changeColor(unsigned int color)
{
    m_uiColor = color;
    ISvcBaseADAS* service = CAbstSvcBaseADAS::getService();
    return service != NULL ? service->changeCameraColor(this, 0) : 0;
}

unsigned int CDataCamera::doTouch(int x, int y, EADASTouchType type)
{
    ISvcBaseADAS* service = CAbstSvcBaseADAS::getService();
    return service != NULL ? service->doCameraTouch(m_uiCameraID, x, y, type, 0) : 0;
}

} // namespace Tavrel
