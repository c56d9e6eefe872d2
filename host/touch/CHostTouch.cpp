// CHostTouch: the glue record from the NDK stand-in's activity driver, server 0 set up as the
// window library expects, and a player of touch scripts that feeds the input queue.
#include "host/touch/CHostTouch.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cwchar>
#include <new>
#include <sstream>
#include <string>

#include "platform/framework/base/CLog.h"
#include "platform/framework/io/CFile.h"
#include "platform/framework/service/CMessageQueue.h"
#include "window/NativeGlue.h"

namespace Tavrel {

namespace {

// Runs touch server 0 on a window and input queue of its own, and plays text scripts into it.
// Start-up must succeed before any event is accepted. Each script line becomes a motion or key
// event that is pushed and waited for, while touches reported back are counted and passed to an
// optional listener. Two finger lists are kept apart: the script's, with positions, and the
// simulator tool's, with IDs only and under a lock. A script is checked as a whole against the
// fingers already down before its first line is played.
const unsigned int HANDOVER_MS = 10000; // bound of every wait for the input thread
const wchar_t* const TAG = L"Tavrel";

} // namespace

CHostTouch::CHostTouch()
    : m_pDriver(NULL), m_pWindow(NULL), m_pInputQueue(NULL), m_pServer(NULL), m_bStarted(false), m_uiPushed(0),
      m_pTouchListener(NULL), m_uiPresses(0), m_uiMoves(0), m_uiReleases(0), m_uiKeys(0), m_bFrameRequested(false),
      m_bDebugRequested(false), m_bDestroyRequested(false)
{
}

CHostTouch::~CHostTouch()
{
    shutDown();
}

// Builds everything, configures the server, then starts it. A failure after the first check goes
// through shutDown, which copes with whatever part was set up; a second call while started is
// refused and leaves the running set alone.
bool CHostTouch::startUp(const tagSettings& settings)
{
    if (m_pDriver != NULL) {
        CLog::error2(TAG, L"CHostTouch::startUp: already started.");
        return false;
    }
    // A failed allocation gives NULL here instead of an exception, and is caught by the common
    // check below.
    m_pDriver = new (std::nothrow) CActivityDriver(&process_cmd);
    m_pWindow = ndk::createNativeWindow(static_cast<int32_t>(settings.uiWidth), static_cast<int32_t>(settings.uiHeight), 0);
    m_pInputQueue = ndk::createInputQueue();
    m_pServer = CScreenTouchServer::getInstance(0);
    if (m_pDriver == NULL || !m_pDriver->isValid() || m_pWindow == NULL || m_pInputQueue == NULL || m_pServer == NULL) {
        CLog::error2(TAG, L"CHostTouch::startUp: cannot set up the window of %u x %u.", settings.uiWidth,
                     settings.uiHeight);
        shutDown();
        return false;
    }
    // The main listener first: every touch goes to it once touches are enabled.
    m_pServer->m_pListener = this;
    m_pServer->m_screenContext.uiWidth = settings.uiWidth;
    m_pServer->m_screenContext.uiHeight = settings.uiHeight;
    m_pServer->m_bSimulation = settings.bSimulation;
    // Outside simulation the server gets no tool listener, so the onSimulator methods are not
    // reached through it.
    m_pServer->m_pSimulatorListener = settings.bSimulation ? static_cast<ISimulatorInputListener*>(this) : NULL;
    m_pServer->m_cursorManager.m_pListener = this;
    m_pServer->m_cursorManager.m_iRotation = settings.iRotation;
    m_pServer->m_cursorManager.m_bEnabled = settings.bEnabled;
    m_pServer->setAndroidApp(m_pDriver->getApp());
    // The pipe keeps the window command until the input thread reads it.
    m_pDriver->postWindow(m_pWindow);
    if (!m_pServer->initialize()) {
        CLog::error2(TAG, L"CHostTouch::startUp: the touch server got no window.");
        shutDown();
        return false;
    }
    // Waits at most HANDOVER_MS for the input thread to take the queue, so the server has to be
    // initialized by now.
    if (!m_pDriver->setInputQueue(m_pInputQueue, HANDOVER_MS)) {
        CLog::error2(TAG, L"CHostTouch::startUp: the input thread did not take the input queue.");
        shutDown();
        return false;
    }
    // Set last: push refuses events until the queue has been handed over.
    m_bStarted = true;
    return true;
}

// Also the clean-up for a failed startUp, so each part is tested and then cleared, which makes a
// second call harmless. The server is uninitialized and loses its pointers to this object before
// the queue, window and driver it was using are released.
void CHostTouch::shutDown()
{
    if (m_pServer != NULL) {
        m_pServer->unInitialize();
        m_pServer->m_pListener = NULL;
        m_pServer->m_pSimulatorListener = NULL;
        m_pServer->m_cursorManager.m_pListener = NULL;
        m_pServer->setAndroidApp(NULL);
        m_pServer = NULL;
        CScreenTouchServer::deleteInstance(0);
    }
    if (m_pInputQueue != NULL) {
        ndk::deleteInputQueue(m_pInputQueue);
        m_pInputQueue = NULL;
    }
    if (m_pWindow != NULL) {
        ANativeWindow_release(m_pWindow);
        m_pWindow = NULL;
    }
    delete m_pDriver;
    m_pDriver = NULL;
    m_aryFingers.clear();
    {
        std::lock_guard<std::mutex> guard(m_toolLock);
        m_aryToolFingers.clear();
    }
    // The count belongs to the queue just deleted; the next startUp creates a new one and push
    // must count from zero again.
    m_uiPushed = 0;
    m_bStarted = false;
}

// Takes over the event: a refused one is deleted here, so callers must not touch it afterwards. A
// null event, such as one that could not be created, counts as a failure.
bool CHostTouch::push(AInputEvent* event, unsigned int waitMs)
{
    if (!m_bStarted || event == NULL) {
        ndk::deleteInputEvent(event);
        return false;
    }
    // Held through the wait as well, so that m_uiPushed matches the order in the queue. A second
    // caller therefore blocks until the first one's event is finished or timed out.
    std::lock_guard<std::mutex> guard(m_pushLock);
    if (!ndk::pushInputEvent(m_pInputQueue, event)) {
        return false;
    }
    ++m_uiPushed;
    // With waitMs 0 it returns as soon as the event is queued. Otherwise the target is the running
    // total: the third push waits for three finished events, its own and the two before it.
    return waitMs == 0 || ndk::waitForFinished(m_pInputQueue, m_uiPushed, waitMs);
}

bool CHostTouch::pushMotion(int32_t action, const std::vector<ndk::tagPointer>& pointers, unsigned int waitMs)
{
    return push(ndk::createMotionEvent(action, pointers.data(), pointers.size()), waitMs);
}

bool CHostTouch::pushKey(int32_t keyCode, int32_t action, unsigned int waitMs)
{
    return push(ndk::createKeyEvent(keyCode, action), waitMs);
}

namespace {

enum EStepKind { STEP_NONE, STEP_PRESS, STEP_MOVE, STEP_RELEASE, STEP_CANCEL, STEP_KEY, STEP_WAIT };

// One command of a script line, with its numbers.
struct tagStep {
    EStepKind kind;
    // The finger's ID for a press, move or release, the key code for a key, or the milliseconds of
    // a wait.
    long a;
    // The x of a press or move, or the action of a key.
    long b;
    // The y of a press or move. Values a command does not use stay 0.
    long c;
};

// "" when words held a number next; else why not, naming the value by what.
std::wstring readNumber(std::wistringstream& words, const wchar_t* what, long& value)
{
    std::wstring word;
    if (!(words >> word)) {
        return std::wstring(what) + L" is missing";
    }
    wchar_t* end = NULL;
    // wcstol sets errno on overflow but never clears it, so an old error would make a good number
    // look bad.
    errno = 0;
    // Base 0 accepts prefixes: 0x10 reads as 16 and 010 as 8.
    value = std::wcstol(word.c_str(), &end, 0);
    // Refuses a word with no digits, one with something after them such as 12px, and one too large
    // for a long.
    if (end == word.c_str() || *end != L'\0' || errno != 0) {
        return std::wstring(what) + L" is not a number ('" + word + L"')";
    }
    return std::wstring();
}

// As readNumber, for a value that goes into a signed 32-bit field.
std::wstring readInt32(std::wistringstream& words, const wchar_t* what, long& value)
{
    std::wstring why = readNumber(words, what, value);
    // A long can be wider than 32 bits; without this test the casts in playLine would silently
    // turn a large value into another finger or position.
    if (why.empty() && (value < INT32_MIN || value > INT32_MAX)) {
        return std::wstring(what) + L" is outside -2147483648 to 2147483647 (" + std::to_wstring(value) + L")";
    }
    return why;
}

// Reads one line against the ids of the fingers down (updated as the line would change them):
// "" with the step (STEP_NONE for a blank or comment line), else why the line cannot be played.
std::wstring readLine(const std::wstring& line, std::vector<int32_t>& fingers, tagStep& step)
{
    step.kind = STEP_NONE;
    step.a = step.b = step.c = 0;
    std::wistringstream words(line);
    std::wstring verb;
    // Leading blanks are skipped, so an indented # still makes a comment line.
    if (!(words >> verb) || verb[0] == L'#') {
        return std::wstring();
    }
    std::wstring why;
    if (verb == L"press" || verb == L"move") {
        // The chain stops at the first bad value, so the message names that one.
        if (!(why = readInt32(words, L"ID", step.a)).empty() || !(why = readInt32(words, L"x", step.b)).empty() ||
            !(why = readInt32(words, L"y", step.c)).empty()) {
            return why;
        }
        bool known = std::find(fingers.begin(), fingers.end(), static_cast<int32_t>(step.a)) != fingers.end();
        if (verb == L"move") {
            step.kind = STEP_MOVE;
            return known ? std::wstring() : L"finger " + std::to_wstring(step.a) + L" is not down";
        }
        if (known) {
            return L"finger " + std::to_wstring(step.a) + L" is down already";
        }
        // Tested before the finger is added, so the list never grows past what one motion event is
        // allowed here.
        if (fingers.size() >= ndk::MAX_POINTERS) {
            return L"more than " + std::to_wstring(ndk::MAX_POINTERS) + L" fingers";
        }
        // Later lines of the same script now see this finger as down.
        fingers.push_back(static_cast<int32_t>(step.a));
        step.kind = STEP_PRESS;
        return std::wstring();
    }
    if (verb == L"release") {
        if (!(why = readInt32(words, L"ID", step.a)).empty()) {
            return why;
        }
        std::vector<int32_t>::iterator found = std::find(fingers.begin(), fingers.end(), static_cast<int32_t>(step.a));
        if (found == fingers.end()) {
            return L"finger " + std::to_wstring(step.a) + L" is not down";
        }
        // The ID becomes free again, so a later press may reuse it.
        fingers.erase(found);
        step.kind = STEP_RELEASE;
        return std::wstring();
    }
    if (verb == L"cancel") {
        // Lifts every finger at once and is accepted even when none is down.
        fingers.clear();
        step.kind = STEP_CANCEL;
        return std::wstring();
    }
    if (verb == L"key") {
        if (!(why = readInt32(words, L"CODE", step.a)).empty() || !(why = readInt32(words, L"ACTION", step.b)).empty()) {
            return why;
        }
        step.kind = STEP_KEY;
        return std::wstring();
    }
    if (verb == L"wait") {
        // readNumber rather than readInt32, because a wait is passed on as unsigned and may go
        // beyond the signed range.
        if (!(why = readNumber(words, L"MS", step.a)).empty()) {
            return why;
        }
        if (step.a < 0) {
            return L"MS is negative";
        }
        // Without this bound the later cast would wrap: 4294967296 would become a wait of 0.
        if (step.a > static_cast<long>(UINT32_MAX)) {
            return L"MS is above 4294967295 (" + std::to_wstring(step.a) + L")";
        }
        step.kind = STEP_WAIT;
        return std::wstring();
    }
    return L"unknown command '" + verb + L"' (press, move, release, cancel, key or wait)";
}

} // namespace

bool CHostTouch::readScriptFile(const String& path, String& text, String& error)
{
    error = String();
    CFile file;
    // A file that cannot be opened gets the size -1 and so shares the failure path below.
    int size = file.open(path, true) ? file.getFileSize() : -1;
    if (size < 0 || size > 1024 * 1024) {
        // A positive size can reach this line only by exceeding the limit; a negative one means
        // that opening or measuring failed.
        error = size > 0 ? L"the file is larger than 1 MiB" : L"the file cannot be read";
        return false;
    }
    std::string bytes(static_cast<size_t>(size), '\0');
    // An empty file counts as read without calling readData, and yields a script with no lines.
    bool read = size == 0 || file.readData(&bytes[0], static_cast<unsigned int>(size));
    file.close();
    if (!read) {
        error = L"the file cannot be read";
        return false;
    }
    text = String::convertFromMBCS(bytes.c_str(), bytes.size());
    return true;
}

bool CHostTouch::checkScript(const String& text, const std::vector<int32_t>& fingersDown, String& error)
{
    error = String();
    // A copy, changed line by line as playing would change the real list.
    std::vector<int32_t> fingers = fingersDown;
    std::wistringstream lines(text.str());
    std::wstring line;
    unsigned int number = 0;
    while (std::getline(lines, line)) {
        // Blank and comment lines count too, so the number matches the one in an editor.
        ++number;
        tagStep step;
        std::wstring why = readLine(line, fingers, step);
        if (!why.empty()) {
            error = String::format(L"line %u: %ls: %ls", number, why.c_str(), line.c_str());
            return false;
        }
    }
    return true;
}

bool CHostTouch::playScriptFile(const String& path, const std::function<void(unsigned int)>& wait)
{
    m_strScriptError = String();
    String text;
    if (!readScriptFile(path, text, m_strScriptError)) {
        CLog::error2(TAG, L"CHostTouch::playScriptFile: %ls: %ls.", path.getBuffer(), m_strScriptError.getBuffer());
        return false;
    }
    return playScript(text, wait);
}

bool CHostTouch::playScript(const String& text, const std::function<void(unsigned int)>& wait)
{
    // The whole script is read first: a line that cannot be played stops it before its first event.
    std::vector<int32_t> fingers;
    // Fingers left down by an earlier script are still held, so this script may move or release
    // them.
    for (const ndk::tagPointer& finger : m_aryFingers) {
        fingers.push_back(finger.id);
    }
    if (!checkScript(text, fingers, m_strScriptError)) {
        CLog::error2(TAG, L"CHostTouch::playScript: %ls", m_strScriptError.getBuffer());
        return false;
    }
    std::wistringstream lines(text.str());
    std::wstring line;
    unsigned int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // The lines have passed the check, so a failure here normally means the event was not
        // handled. Events already sent are not taken back, and the fingers they put down stay
        // down.
        std::wstring why = playLine(line, wait);
        if (!why.empty()) {
            m_strScriptError = String::format(L"line %u: %ls: %ls", number, why.c_str(), line.c_str());
            CLog::error2(TAG, L"CHostTouch::playScript: %ls", m_strScriptError.getBuffer());
            return false;
        }
    }
    return true;
}

std::wstring CHostTouch::playLine(const std::wstring& line, const std::function<void(unsigned int)>& wait)
{
    // Only a scratch list of IDs for readLine. The real list changes in the cases below, where its
    // order relative to the push matters.
    std::vector<int32_t> fingers;
    for (const ndk::tagPointer& finger : m_aryFingers) {
        fingers.push_back(finger.id);
    }
    tagStep step;
    std::wstring why = readLine(line, fingers, step);
    if (!why.empty() || step.kind == STEP_NONE) {
        return why;
    }
    const std::wstring handled = L"the input thread did not handle the event in time";
    size_t index = 0;
    // For a press the ID is not in the list, so the search ends at its size, which is the index
    // the new finger gets when it is appended. Keys and waits do not use the result.
    while (index < m_aryFingers.size() && m_aryFingers[index].id != step.a) {
        ++index;
    }
    ndk::tagPointer finger = {static_cast<int32_t>(step.a), static_cast<float>(step.b), static_cast<float>(step.c)};
    switch (step.kind) {
    case STEP_PRESS: {
        m_aryFingers.push_back(finger);
        // The first finger sends a plain down. Later ones carry their index from bit 8 upwards: a
        // third finger has index 2, giving 5 | 2 << 8 = 0x205.
        int32_t action = m_aryFingers.size() == 1
            ? AMOTION_EVENT_ACTION_DOWN
            : AMOTION_EVENT_ACTION_POINTER_DOWN | static_cast<int32_t>(index << AMOTION_EVENT_ACTION_POINTER_INDEX_SHIFT);
        return pushMotion(action, m_aryFingers, HANDOVER_MS) ? std::wstring() : handled;
    }
    case STEP_MOVE:
        // The event lists all fingers, with only this one's position changed.
        m_aryFingers[index] = finger;
        return pushMotion(AMOTION_EVENT_ACTION_MOVE, m_aryFingers, HANDOVER_MS) ? std::wstring() : handled;
    case STEP_RELEASE: {
        // Judged while the finger is still listed, so size 1 means the last one is lifting.
        // Lifting the second of two gives 6 | 1 << 8 = 0x106.
        int32_t action = m_aryFingers.size() == 1
            ? AMOTION_EVENT_ACTION_UP
            : AMOTION_EVENT_ACTION_POINTER_UP | static_cast<int32_t>(index << AMOTION_EVENT_ACTION_POINTER_INDEX_SHIFT);
        // The event must still contain the finger that lifts, at its last position, so the erase
        // comes after the push. It happens even if the push failed.
        bool ok = pushMotion(action, m_aryFingers, HANDOVER_MS);
        m_aryFingers.erase(m_aryFingers.begin() + static_cast<std::ptrdiff_t>(index));
        return ok ? std::wstring() : handled;
    }
    case STEP_CANCEL: {
        // With no finger down there is nothing to cancel, and the line succeeds without an event.
        bool ok = m_aryFingers.empty() || pushMotion(AMOTION_EVENT_ACTION_CANCEL, m_aryFingers, HANDOVER_MS);
        m_aryFingers.clear();
        return ok ? std::wstring() : handled;
    }
    case STEP_KEY:
        return pushKey(static_cast<int32_t>(step.a), static_cast<int32_t>(step.b), HANDOVER_MS) ? std::wstring()
                                                                                                : handled;
    case STEP_WAIT:
        // Without a wait function the line passes at once.
        if (wait) {
            wait(static_cast<unsigned int>(step.a));
        }
        return std::wstring();
    case STEP_NONE:
        break;
    }
    return std::wstring();
}

CHostTouch::tagCounts CHostTouch::getCounts() const
{
    // Four separate atomic reads, so touches arriving meanwhile can show in one count and not
    // another. shutDown does not reset them; the totals run on across restarts.
    tagCounts counts = {m_uiPresses.load(), m_uiMoves.load(), m_uiReleases.load(), m_uiKeys.load()};
    return counts;
}

void CHostTouch::onHardKey(int keyCode, int actionOrStatus)
{
    ++m_uiKeys;
    CLog::info(TAG, L"CHostTouch: hard key %d, action %d.", keyCode, actionOrStatus);
}

void CHostTouch::postTouchMessage(CMsgScreenTouch* message)
{
    // The framework loop runs it on its thread and frees it.
    CMessageQueue::getInstance()->post(message);
}

void CHostTouch::onDebugDataRequest(unsigned int, unsigned int)
{
    CLog::info(TAG, L"CHostTouch: the simulator tool asked for debug data.");
    // Only notes the request in an atomic flag; no debug data is produced in this callback.
    m_bDebugRequested.store(true);
}

void CHostTouch::onActivityStateChanged(int state)
{
    CLog::debug2(TAG, L"CHostTouch: activity state %d.", state);
}

void CHostTouch::onWindowStateChanged(int state)
{
    CLog::debug2(TAG, L"CHostTouch: window state %d.", state);
}

void CHostTouch::onSimulatorFeedbackRequest()
{
    // The frame is not made here either; the request just stays noted in its flag.
    m_bFrameRequested.store(true);
}

void CHostTouch::onDestroyRequest()
{
    m_bDestroyRequested.store(true);
}

unsigned int CHostTouch::cancelToolTouches()
{
    std::vector<unsigned int> fingers;
    {
        std::lock_guard<std::mutex> guard(m_toolLock);
        // The swap empties the list under the lock, and the cursors are removed after it is
        // released, so whatever removeCursor triggers does not run with m_toolLock held.
        fingers.swap(m_aryToolFingers);
    }
    // The list has been emptied by now even when no server is left to tell.
    if (m_pServer == NULL) {
        return 0;
    }
    for (unsigned int id : fingers) {
        // At the finger's last point, as a cancelled motion releases it.
        m_pServer->m_cursorManager.removeCursor(id, 0);
    }
    return static_cast<unsigned int>(fingers.size());
}

void CHostTouch::onSimulatorStart()
{
    CLog::info(TAG, L"CHostTouch: the simulator tool started.");
}

void CHostTouch::onSimulatorStop()
{
    CLog::info(TAG, L"CHostTouch: the simulator tool stopped.");
}

void CHostTouch::onSimulatorPress(unsigned int id, int x, int y)
{
    // Read once, so the test and the later call use the same pointer.
    CScreenTouchServer* server = m_pServer;
    if (server == NULL) {
        return;
    }
    {
        std::lock_guard<std::mutex> guard(m_toolLock);
        // A repeated press is listed once, so cancelToolTouches releases the finger once; the
        // cursor manager still gets every press.
        if (std::find(m_aryToolFingers.begin(), m_aryToolFingers.end(), id) == m_aryToolFingers.end()) {
            m_aryToolFingers.push_back(id);
        }
    }
    server->m_cursorManager.addCursor(id, x, y, 0);
}

void CHostTouch::onSimulatorMove(unsigned int id, int x, int y)
{
    CScreenTouchServer* server = m_pServer;
    if (server != NULL) {
        // The tool's list holds no positions, so a move leaves it alone.
        server->m_cursorManager.updateCursor(id, x, y, 0);
    }
}

void CHostTouch::onSimulatorRelease(unsigned int id, int x, int y)
{
    CScreenTouchServer* server = m_pServer;
    if (server == NULL) {
        return;
    }
    {
        std::lock_guard<std::mutex> guard(m_toolLock);
        // An ID that is not listed changes nothing here, and the release is passed on all the
        // same.
        m_aryToolFingers.erase(std::remove(m_aryToolFingers.begin(), m_aryToolFingers.end(), id),
                               m_aryToolFingers.end());
    }
    // Releases at the point the tool reports, unlike cancelToolTouches, which gives no point.
    server->m_cursorManager.removeCursor(id, x, y, 0);
}

void CHostTouch::onSimulatorHardKey(unsigned int keyCode, int status)
{
    // Tool keys take the same path as the device's, so both end up in m_uiKeys.
    onHardKey(static_cast<int>(keyCode), status);
}

void CHostTouch::onSimulatorInputKind0(unsigned int value)
{
    CLog::info(TAG, L"CHostTouch: the simulator tool sent value %u of kind 0.", value);
}

void CHostTouch::onSimulatorInputKind1(unsigned int value)
{
    CLog::info(TAG, L"CHostTouch: the simulator tool sent value %u of kind 1.", value);
}

void CHostTouch::onTouchPress(const CCursor& cursor)
{
    // Counted before the listener is looked at, so the totals include touches that nobody
    // received.
    ++m_uiPresses;
    // Loaded once into a local: if another thread clears the listener between test and call, the
    // call still has a non-null pointer. The listener object must therefore outlive a call already
    // under way.
    IScreenTouchListener* listener = m_pTouchListener.load();
    if (listener != NULL) {
        listener->onTouchPress(cursor);
    }
}

void CHostTouch::onTouchMove(const CCursor& cursor)
{
    ++m_uiMoves;
    // The same single load as in onTouchPress, for the same reason.
    IScreenTouchListener* listener = m_pTouchListener.load();
    if (listener != NULL) {
        listener->onTouchMove(cursor);
    }
}

void CHostTouch::onTouchRelease(const CCursor& cursor)
{
    // Releases made by cancelToolTouches count as well when the cursor manager reports them here.
    ++m_uiReleases;
    IScreenTouchListener* listener = m_pTouchListener.load();
    if (listener != NULL) {
        listener->onTouchRelease(cursor);
    }
}

} // namespace Tavrel
