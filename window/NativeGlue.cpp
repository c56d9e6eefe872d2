// process_cmd and free_saved_state: the glue's command processing on the "ScreenTouch" thread,
// with its log lines on the "Tavrel" tag and the activity states reported to the host.
#include "window/NativeGlue.h"

#include <errno.h>
#include <stdlib.h>
#include <unistd.h>

#include "platform/framework/base/CLog.h"
#include "window/CScreenTouchServer.h"

namespace {

using Tavrel::CLog;
using Tavrel::CScreenTouchServer;
using Tavrel::IScreenTouchServerListener;

// Takes one lifecycle command from the glue's pipe, updates the android_app record and passes the
// command on to the app and the host. process_cmd works in three steps: a first switch prepares
// the record, onAppCmd runs, and a second switch finishes what had to wait for it. Shared fields
// change under app->mutex, and most changes are broadcast because the activity's main thread may
// be waiting for them.
int8_t readCommand(android_app* app)
{
    int8_t cmd;
    ssize_t got;
    do {
        got = read(app->msgread, &cmd, sizeof(cmd));
    } while (got < 0 && errno == EINTR);
    // A closed pipe or a read error gives -1, which matches no case in process_cmd but is still
    // passed to onAppCmd.
    if (got != static_cast<ssize_t>(sizeof(cmd))) {
        CLog::info(L"Tavrel", L"No data on command pipe!");
        return -1;
    }
    return cmd;
}

// Stores the raw command for the waiting main thread, but reports the host's own state number,
// such as 3 for resume. The listener is called after the unlock, so it does not run with the
// glue's mutex held.
void setActivityState(android_app* app, int8_t cmd, int state)
{
    CLog::info(L"Tavrel", L"activityState=%d", static_cast<int>(cmd));
    pthread_mutex_lock(&app->mutex);
    app->activityState = cmd;
    pthread_cond_broadcast(&app->cond);
    pthread_mutex_unlock(&app->mutex);
    CScreenTouchServer* server = CScreenTouchServer::getInstance(0);
    IScreenTouchServerListener* listener = server != NULL ? server->m_pListener.load() : NULL;
    if (listener != NULL) {
        listener->onActivityStateChanged(state);
    }
}

void broadcast(android_app* app)
{
    pthread_mutex_lock(&app->mutex);
    pthread_cond_broadcast(&app->cond);
    pthread_mutex_unlock(&app->mutex);
}

} // namespace

extern "C" {

// Takes the mutex itself, so callers must not hold it. Clearing the pointer makes a repeated call
// harmless.
void free_saved_state(struct android_app* app)
{
    if (app == NULL) {
        return;
    }
    pthread_mutex_lock(&app->mutex);
    if (app->savedState != NULL) {
        free(app->savedState);
        app->savedState = NULL;
        app->savedStateSize = 0;
    }
    pthread_mutex_unlock(&app->mutex);
}

void process_cmd(struct android_app* app, struct android_poll_source*)
{
    if (app == NULL) {
        return;
    }
    int8_t cmd = readCommand(app);
    if (cmd == APP_CMD_SAVE_STATE) {
        // The old state goes first, so that onAppCmd can store a new one.
        free_saved_state(app);
    }

    switch (cmd) {
    case APP_CMD_INPUT_CHANGED:
        CLog::info(L"Tavrel", L"APP_CMD_INPUT_CHANGED");
        pthread_mutex_lock(&app->mutex);
        // The old queue must leave the looper before the pointer is overwritten; a null pending
        // queue simply leaves none attached.
        if (app->inputQueue != NULL) {
            AInputQueue_detachLooper(app->inputQueue);
        }
        app->inputQueue = app->pendingInputQueue;
        if (app->inputQueue != NULL) {
            CLog::info(L"Tavrel", L"Attaching input queue to looper");
            AInputQueue_attachLooper(app->inputQueue, app->looper, LOOPER_ID_INPUT, NULL, &app->inputPollSource);
        }
        pthread_cond_broadcast(&app->cond);
        pthread_mutex_unlock(&app->mutex);
        break;
    case APP_CMD_INIT_WINDOW:
        CLog::info(L"Tavrel", L"APP_CMD_INIT_WINDOW");
        pthread_mutex_lock(&app->mutex);
        app->window = app->pendingWindow;
        pthread_cond_broadcast(&app->cond);
        pthread_mutex_unlock(&app->mutex);
        break;
    case APP_CMD_TERM_WINDOW:
        CLog::info(L"Tavrel", L"APP_CMD_TERM_WINDOW");
        // app->window stays set here, so onAppCmd can still release what depends on it.
        broadcast(app);
        break;
    case APP_CMD_CONFIG_CHANGED:
        CLog::info(L"Tavrel", L"APP_CMD_CONFIG_CHANGED");
        AConfiguration_fromAssetManager(app->config, app->activity != NULL ? app->activity->assetManager : NULL);
        break;
    case APP_CMD_START:
        setActivityState(app, cmd, 1);
        break;
    case APP_CMD_RESUME:
        setActivityState(app, cmd, 3);
        break;
    case APP_CMD_PAUSE:
        setActivityState(app, cmd, 2);
        break;
    case APP_CMD_STOP:
        setActivityState(app, cmd, 4);
        break;
    case APP_CMD_DESTROY:
        CLog::info(L"Tavrel", L"APP_CMD_DESTROY");
        pthread_mutex_lock(&app->mutex);
        app->destroyRequested = 1;
        pthread_mutex_unlock(&app->mutex);
        break;
    default:
        break;
    }

    if (app->onAppCmd != NULL) {
        app->onAppCmd(app, cmd);
    }

    switch (cmd) {
    case APP_CMD_TERM_WINDOW:
        pthread_mutex_lock(&app->mutex);
        // Cleared only after onAppCmd; the main thread waits for this before it lets the window
        // go.
        app->window = NULL;
        pthread_cond_broadcast(&app->cond);
        pthread_mutex_unlock(&app->mutex);
        break;
    case APP_CMD_SAVE_STATE:
        CLog::info(L"Tavrel", L"APP_CMD_SAVE_STATE");
        pthread_mutex_lock(&app->mutex);
        // Set after onAppCmd has had its chance to save, since it releases the main thread to
        // collect the state.
        app->stateSaved = 1;
        pthread_cond_broadcast(&app->cond);
        pthread_mutex_unlock(&app->mutex);
        break;
    case APP_CMD_RESUME:
        free_saved_state(app);
        break;
    default:
        break;
    }
}

} // extern "C"
