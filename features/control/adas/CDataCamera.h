// CDataCamera: one driver-assistance camera: its id, colour, view and zoom rectangles and state.
// Its operations store a change first, then send the camera to the service.
#pragma once

#include "features/control/adas/ADASRecords.h"
#include "platform/framework/base/Object.h"

namespace Tavrel {

// Framework thread only. Each operation returns the service's request id (0: nothing sent).
class CDataCamera : public Object {
public:
    CDataCamera();
    virtual ~CDataCamera();

    // A new camera (under "CDataCamera") with every field copied; NULL when memory runs out.
    CDataCamera* clone() const;

    unsigned int open();
    unsigned int close();
    unsigned int setViewPos(int x, int y, int width, int height);
    unsigned int zoom(int x, int y, int width, int height);
    unsigned int changeColor(unsigned int color);
    unsigned int doTouch(int x, int y, EADASTouchType type);

    unsigned int m_uiCameraID;
    unsigned int m_uiColor; // all bits set until a colour is chosen
    int m_iViewX;
    int m_iViewY;
    int m_iViewWidth;
    int m_iViewHeight;
    int m_iZoomX;
    int m_iZoomY;
    int m_iZoomWidth;
    int m_iZoomHeight;
    unsigned int m_uiState; // as the service reports it
    // Carried and copied, never read here.
    unsigned int m_uiReserved1;
    unsigned int m_uiReserved2;
    bool m_bReserved;

    TAVREL_DECLARE_ALLOCATOR("CDataCamera")
};

} // namespace Tavrel
