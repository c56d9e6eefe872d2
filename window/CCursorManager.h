// CCursorManager: one screen's touches as tracks (recent points, speeds, hold repeat), each
// press, move and release reported as a CMsgScreenTouch through the touch server's listener.
#pragma once

#include <atomic>

#include "containers/Array2.h"
#include "containers/List.h"
#include "containers/Map.h"
#include "platform/framework/thread/CSyncObject.h"
#include "platform/framework/thread/CTimer.h"
#include "platform/framework/thread/ITimerListener.h"
#include "window/CCursor.h"
#include "window/IScreenTouchListener.h"
#include "window/tagScreenContext.h"

namespace Tavrel {

class CScreenTouchServer;

// Threads: presses, moves and releases come from the "ScreenTouch" thread and the
// "SimulationInput" thread, hold-repeat ticks from the framework thread. m_lock guards the
// tracks, the timers and the scale. Press and move report after releasing the lock; release
// and hold repeat report while holding it, so postTouchMessage must not call back into the
// manager. The host's switches (listener, enable, rotation) are atomic and may change at any
// time; the server and context pointers are set before the input threads start.
class CCursorManager : public ITimerListener {
public:
    struct tagCursorPoint {
        short x; // truncated to 16 bits
        short y;
        unsigned int time;

        TAVREL_DECLARE_PLAIN_ALLOCATOR()
    };

    struct tagCursorTrack {
        tagCursorTrack(int pressX, int pressY);
        ~tagCursorTrack();
        tagCursorTrack(const tagCursorTrack&) = delete;
        tagCursorTrack& operator=(const tagCursorTrack&) = delete;

        // Appends a point, drops the oldest beyond 100 points or beyond the speed window (the
        // two newest always stay) and works out the speeds. False when no point can be stored.
        bool addCursorPoint(int x, int y, unsigned int time);

        int iPressX;
        int iPressY;
        int iXSpeed;
        int iYSpeed;
        List<tagCursorPoint> lstPoint; // oldest first
        // The last point dropped from the list, reused by the next one: a track that slides
        // allocates nothing per move.
        tagCursorPoint* pSparePoint;

        TAVREL_DECLARE_PLAIN_ALLOCATOR()
    };

    static const unsigned int MAX_POINTS = 100;

    CCursorManager();
    virtual ~CCursorManager();
    CCursorManager(const CCursorManager&) = delete;
    CCursorManager& operator=(const CCursorManager&) = delete;

    // Does nothing (the server fills in its pointers with setOwner).
    void initialize();
    // Deletes every hold-repeat timer; the tracks stay.
    void unInitialize();
    // The server whose listener receives the messages, and the context whose size the rotation
    // uses. Not owned.
    void setOwner(CScreenTouchServer* server, const tagScreenContext* context);

    // A time of 0 stands for CTime::getTickCount().
    void addCursor(unsigned int id, int x, int y, unsigned int time);
    void updateCursor(unsigned int id, int x, int y, unsigned int time);
    void removeCursor(unsigned int id, int x, int y, unsigned int time);
    void removeCursor(unsigned int id, unsigned int time);
    // Releases every tracked id that is not in the list.
    void removeCursor(const Array2<unsigned int>& ids);
    bool isExist(unsigned int id);

    // Scaling is on when either factor differs from 1 by 0.0001 or more.
    void setScreenScale(float sx, float sy);
    // Rotation about the screen's centre, then the scale; nothing without a context.
    void convertCoordinate(int& x, int& y);

    // Hold repeat: a move at the track's last point with speeds 0.
    virtual void onTimer(const CTimer* timer, unsigned int tick);
    virtual void onTimerComplete(const CTimer* timer);

    std::atomic<IScreenTouchListener*> m_pListener; // not owned: the host's
    std::atomic<bool> m_bEnabled;                   // presses are ignored while false
    std::atomic<int> m_iRotation;                   // 0, 90, 180 or 270 degrees

private:
    void convertLocked(int& x, int& y) const;
    void deleteTimerLocked(unsigned int id);
    // Logs (when input logging is on) and hands a message to the server's listener.
    void report(const CCursor& cursor, const wchar_t* logFormat);

    Map<unsigned int, tagCursorTrack> m_mapTrack;
    Map<unsigned int, CTimer> m_mapTimer;
    CSyncObject m_lock;
    CScreenTouchServer* m_pServer;          // not owned: the owner
    const tagScreenContext* m_pContext;     // not owned: the owner's context
    float m_fScaleX;
    float m_fScaleY;
    bool m_bScaled;
};

} // namespace Tavrel
