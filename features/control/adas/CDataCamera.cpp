// A driver-assistance camera and the service calls it makes.
#include "features/control/adas/CDataCamera.h"

#include "features/control/adas/CAbstSvcBaseADAS.h"

namespace Tavrel {

// Holds one camera's settings and turns each operation into a request to the driver-assistance
// service. Most calls pass the camera object itself, so its fields must be up to date before the
// call is made.
CDataCamera::CDataCamera()
    : Object(), m_uiCameraID(0), m_uiColor(0xFFFFFFFFu), m_iViewX(0), m_iViewY(0), m_iViewWidth(0), m_iViewHeight(0),
      m_iZoomX(0), m_iZoomY(0), m_iZoomWidth(0), m_iZoomHeight(0), m_uiState(0), m_uiReserved1(0), m_uiReserved2(0),
      m_bReserved(false)
{
}

CDataCamera::~CDataCamera() {}

CDataCamera* CDataCamera::clone() const
{
    // The copy keeps the same camera id, so its operations address the same camera, while later
    // field changes stay separate.
    return new CDataCamera(*this);
}

unsigned int CDataCamera::open()
{
    return TAVREL_CALL_SERVICE(CAbstSvcBaseADAS, openCamera(this, 0));
}

unsigned int CDataCamera::close()
{
    return TAVREL_CALL_SERVICE(CAbstSvcBaseADAS, closeCamera(this, 0));
}

unsigned int CDataCamera::setViewPos(int x, int y, int width, int height)
{
    // These values stay stored even if the call returns 0, so the fields can differ from what the
    // service last received.
    m_iViewX = x;
    m_iViewY = y;
    m_iViewWidth = width;
    m_iViewHeight = height;
    return TAVREL_CALL_SERVICE(CAbstSvcBaseADAS, setCameraPos(this, 0));
}

unsigned int CDataCamera::zoom(int x, int y, int width, int height)
{
    m_iZoomX = x;
    m_iZoomY = y;
    m_iZoomWidth = width;
    m_iZoomHeight = height;
    return TAVREL_CALL_SERVICE(CAbstSvcBaseADAS, zoomCamera(this, 0));
}

unsigned int CDataCamera::changeColor(unsigned int color)
{
    m_uiColor = color;
    return TAVREL_CALL_SERVICE(CAbstSvcBaseADAS, changeCameraColor(this, 0));
}

unsigned int CDataCamera::doTouch(int x, int y, EADASTouchType type)
{
    // A touch passes its values directly and changes no field of the camera.
    return TAVREL_CALL_SERVICE(CAbstSvcBaseADAS, doCameraTouch(m_uiCameraID, x, y, type, 0));
}

} // namespace Tavrel
