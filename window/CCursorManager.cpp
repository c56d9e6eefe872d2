// CCursorManager: tracks and hold-repeat timers in two owning maps under one lock.
#include "window/CCursorManager.h"

#include <climits>
#include <cmath>
#include <cstdlib>

#include "platform/framework/base/CLog.h"
#include "platform/framework/config/CConfigParser.h"
#include "platform/framework/thread/CTime.h"
#include "window/CMsgScreenTouch.h"
#include "window/CScreenTouchServer.h"

namespace Tavrel {

namespace {

// report compares the pointer it gets with these constants to decide how many values to pass.
// LOG_PRESS and LOG_REPEAT take no speeds, the other two do. A new format must be given to the
// matching branch there, or the values will not fit its placeholders.
const wchar_t* const LOG_PRESS = L"CCursorManager::addCursor: id=%u, x=%d, y=%d, timeStamp=%lu.";
const wchar_t* const LOG_MOVE = L"CCursorManager::updateCursor: id=%u, x=%d, y=%d, XSpeed=%d, YSpeed=%d, timeStamp=%lu.";
const wchar_t* const LOG_RELEASE =
    L"CCursorManager::removeCursor: id=%u, x=%d, y=%d, XSpeed=%d, YSpeed=%d, timeStamp=%lu.";
const wchar_t* const LOG_REPEAT = L"CCursorManager::onTimer: TS_UPDATE: id=%u, x=%d, y=%d, timeStamp=%lu.";

// A time of 0 means "now" throughout this class.
unsigned int resolveTime(unsigned int time)
{
    return time != 0 ? time : CTime::getTickCount();
}

// float to int truncated toward zero, saturating instead of overflowing.
int truncateToInt(float value)
{
    // NaN fails both comparisons below and would reach the cast, whose result is then undefined.
    if (std::isnan(value)) {
        return 0;
    }
    // INT_MAX has no exact float; it becomes 2147483648, which is one too large for an int. The
    // comparison therefore has to include equality.
    if (value >= static_cast<float>(INT_MAX)) {
        return INT_MAX;
    }
    if (value <= static_cast<float>(INT_MIN)) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

int clampToInt(long long value)
{
    return value > INT_MAX ? INT_MAX : (value < INT_MIN ? INT_MIN : static_cast<int>(value));
}

// min(|d| * 1000 / dt, cap), in unsigned arithmetic as the speeds are defined.
int speedOf(long long delta, unsigned int dt, unsigned int cap)
{
    unsigned long long magnitude = static_cast<unsigned long long>(delta < 0 ? -delta : delta);
    // dt must not be 0; addCursorPoint handles that case itself. A move of -30 pixels in 20 ms
    // gives 30 * 1000 / 20 = 1500 pixels per second, without a sign; with a cap of 1000 the result
    // is 1000.
    unsigned long long speed = magnitude * 1000ULL / dt;
    if (speed > cap) {
        speed = cap;
    }
    return clampToInt(static_cast<long long>(speed));
}

} // namespace

// Keeps the press position apart from the point list, because old points are dropped while the
// move threshold is still measured from the press.
CCursorManager::tagCursorTrack::tagCursorTrack(int pressX, int pressY)
    : iPressX(pressX), iPressY(pressY), iXSpeed(0), iYSpeed(0), lstPoint(true), pSparePoint(NULL)
{
}

CCursorManager::tagCursorTrack::~tagCursorTrack()
{
    // The spare point is outside the list, so it has to be deleted on its own.
    delete pSparePoint;
}

// Adds a point, drops the ones that are too old and works out the speeds from the oldest and the
// newest point left. Returns false when the point could not be stored; the speeds then keep their
// values. The caller holds the manager's lock.
bool CCursorManager::tagCursorTrack::addCursorPoint(int x, int y, unsigned int time)
{
    // The spare is a point dropped earlier. During a steady movement, each new point reuses the
    // one dropped before it and nothing has to be allocated.
    tagCursorPoint* point = pSparePoint;
    if (point != NULL) {
        pSparePoint = NULL;
    } else {
        point = new tagCursorPoint;
        if (point == NULL) {
            return false;
        }
    }
    point->x = static_cast<short>(x);
    point->y = static_cast<short>(y);
    point->time = time;
    if (!lstPoint.append(point)) {
        pSparePoint = point;
        return false;
    }
    const TouchInfo& touch = CConfigParser::getInstance()->getTouchInfo();
    // The count limit holds in any case, while the age limit leaves two points so that a speed can
    // still be worked out after a pause. With a window of 100 and stamps 0, 50 and 160, the first
    // point goes; 50 stays although it is 110 old. The unsigned difference also stays right when
    // the stamp wraps around past its 32 bits.
    while (lstPoint.getCount() > MAX_POINTS
           || (lstPoint.getCount() > 2 && time - lstPoint.getFirst()->time > touch.speedWindow)) {
        tagCursorPoint* dropped = lstPoint.takeFirst();
        if (pSparePoint == NULL) {
            pSparePoint = dropped;
        } else {
            delete dropped;
        }
    }
    // The press is the first point of a track, so a touch starts with both speeds at 0.
    if (lstPoint.getCount() < 2) {
        iXSpeed = 0;
        iYSpeed = 0;
        return true;
    }
    const tagCursorPoint* oldest = lstPoint.getFirst();
    const tagCursorPoint* newest = lstPoint.getLast();
    long long dx = static_cast<long long>(newest->x) - oldest->x;
    long long dy = static_cast<long long>(newest->y) - oldest->y;
    unsigned int dt = newest->time - oldest->time;
    // Two points with the same stamp would mean a division by zero. An axis that moved gets the
    // highest speed, and one that did not move keeps the speed it had.
    if (dt == 0) {
        if (dx != 0) {
            iXSpeed = clampToInt(touch.maxSpeed);
        }
        if (dy != 0) {
            iYSpeed = clampToInt(touch.maxSpeed);
        }
    } else {
        iXSpeed = speedOf(dx, dt, touch.maxSpeed);
        iYSpeed = speedOf(dy, dt, touch.maxSpeed);
    }
    return true;
}

// Starts disabled, without rotation or scaling. Until setOwner gives a context and a server,
// positions pass unrotated and unscaled and nothing is posted.
CCursorManager::CCursorManager()
    : m_pListener(NULL), m_bEnabled(false), m_iRotation(0), m_mapTrack(true), m_mapTimer(true), m_pServer(NULL),
      m_pContext(NULL), m_fScaleX(1.0f), m_fScaleY(1.0f), m_bScaled(false)
{
}

CCursorManager::~CCursorManager()
{
    CAutoSync guard(m_lock);
    m_mapTimer.clear();
    m_mapTrack.clear();
}

void CCursorManager::initialize() {}

// Stops the hold repeats only. The tracks stay, so a touch that is still down can be moved and
// released afterwards.
void CCursorManager::unInitialize()
{
    CAutoSync guard(m_lock);
    m_mapTimer.clear();
}

// Both pointers are kept but not owned, so they have to stay valid while the manager uses them.
void CCursorManager::setOwner(CScreenTouchServer* server, const tagScreenContext* context)
{
    CAutoSync guard(m_lock);
    m_pServer = server;
    m_pContext = context;
}

void CCursorManager::setScreenScale(float sx, float sy)
{
    CAutoSync guard(m_lock);
    m_fScaleX = sx;
    m_fScaleY = sy;
    // A factor closer to 1 than 0.0001 counts as none. Positions then skip the trip through float
    // and stay exact.
    m_bScaled = std::fabs(1.0f - sx) >= 0.0001f || std::fabs(1.0f - sy) >= 0.0001f;
}

// Takes the lock for outside callers; methods that already hold it use convertLocked.
void CCursorManager::convertCoordinate(int& x, int& y)
{
    CAutoSync guard(m_lock);
    convertLocked(x, y);
}

// Turns a position around the middle of the screen and then scales it. The caller must hold the
// lock.
void CCursorManager::convertLocked(int& x, int& y) const
{
    if (m_pContext == NULL) {
        return;
    }
    // 64-bit values keep the sums below from overflowing for extreme input; the result is brought
    // back into int range at the end.
    long long w = m_pContext->uiWidth;
    long long h = m_pContext->uiHeight;
    long long inX = x;
    long long inY = y;
    long long outX = inX;
    long long outY = inY;
    // With a screen of 800 x 480, the point (500, 240) lies 100 right of the middle. It becomes
    // (300, 240) for 180, (400, 340) for 270 and (400, 140) for 90. The middle, (400, 240), stays
    // where it is in each case.
    switch (m_iRotation.load()) {
    case 180:
        outX = w - inX;
        outY = h - inY;
        break;
    case 270:
        outX = h / 2 + w / 2 - inY;
        outY = h / 2 - w / 2 + inX;
        break;
    case 90:
        outX = w / 2 - h / 2 + inY;
        outY = w / 2 + h / 2 - inX;
        break;
    default:
        break;
    }
    x = clampToInt(outX);
    y = clampToInt(outY);
    // Scaling comes after the rotation, which works in the unscaled screen size. The fraction is
    // cut off: 101 * 1.5 gives 151.
    if (m_bScaled) {
        x = truncateToInt(static_cast<float>(x) * m_fScaleX);
        y = truncateToInt(static_cast<float>(y) * m_fScaleY);
    }
}

// The caller must hold the lock. Taking the timer out of the map also disarms a tick that is
// already on its way, because onTimer acts only on timers it finds there. Does nothing for an id
// without a timer.
void CCursorManager::deleteTimerLocked(unsigned int id)
{
    CTimer* timer = m_mapTimer.getValueByKey(id);
    if (timer != NULL) {
        timer->stop();
        m_mapTimer.deleteItem(id);
    }
}

void CCursorManager::addCursor(unsigned int id, int x, int y, unsigned int time)
{
    // Only new presses are refused while disabled. Moves and releases are not checked, so a touch
    // that began earlier can still end properly.
    if (!m_bEnabled.load()) {
        return;
    }
    time = resolveTime(time);
    int cx = x;
    int cy = y;
    {
        CAutoSync guard(m_lock);
        // A second press for an id that is still down is ignored: no new track, no message.
        if (m_mapTrack.getValueByKey(id) != NULL) {
            return;
        }
        convertLocked(cx, cy);
        tagCursorTrack* track = new tagCursorTrack(cx, cy);
        if (track == NULL) {
            CLog::error2(L"Tavrel", L"CCursorManager::addCursor: out of memory for the track of id %u.", id);
            return;
        }
        track->addCursorPoint(cx, cy, time);
        // The map takes over the track once addItem succeeds; before that it has to be deleted
        // here.
        if (!m_mapTrack.addItem(id, track)) {
            delete track;
            CLog::error2(L"Tavrel", L"CCursorManager::addCursor: out of memory for the track of id %u.", id);
            return;
        }
        if (m_mapTimer.getValueByKey(id) == NULL) {
            CTimer* timer = new CTimer(CConfigParser::getInstance()->getTouchInfo().repeatFirstDelay, 0);
            if (timer != NULL) {
                timer->setListener(this);
                // The timer is started before it is in the map. That works because the lock is
                // held: onTimer waits for it and finds the entry once this block is done.
                timer->start();
                if (!m_mapTimer.addItem(id, timer)) {
                    // Without a timer the touch still works and is reported; it just does not
                    // repeat while held.
                    delete timer;
                }
            }
        }
    }
    // The values were copied under the lock, which is free again by now, so the press is posted
    // without blocking other callers.
    report(CCursor(id, cx, cy, 0, 0, CCursor::TYPE_PRESS, time), LOG_PRESS);
}

void CCursorManager::updateCursor(unsigned int id, int x, int y, unsigned int time)
{
    time = resolveTime(time);
    int cx = x;
    int cy = y;
    int xSpeed;
    int ySpeed;
    {
        CAutoSync guard(m_lock);
        tagCursorTrack* track = m_mapTrack.getValueByKey(id);
        // A move for an id without a press is dropped, which also covers presses refused while
        // disabled.
        if (track == NULL) {
            return;
        }
        convertLocked(cx, cy);
        track->addCursorPoint(cx, cy, time);
        long long threshold = CConfigParser::getInstance()->getTouchInfo().moveThreshold;
        // The distance is measured from the press and not from the last point, and each axis on
        // its own. With a threshold of 10 and a press at x = 100, 110 keeps the hold repeat going
        // and 111 ends it. Moving back does not start it again.
        if (std::llabs(static_cast<long long>(cx) - track->iPressX) > threshold
            || std::llabs(static_cast<long long>(cy) - track->iPressY) > threshold) {
            deleteTimerLocked(id);
        }
        // Copied while the lock is held, because the track may be deleted as soon as it is
        // released.
        xSpeed = track->iXSpeed;
        ySpeed = track->iYSpeed;
    }
    report(CCursor(id, cx, cy, xSpeed, ySpeed, CCursor::TYPE_MOVE, time), LOG_MOVE);
}

// Stores the final position and then leaves the report to the overload without coordinates, which
// reads it back from the track.
void CCursorManager::removeCursor(unsigned int id, int x, int y, unsigned int time)
{
    time = resolveTime(time);
    {
        CAutoSync guard(m_lock);
        tagCursorTrack* track = m_mapTrack.getValueByKey(id);
        if (track == NULL) {
            return;
        }
        int cx = x;
        int cy = y;
        convertLocked(cx, cy);
        // The lock is released before the other overload runs. Removing the timer now keeps a
        // repeat from slipping in between with the final position.
        deleteTimerLocked(id);
        track->addCursorPoint(cx, cy, time);
    }
    // The other overload looks the track up again, so it returns quietly if the id was removed in
    // the meantime.
    removeCursor(id, time);
}

// Releases the touch at its last known position, for callers that have no coordinates. An id
// without a track is ignored, so a second release does nothing.
void CCursorManager::removeCursor(unsigned int id, unsigned int time)
{
    time = resolveTime(time);
    CAutoSync guard(m_lock);
    tagCursorTrack* track = m_mapTrack.getValueByKey(id);
    if (track == NULL) {
        return;
    }
    deleteTimerLocked(id);
    const tagCursorPoint* last = track->lstPoint.getLast();
    // If no point was stored, the press position is used, cast to short like the points are.
    int x = last != NULL ? last->x : static_cast<short>(track->iPressX);
    int y = last != NULL ? last->y : static_cast<short>(track->iPressY);
    // Has to come before deleteItem, since the speeds are read from the track that is destroyed
    // there.
    report(CCursor(id, x, y, track->iXSpeed, track->iYSpeed, CCursor::TYPE_RELEASE, time), LOG_RELEASE);
    m_mapTrack.deleteItem(id);
}

// Takes the ids that are still down and releases each track that is not among them. With tracks 1,
// 2 and 3 and the list 1 and 3, only 2 is released; an empty list releases them all.
void CCursorManager::removeCursor(const Array2<unsigned int>& ids)
{
    // The ids are gathered first and released afterwards, because removeCursor deletes from the
    // very map that is being walked through here.
    Array2<unsigned int> gone;
    {
        CAutoSync guard(m_lock);
        m_mapTrack.resetIterator();
        while (m_mapTrack.hasNext()) {
            Map<unsigned int, tagCursorTrack>::tagPair pair = m_mapTrack.next();
            if (pair.pKey == NULL) {
                break;
            }
            bool listed = false;
            for (unsigned int i = 0; i < ids.getCount() && !listed; ++i) {
                listed = ids.getItem(i) == *pair.pKey;
            }
            if (!listed) {
                gone.addItem(*pair.pKey);
            }
        }
    }
    for (unsigned int i = 0; i < gone.getCount(); ++i) {
        // Time 0 stamps the release with the current tick.
        removeCursor(gone.getItem(i), 0);
    }
}

bool CCursorManager::isExist(unsigned int id)
{
    CAutoSync guard(m_lock);
    return m_mapTrack.getValueByKey(id) != NULL;
}

// Reports a finger held in place as another move. The timer is only compared by address with those
// in the map and not accessed through the argument, since it may have been deleted while this call
// waited for the lock.
void CCursorManager::onTimer(const CTimer* timer, unsigned int)
{
    CAutoSync guard(m_lock);
    CTimer* fired = NULL;
    unsigned int id = 0;
    m_mapTimer.resetIterator();
    while (m_mapTimer.hasNext()) {
        Map<unsigned int, CTimer>::tagPair pair = m_mapTimer.next();
        if (pair.pKey != NULL && pair.pValue == timer) {
            fired = pair.pValue;
            id = *pair.pKey;
            break;
        }
    }
    if (fired == NULL) {
        return; // a tick of a timer deleted meanwhile
    }
    // The timer was created with the delay for the first repeat; from the first tick on, the
    // repeat delay applies.
    fired->setDelay(CConfigParser::getInstance()->getTouchInfo().repeatDelay);
    tagCursorTrack* track = m_mapTrack.getValueByKey(id);
    if (track == NULL) {
        return;
    }
    const tagCursorPoint* last = track->lstPoint.getLast();
    int x = last != NULL ? last->x : static_cast<short>(track->iPressX);
    int y = last != NULL ? last->y : static_cast<short>(track->iPressY);
    // Posted with the last stored position, speeds of 0 and the current time. No point is added to
    // the track, so the repeats do not change the speeds that a later release reports.
    report(CCursor(id, x, y, 0, 0, CCursor::TYPE_MOVE, CTime::getTickCount()), LOG_REPEAT);
}

void CCursorManager::onTimerComplete(const CTimer*) {}

void CCursorManager::report(const CCursor& cursor, const wchar_t* logFormat)
{
    // The log is written before the listener is checked, so input shows up there even when nobody
    // receives it.
    if (CConfigParser::getInstance()->getSysInfo().inputLogging) {
        // The stamps are 32-bit; %lu takes an unsigned long here.
        if (logFormat == LOG_PRESS || logFormat == LOG_REPEAT) {
            CLog::debug2(L"Tavrel", logFormat, cursor.m_uiId, cursor.m_iX, cursor.m_iY,
                         static_cast<unsigned long>(cursor.m_uiTimeStamp));
        } else {
            CLog::debug2(L"Tavrel", logFormat, cursor.m_uiId, cursor.m_iX, cursor.m_iY, cursor.m_iXSpeed,
                         cursor.m_iYSpeed, static_cast<unsigned long>(cursor.m_uiTimeStamp));
        }
    }
    // Without a server or a listener the event is dropped before a message is created.
    IScreenTouchServerListener* serverListener = m_pServer != NULL ? m_pServer->m_pListener.load() : NULL;
    if (serverListener == NULL) {
        return;
    }
    CMsgScreenTouch* message = new CMsgScreenTouch(m_pListener.load(), cursor);
    if (message == NULL) {
        CLog::error2(L"Tavrel", L"CCursorManager: out of memory for a touch message.");
        return;
    }
    // The message is handed over as a plain pointer and is not deleted here; from this point on it
    // belongs to the receiving side.
    serverListener->postTouchMessage(message);
}

} // namespace Tavrel
