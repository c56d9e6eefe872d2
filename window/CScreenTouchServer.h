// CScreenTouchServer: one screen's native window and input. Its "ScreenTouch" thread runs the
// looper of the native-activity glue, takes the window and input commands and feeds the
// cursor manager; the server of screen 0 can also own the link to a simulator tool.
#pragma once

#include <stdint.h>

#include <atomic>
#include <mutex>

#include "containers/Array.h"
#include "platform/framework/base/ByteArray.h"
#include "platform/framework/base/String.h"
#include "platform/framework/net/CSocketClient.h"
#include "platform/framework/thread/CThread.h"
#include "platform/framework/thread/CWaitObject.h"
#include "platform/ndk/android_native_app_glue.h"
#include "window/CCursorManager.h"
#include "window/IScreenTouchServerListener.h"
#include "window/ISimulatorInputListener.h"
#include "window/tagScreenContext.h"

namespace Tavrel {

// Threads: the host calls getInstance, setAndroidApp, initialize and unInitialize, and writes
// the public fields before initialize (the listener pointers may change later). The
// "ScreenTouch" thread runs run, nativeEventLoop, process_cmd, handleCmd and handleInput.
// s_instanceLock guards s_aryInstance; m_looperLock guards m_pLooper. A render thread reads
// m_pSimulationClient: rendering must stop before unInitialize, which clears the pointer
// before it stops and deletes the client.
class CScreenTouchServer : public CThread {
public:
    class CSimulationClient;

    enum EReceiveTouch { RECEIVE_TOUCH_NONE = 0, RECEIVE_TOUCH_ALL = 1 };

    // deleteInstance's index for every server.
    static const unsigned int ALL_INSTANCES = 10000;

    // The server of a screen, created and stored in its slot on first use. NULL only when no
    // server can be allocated.
    static CScreenTouchServer* getInstance(unsigned int index);
    // Stops the server's thread, then deletes it and empties its slot; ALL_INSTANCES does so
    // for every server. Refused (with an error) on a "ScreenTouch" thread.
    static void deleteInstance(unsigned int index);

    explicit CScreenTouchServer(unsigned int index);
    virtual ~CScreenTouchServer();

    virtual bool start();
    // Asks the thread to stop, wakes its looper and joins it.
    virtual void stop();
    // Asks the thread to stop and wakes its looper.
    virtual void prepareStop();

    // The glue record, not owned.
    void setAndroidApp(android_app* app);
    // Starts the "ScreenTouch" thread and returns once it has taken the window (true), or
    // once it ended or was stopped without one (false). Then, for screen 0 with m_bSimulation
    // set, starts the simulator link to 127.0.0.1 at the configured port.
    bool initialize();
    // Stops and joins the thread (when called from another thread), stops and deletes the
    // simulator link, drops the hold-repeat timers and resets the screen context. A thread that
    // sends snapshots through m_pSimulationClient must have stopped before this is called.
    void unInitialize();
    // The thread's event loop; returns on a stop or after the destroy request.
    void nativeEventLoop();
    // Has no effect here; logs a warning.
    void setWindowTransparency(bool transparent, EReceiveTouch receiveTouch);

    // The glue's callbacks; they always act on the server of screen 0.
    static void handleCmd(android_app* app, int32_t cmd);
    static int32_t handleInput(android_app* app, AInputEvent* event);

    unsigned int getScreenIndex() const { return m_uiIndex; }
    const String& getSimulatorHost() const { return m_strSimulatorHost; }
    unsigned int getSimulatorPort() const { return m_uiSimulatorPort; }

    std::atomic<IScreenTouchServerListener*> m_pListener;         // not owned: the host's
    std::atomic<ISimulatorInputListener*> m_pSimulatorListener;   // not owned: the host's
    tagScreenContext m_screenContext;
    bool m_bSimulation; // the host's switch for the simulator link, off by default
    std::atomic<CSimulationClient*> m_pSimulationClient;          // owned
    CCursorManager m_cursorManager;

    TAVREL_DECLARE_ALLOCATOR("CScreenTouchServer")

protected:
    virtual void run();

private:
    void stopSimulationClient();

    static Array<CScreenTouchServer> s_aryInstance;

    const unsigned int m_uiIndex;
    const String m_strSimulatorHost; // always the IPv4 loopback address
    const unsigned int m_uiSimulatorPort;
    CWaitObject m_objWindowWait;
    std::atomic<android_app*> m_pApp;
    std::mutex m_looperLock;
    ALooper* m_pLooper; // acquired while the thread runs
};

// The link to the simulator tool: parses the tool's input and command records and sends back
// snapshots, the render tree and debug texts in records of at most 200 data bytes.
// Threads: onDataArrived runs on the "SimulationInput" thread (the parse state is its own).
// The senders run on their callers' threads (the render thread for snapshots); m_blockLock
// keeps each block whole and the sequence numbers unique. The flags are atomic.
class CScreenTouchServer::CSimulationClient : public CSocketClient {
public:
    enum EDebugData { DEBUG_DATA_KIND0 = 0, DEBUG_DATA_KIND1 = 1 };
    enum EDataType {
        DATA_RENDER_TREE = 0,
        DATA_SNAPSHOT = 1,
        DATA_DEBUG_KIND0 = 2,
        DATA_DEBUG_KIND1 = 3,
        DATA_DEBUG_END = 4
    };

    static const unsigned int INPUT_MAGIC = 0x4E455645u;
    static const unsigned int COMMAND_MAGIC = 0x4E455646u;
    static const unsigned int OUTPUT_MAGIC = 0x4E455647u;
    static const unsigned int CHUNK_BYTES = 200;

    CSimulationClient(CScreenTouchServer* server, const String& host, unsigned int port);
    virtual ~CSimulationClient();

    // Appends the piece to the receive buffer and acts on every whole record in it.
    virtual void onDataArrived(const unsigned char* bytes, unsigned int length);

    // Only while a snapshot was asked for: clears the request and sends width x height pixels
    // of 4 bytes as data type 1.
    void sendBackScreenSnapshot(unsigned int width, unsigned int height, const unsigned char* pixels);
    // One block: a header, the 200-byte chunks and the last record with the rest.
    void sendBackData(unsigned char dataType, const unsigned char* bytes, unsigned int length);
    // While feedback is on: the text as UTF-16 of data type 0.
    void sendBackRenderTree(const String& text);
    // The text as UTF-16 of data type 2 (kind 0) or 3 (kind 1).
    void sendBackDebugData(int kind, const String& text);
    // The 9-byte end-of-debug-data record.
    void notifyDebugDataSendEnd();

    bool isStarted() const { return m_bStarted.load(); }
    bool isFeedback() const { return m_bFeedback.load(); }

    std::atomic<bool> m_bStarted;
    std::atomic<bool> m_bFeedback;
    std::atomic<bool> m_bSnapshotRequested; // polled by the GL engine's frame end

    TAVREL_DECLARE_ALLOCATOR("CSocketClient")

private:
    // m_blockLock held: header, chunks and last record of one block.
    void sendBlockLocked(unsigned char dataType, const unsigned char* bytes, unsigned int length, bool withHeader);
    // m_blockLock held: takes the next sequence number, ends the record with it and sends it.
    unsigned int sendRecordLocked(ByteArray& record);
    void sendTextBlock(unsigned char dataType, const String& text);
    void onCommand(unsigned int command);

    CScreenTouchServer* m_pServer; // not owned: the owner
    ByteArray m_objReceive;
    unsigned int m_uiSequence;
    std::mutex m_blockLock; // guards m_uiSequence and the order of records on the wire
};

} // namespace Tavrel
