// CHostTouch: the host's native layer for the touch server of screen 0 (start-up step 6): it
// owns the glue record, the stand-in window and input queue, sets up and starts the server,
// runs touch messages on the framework's loop, and plays touch scripts into the input queue.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/framework/base/String.h"
#include "platform/ndk/CActivityDriver.h"
#include "platform/ndk/NdkStub.h"
#include "window/CScreenTouchServer.h"

namespace Tavrel {

// Threads: startUp, shutDown, playScript and cancelToolTouches run on the framework thread
// (startUp before the loop runs, as initialize blocks until the input thread has taken the
// window). The listener members are called on the "ScreenTouch" and "SimulationInput" threads
// and only count, log, post and feed the cursor manager; the touch listener members run on the
// framework thread.
class CHostTouch : public IScreenTouchServerListener, public IScreenTouchListener, public ISimulatorInputListener {
public:
    struct tagSettings {
        unsigned int uiWidth;
        unsigned int uiHeight;
        int iRotation;     // 0, 90, 180 or 270
        bool bSimulation;  // link to the simulator tool (127.0.0.1, [INPUT] simulator_link_port)
        bool bEnabled;     // the cursor manager's switch: touches are dropped while off

        tagSettings() : uiWidth(800), uiHeight(480), iRotation(0), bSimulation(false), bEnabled(true) {}
    };

    // What the host heard, for its summary.
    struct tagCounts {
        unsigned int presses;
        unsigned int moves;
        unsigned int releases;
        unsigned int keys;
    };

    CHostTouch();
    // Shuts down what is still up.
    virtual ~CHostTouch();
    CHostTouch(const CHostTouch&) = delete;
    CHostTouch& operator=(const CHostTouch&) = delete;

    // Makes the record, the window and the input queue, sets up server 0 (listeners, size,
    // rotation, simulator switch, enable switch), calls setAndroidApp and initialize, and
    // attaches the input queue. With the simulator link on, the tool's input comes to this
    // object, which hands touches to the cursor manager and keys to onHardKey, and keeps the
    // fingers the tool holds down. False, with an error logged, when the server got no window.
    bool startUp(const tagSettings& settings);
    // unInitialize (the input thread and the link end), deleteInstance(0), then the window,
    // queue and record go. Safe when nothing is up, and a second time.
    void shutDown();
    bool isStarted() const { return m_bStarted; }

    // Pushes an event into the input queue (any thread); waitMs > 0 waits until the input
    // thread has handled it. False when it was not pushed or not handled in time.
    bool pushMotion(int32_t action, const std::vector<ndk::tagPointer>& pointers, unsigned int waitMs);
    bool pushKey(int32_t keyCode, int32_t action, unsigned int waitMs);

    // Plays a touch script, one command a line ('#' starts a comment):
    //   press ID X Y      a finger down (down, or pointer-down with its index)
    //   move ID X Y       that finger moves (a move event with every finger down)
    //   release ID        that finger up (up for the last finger, else pointer-up)
    //   cancel            every finger cancelled
    //   key CODE ACTION   a key event
    //   wait MS           calls wait(MS): the host lets its loop run that long
    // The whole script is read before its first event: a line that cannot be read (a bad
    // command or number, a finger that is not down) plays nothing. Each event is handled by the
    // input thread before the next line. False, with the line logged and kept as the script
    // error, at the first line that cannot be read or played.
    bool playScript(const String& text, const std::function<void(unsigned int)>& wait);
    bool playScriptFile(const String& path, const std::function<void(unsigned int)>& wait);
    // Reads every line of a script as playScript would, from the fingers given as down, and plays
    // nothing. False with error "line N: why: the line" at the first line that cannot be played.
    // IDs, coordinates, codes and actions are 32-bit signed numbers, MS 0 to 4294967295.
    static bool checkScript(const String& text, const std::vector<int32_t>& fingersDown, String& error);
    // A script file of at most 1 MiB as text; false with error saying why it cannot be read.
    static bool readScriptFile(const String& path, String& text, String& error);
    // Why the last script stopped: "line N: why: the line" or why the file cannot be read; ""
    // when it played.
    const String& getScriptError() const { return m_strScriptError; }

    // The host's own touch listener, called after the counts (not owned; NULL: none).
    void setTouchListener(IScreenTouchListener* listener) { m_pTouchListener.store(listener); }
    tagCounts getCounts() const;
    // True once after the tool asked for a frame (feedback or snapshot).
    bool takeFrameRequest() { return m_bFrameRequested.exchange(false); }
    // True once after the tool asked for debug data.
    bool takeDebugRequest() { return m_bDebugRequested.exchange(false); }
    // Releases, through the cursor manager, every finger the tool still holds down (for a link
    // that dropped); the number released.
    unsigned int cancelToolTouches();
    bool isDestroyRequested() const { return m_bDestroyRequested.load(); }
    ANativeWindow* getWindow() const { return m_pWindow; }
    CScreenTouchServer* getServer() const { return m_pServer; }

    // IScreenTouchServerListener
    virtual void onHardKey(int keyCode, int actionOrStatus);
    virtual void postTouchMessage(CMsgScreenTouch* message);
    virtual void onDebugDataRequest(unsigned int first, unsigned int second);
    virtual void onActivityStateChanged(int state);
    virtual void onWindowStateChanged(int state);
    virtual void onSimulatorFeedbackRequest();
    virtual void onDestroyRequest();

    // ISimulatorInputListener
    virtual void onSimulatorStart();
    virtual void onSimulatorStop();
    virtual void onSimulatorPress(unsigned int id, int x, int y);
    virtual void onSimulatorMove(unsigned int id, int x, int y);
    virtual void onSimulatorRelease(unsigned int id, int x, int y);
    virtual void onSimulatorHardKey(unsigned int keyCode, int status);
    virtual void onSimulatorInputKind0(unsigned int value);
    virtual void onSimulatorInputKind1(unsigned int value);

    // IScreenTouchListener
    virtual void onTouchPress(const CCursor& cursor);
    virtual void onTouchMove(const CCursor& cursor);
    virtual void onTouchRelease(const CCursor& cursor);

private:
    // "" when the line played (or holds nothing); else why not.
    std::wstring playLine(const std::wstring& line, const std::function<void(unsigned int)>& wait);
    bool push(AInputEvent* event, unsigned int waitMs);

    CActivityDriver* m_pDriver;     // owned
    ANativeWindow* m_pWindow;       // owned (one reference)
    AInputQueue* m_pInputQueue;     // owned
    CScreenTouchServer* m_pServer;  // not owned: the server singleton of screen 0
    bool m_bStarted;
    std::mutex m_pushLock;          // orders pushes and their finish counts
    size_t m_uiPushed;
    std::vector<ndk::tagPointer> m_aryFingers; // the script's fingers down, in pointer order
    String m_strScriptError;
    std::atomic<IScreenTouchListener*> m_pTouchListener;
    std::atomic<unsigned int> m_uiPresses;
    std::atomic<unsigned int> m_uiMoves;
    std::atomic<unsigned int> m_uiReleases;
    std::atomic<unsigned int> m_uiKeys;
    std::mutex m_toolLock;                     // guards m_aryToolFingers
    std::vector<unsigned int> m_aryToolFingers; // ids the tool pressed and has not released
    std::atomic<bool> m_bFrameRequested;
    std::atomic<bool> m_bDebugRequested;
    std::atomic<bool> m_bDestroyRequested;
};

} // namespace Tavrel
