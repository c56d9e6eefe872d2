// CCursor: one touch event (id, converted position, speeds, type, time stamp), reported by the
// cursor manager and carried by the render tree's water-ripple record. Header only.
#pragma once

#include "platform/framework/base/Object.h"

namespace Tavrel {

class CCursor : public Object {
public:
    enum EType { TYPE_PRESS = 0, TYPE_MOVE = 1, TYPE_RELEASE = 2, TYPE_NONE = 3 };

    CCursor() : m_uiId(0), m_iX(-1), m_iY(-1), m_iXSpeed(0), m_iYSpeed(0), m_iType(TYPE_NONE), m_uiTimeStamp(0) {}
    CCursor(unsigned int id, int x, int y, int xSpeed, int ySpeed, int type, unsigned int timeStamp)
        : m_uiId(id), m_iX(x), m_iY(y), m_iXSpeed(xSpeed), m_iYSpeed(ySpeed), m_iType(type), m_uiTimeStamp(timeStamp)
    {
    }
    CCursor(const CCursor& other)
        : Object(), m_uiId(other.m_uiId), m_iX(other.m_iX), m_iY(other.m_iY), m_iXSpeed(other.m_iXSpeed),
          m_iYSpeed(other.m_iYSpeed), m_iType(other.m_iType), m_uiTimeStamp(other.m_uiTimeStamp)
    {
    }
    CCursor& operator=(const CCursor& other)
    {
        m_uiId = other.m_uiId;
        m_iX = other.m_iX;
        m_iY = other.m_iY;
        m_iXSpeed = other.m_iXSpeed;
        m_iYSpeed = other.m_iYSpeed;
        m_iType = other.m_iType;
        m_uiTimeStamp = other.m_uiTimeStamp;
        return *this;
    }
    virtual ~CCursor() {}

    // Does nothing.
    virtual void reset() {}

    unsigned int getId() const { return m_uiId; }
    int getX() const { return m_iX; }
    int getY() const { return m_iY; }
    int getXSpeed() const { return m_iXSpeed; }
    int getYSpeed() const { return m_iYSpeed; }
    int getType() const { return m_iType; }
    unsigned int getTimeStamp() const { return m_uiTimeStamp; }

    unsigned int m_uiId;       // pointer id of the input event, or the simulator's id
    int m_iX;                  // screen pixels after rotation and scale
    int m_iY;
    int m_iXSpeed;             // pixels per second, 0 or more
    int m_iYSpeed;
    int m_iType;               // EType
    unsigned int m_uiTimeStamp; // milliseconds of CTime::getTickCount
};

} // namespace Tavrel
