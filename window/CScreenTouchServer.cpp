// CScreenTouchServer: the per-screen servers, the "ScreenTouch" thread and the glue callbacks.
#include "window/CScreenTouchServer.h"

#include <climits>
#include <cmath>
#include <mutex>
#include <vector>

#include "platform/framework/base/CLog.h"
#include "platform/framework/config/CConfigParser.h"
#include "window/NativeGlue.h"

namespace Tavrel {

namespace {

// Guards s_aryInstance; defined before it, so it outlives it at unload.
std::mutex s_instanceLock;

// The server whose run() executes on this thread.
thread_local CScreenTouchServer* t_pRunningServer = NULL;

// Truncated toward zero, saturating.
int coordinate(float value)
{
    // Converting a NaN to int is undefined in C++, so it is caught before the range checks, where
    // every comparison with it would be false.
    if (std::isnan(value)) {
        return 0;
    }
    // INT_MAX has no exact float and rounds up to 2147483648.0, so the test has to be >=. The next
    // float below it, 2147483520, still fits an int.
    if (value >= static_cast<float>(INT_MAX)) {
        return INT_MAX;
    }
    if (value <= static_cast<float>(INT_MIN)) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

} // namespace

Array<CScreenTouchServer> CScreenTouchServer::s_aryInstance(true);

CScreenTouchServer* CScreenTouchServer::getInstance(unsigned int index)
{
    // Held over both lookup and creation, so two threads asking for the same new screen cannot
    // each build a server.
    std::lock_guard<std::mutex> guard(s_instanceLock);
    CScreenTouchServer* server = s_aryInstance.getItem(index);
    if (server != NULL) {
        return server;
    }
    server = new CScreenTouchServer(index);
    if (server == NULL) {
        CLog::error2(L"Tavrel", L"CScreenTouchServer::getInstance: out of memory for screen %u.", index);
        return NULL;
    }
    // The array grows only when the index lies past its end: index 2 with a count of 1 resizes to
    // 3. UINT_MAX is excluded because index + 1 would wrap to 0.
    bool stored = index < s_aryInstance.getCount() || (index < UINT_MAX && s_aryInstance.resize(index + 1));
    if (stored) {
        s_aryInstance.setItem(index, server);
    }
    return server;
}

// Works in three steps: collect the servers under the lock, stop them without it, then take it
// again to empty the slots.
void CScreenTouchServer::deleteInstance(unsigned int index)
{
    // A thread cannot join itself, and the mark is set on every server's thread, so one
    // ScreenTouch thread cannot delete another screen's server either.
    if (t_pRunningServer != NULL) {
        CLog::error2(L"Tavrel", L"CScreenTouchServer::deleteInstance: refused on a ScreenTouch thread.");
        return;
    }
    // Threads are joined without the lock: their callbacks take it (getInstance(0)).
    std::vector<CScreenTouchServer*> servers;
    {
        std::lock_guard<std::mutex> guard(s_instanceLock);
        if (index == ALL_INSTANCES) {
            for (unsigned int i = 0; i < s_aryInstance.getCount(); ++i) {
                if (s_aryInstance.getItem(i) != NULL) {
                    servers.push_back(s_aryInstance.getItem(i));
                }
            }
        } else if (index < s_aryInstance.getCount() && s_aryInstance.getItem(index) != NULL) {
            servers.push_back(s_aryInstance.getItem(index));
        }
    }
    for (size_t i = 0; i < servers.size(); ++i) {
        servers[i]->stop();
    }
    std::lock_guard<std::mutex> guard(s_instanceLock);
    // The lock was released in between, so the index is checked against the current count again.
    if (index == ALL_INSTANCES) {
        s_aryInstance.clear();
    } else if (index < s_aryInstance.getCount()) {
        s_aryInstance.setItem(index, NULL);
    }
}

CScreenTouchServer::CScreenTouchServer(unsigned int index)
    : m_pListener(NULL), m_pSimulatorListener(NULL), m_bSimulation(false), m_pSimulationClient(NULL), m_uiIndex(index),
      m_strSimulatorHost(L"127.0.0.1"), m_uiSimulatorPort(CConfigParser::getInstance()->getInputInfo().simulatorLinkPort),
      m_pApp(NULL), m_pLooper(NULL)
{
}

CScreenTouchServer::~CScreenTouchServer()
{
    // Stopping has to happen in this destructor, while m_looperLock and m_pLooper still exist and
    // the virtual prepareStop still resolves to this class.
    stop();
    stopSimulationClient();
    m_cursorManager.unInitialize();
}

bool CScreenTouchServer::start()
{
    return CThread::start();
}

void CScreenTouchServer::stop()
{
    CThread::stop(); // calls prepareStop, which wakes the looper
}

void CScreenTouchServer::prepareStop()
{
    // The stop request goes in before the wake: the loop tests isStopRequested as soon as its poll
    // returns, and a wake without the request would send it back to waiting.
    CThread::prepareStop();
    std::lock_guard<std::mutex> guard(m_looperLock);
    // The pointer is NULL before run has published its looper and after it has withdrawn it.
    // Holding the lock keeps run from releasing the looper during the wake.
    if (m_pLooper != NULL) {
        ALooper_wake(m_pLooper);
    }
}

void CScreenTouchServer::setAndroidApp(android_app* app)
{
    m_pApp.store(app);
}

bool CScreenTouchServer::initialize()
{
    if (m_pApp.load() == NULL) {
        CLog::error2(L"Tavrel", L"CScreenTouchServer::initialize: no glue record, setAndroidApp was not called.");
        return false;
    }
    m_cursorManager.initialize();
    m_cursorManager.setOwner(this, &m_screenContext);
    setThreadAttribute(CConfigParser::getInstance()->getSysInfo().screenTouchThreadAttribute);
    setThreadName(L"ScreenTouch");
    // Clears a notify left by an earlier run or by unInitialize, which would otherwise end the
    // wait below at once. It must come before start, since the new thread may notify immediately.
    m_objWindowWait.reset();
    if (!start()) {
        CLog::error2(L"Tavrel", L"CScreenTouchServer::initialize: the ScreenTouch thread did not start.");
        return false;
    }
    m_objWindowWait.wait(0);
    // The wait ends the same way for a window, a finished thread or unInitialize, so the window
    // pointer decides which it was.
    if (m_screenContext.pNativeWindow == NULL) {
        return false;
    }
    // Switching the flag off for other screens keeps it in step with there being no client.
    if (m_uiIndex != 0 || !m_bSimulation) {
        m_pSimulationClient.store(NULL);
        m_bSimulation = false;
        return true;
    }
    CLog::warning2(L"Tavrel",
                   L"CScreenTouchServer::initialize: simulator link on: a tool at %ls:%u can inject touches and keys "
                   L"and read the screen; it is not authenticated.",
                   m_strSimulatorHost.getBuffer(), m_uiSimulatorPort);
    CSimulationClient* client = new CSimulationClient(this, m_strSimulatorHost, m_uiSimulatorPort);
    if (client == NULL) {
        CLog::error2(L"Tavrel", L"CScreenTouchServer::initialize: out of memory for the simulator link.");
        // Touch input works without the link, so initialize still succeeds.
        m_bSimulation = false;
        return true;
    }
    client->setThreadAttribute(CConfigParser::getInstance()->getSysInfo().simulationInputThreadAttribute);
    client->setThreadName(L"SimulationInput");
    // Published before the client's thread starts, so stopSimulationClient can find the client
    // from then on.
    m_pSimulationClient.store(client);
    client->start(true);
    client->enableHeartBeat(true);
    return true;
}

void CScreenTouchServer::stopSimulationClient()
{
    // The exchange hands the client to one caller only. A second call, such as the destructor's
    // after unInitialize, gets NULL and does nothing.
    CSimulationClient* client = m_pSimulationClient.exchange(NULL);
    if (client != NULL) {
        client->prepareStop();
        client->waitFor();
        delete client;
    }
}

void CScreenTouchServer::unInitialize()
{
    prepareStop();
    // On the server's own thread the join would wait for itself, so there only the stop request is
    // made and the loop ends after the current callback returns.
    if (t_pRunningServer != this) {
        waitFor();
    }
    m_objWindowWait.notify(); // an initialize still waiting returns false
    stopSimulationClient();
    m_cursorManager.unInitialize();
    m_screenContext.reset();
}

void CScreenTouchServer::setWindowTransparency(bool, EReceiveTouch)
{
    CLog::warning2(L"Tavrel", L"Set Transparency operation is no effect in this environment.");
}

void CScreenTouchServer::run()
{
    t_pRunningServer = this;
    android_app* app = m_pApp.load();
    // Non-callback descriptors must be allowed because the command pipe and the input queue are
    // attached with a NULL callback and are reported through pollAll's return value and data.
    ALooper* looper = ALooper_prepare(ALOOPER_PREPARE_ALLOW_NON_CALLBACKS);
    if (looper == NULL) {
        CLog::error2(L"Tavrel", L"CScreenTouchServer::run: no looper for the ScreenTouch thread.");
    } else {
        {
            std::lock_guard<std::mutex> guard(m_looperLock);
            // This extra reference keeps the looper valid for prepareStop on other threads; it is
            // given back only after m_pLooper is cleared.
            ALooper_acquire(looper);
            m_pLooper = looper;
        }
        if (app != NULL) {
            ALooper_addFd(looper, app->msgread, LOOPER_ID_MAIN, ALOOPER_EVENT_INPUT, NULL, &app->cmdPollSource);
            // The glue's mutex guards looper and inputQueue, which the activity's thread and the
            // glue's command handling share with this one.
            pthread_mutex_lock(&app->mutex);
            app->looper = looper;
            if (app->inputQueue != NULL) {
                // A queue taken by an earlier run of this thread.
                AInputQueue_attachLooper(app->inputQueue, looper, LOOPER_ID_INPUT, NULL, &app->inputPollSource);
            }
            pthread_mutex_unlock(&app->mutex);
        }
        nativeEventLoop();
        if (app != NULL) {
            ALooper_removeFd(looper, app->msgread);
            pthread_mutex_lock(&app->mutex);
            if (app->inputQueue != NULL) {
                AInputQueue_detachLooper(app->inputQueue);
            }
            // Cleared only if it is still this run's looper, so a value set by someone else
            // survives.
            if (app->looper == looper) {
                app->looper = NULL;
            }
            pthread_mutex_unlock(&app->mutex);
        }
        {
            std::lock_guard<std::mutex> guard(m_looperLock);
            m_pLooper = NULL;
        }
        ALooper_release(looper);
    }
    // An initialize still waiting for the window returns.
    m_objWindowWait.notify();
    t_pRunningServer = NULL;
}

void CScreenTouchServer::nativeEventLoop()
{
    android_app* app = m_pApp.load();
    if (app == NULL) {
        return;
    }
    app->onAppCmd = &CScreenTouchServer::handleCmd;
    app->onInputEvent = &CScreenTouchServer::handleInput;
    // Catches a stop requested before m_pLooper was published, when prepareStop had nothing to
    // wake; without it the first poll could block for good.
    if (isStopRequested()) {
        return;
    }
    for (;;) {
        int events = 0;
        void* data = NULL;
        int ident = ALooper_pollAll(-1, NULL, &events, &data);
        if (isStopRequested()) {
            return;
        }
        // Negative results (wake, timeout, error) carry no poll source, so there is nothing to
        // dispatch.
        if (ident < 0) {
            continue;
        }
        android_poll_source* source = static_cast<android_poll_source*>(data);
        if (source != NULL && source->process != NULL) {
            // The glue's process function reads the command or input event and calls handleCmd or
            // handleInput on this thread.
            source->process(app, source);
        }
        // Tested after dispatch because processing a command is what sets it. Returning lets run
        // detach the queue and the looper.
        if (app->destroyRequested != 0) {
            IScreenTouchServerListener* listener = m_pListener.load();
            if (listener != NULL) {
                listener->onDestroyRequest();
            }
            return;
        }
    }
}

void CScreenTouchServer::handleCmd(android_app* app, int32_t cmd)
{
    CScreenTouchServer* server = getInstance(0);
    if (server == NULL || app == NULL) {
        return;
    }
    IScreenTouchServerListener* listener = server->m_pListener.load();
    if (cmd == APP_CMD_INIT_WINDOW) {
        pthread_mutex_lock(&app->mutex);
        ANativeWindow* window = app->window;
        pthread_mutex_unlock(&app->mutex);
        if (window != NULL) {
            // The order matters: the window is stored and the listener told before the notify, so
            // initialize returns only when both are done.
            server->m_screenContext.pNativeWindow = window;
            if (listener != NULL) {
                listener->onWindowStateChanged(1);
            }
            server->m_objWindowWait.notify();
        }
    } else if (cmd == APP_CMD_TERM_WINDOW) {
        if (listener != NULL) {
            listener->onWindowStateChanged(3);
        }
    }
}

int32_t CScreenTouchServer::handleInput(android_app*, AInputEvent* event)
{
    CScreenTouchServer* server = getInstance(0);
    if (server == NULL || event == NULL) {
        return 0;
    }
    int32_t type = AInputEvent_getType(event);
    if (type == AINPUT_EVENT_TYPE_KEY) {
        IScreenTouchServerListener* listener = server->m_pListener.load();
        if (listener != NULL) {
            listener->onHardKey(AKeyEvent_getKeyCode(event), AKeyEvent_getAction(event));
        }
        // Returning 0 reports the key as unhandled, leaving the system its default action, for
        // example for the back key.
        return 0;
    }
    if (type != AINPUT_EVENT_TYPE_MOTION) {
        return 0;
    }
    size_t count = AMotionEvent_getPointerCount(event);
    int32_t action = AMotionEvent_getAction(event);
    // The action packs the kind in its low byte and a pointer index in the next: 0x0106 is kind 6
    // (POINTER_UP) for index 1.
    int32_t kind = action & AMOTION_EVENT_ACTION_MASK;
    if (CConfigParser::getInstance()->getSysInfo().inputLogging) {
        CLog::info(L"Tavrel", L"Pointer count %d, action %d, flags %ld", static_cast<int>(count), action,
                   static_cast<long>(kind));
    }
    CCursorManager& cursors = server->m_cursorManager;
    switch (kind) {
    case AMOTION_EVENT_ACTION_DOWN:
    case AMOTION_EVENT_ACTION_POINTER_DOWN:
        // Every pointer in the event is passed on, not just the new one, so addCursor also
        // receives ids that are already down.
        for (size_t i = 0; i < count; ++i) {
            cursors.addCursor(static_cast<unsigned int>(AMotionEvent_getPointerId(event, i)),
                              coordinate(AMotionEvent_getX(event, i)), coordinate(AMotionEvent_getY(event, i)), 0);
        }
        break;
    case AMOTION_EVENT_ACTION_MOVE:
        // One move event covers all pointers. Only current positions are read; batched historical
        // samples are not forwarded.
        for (size_t i = 0; i < count; ++i) {
            cursors.updateCursor(static_cast<unsigned int>(AMotionEvent_getPointerId(event, i)),
                                 coordinate(AMotionEvent_getX(event, i)), coordinate(AMotionEvent_getY(event, i)), 0);
        }
        break;
    case AMOTION_EVENT_ACTION_UP:
    case AMOTION_EVENT_ACTION_CANCEL:
        // UP means the last finger lifted and CANCEL ends the whole gesture; both release every
        // pointer in the event.
        for (size_t i = 0; i < count; ++i) {
            cursors.removeCursor(static_cast<unsigned int>(AMotionEvent_getPointerId(event, i)),
                                 coordinate(AMotionEvent_getX(event, i)), coordinate(AMotionEvent_getY(event, i)), 0);
        }
        break;
    case AMOTION_EVENT_ACTION_POINTER_UP: {
        size_t index = static_cast<size_t>((action & AMOTION_EVENT_ACTION_POINTER_INDEX_MASK)
                                           >> AMOTION_EVENT_ACTION_POINTER_INDEX_SHIFT);
        if (index < count) {
            // The index is only a position within this event and can shift as fingers lift, so the
            // track is looked up by the pointer's stable id.
            cursors.removeCursor(static_cast<unsigned int>(AMotionEvent_getPointerId(event, index)),
                                 coordinate(AMotionEvent_getX(event, index)),
                                 coordinate(AMotionEvent_getY(event, index)), 0);
        }
        break;
    }
    default:
        break; // outside and anything else
    }
    return 1;
}

} // namespace Tavrel
