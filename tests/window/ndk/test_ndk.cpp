// The NDK stand-in: the looper's idents, callbacks, wake and removal; the input queue's
// readiness and finish records; the window's buffers; the activity driver's bounded waits.
#include <gtest/gtest.h>

#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/ndk/CActivityDriver.h"
#include "platform/ndk/NdkStub.h"
#include "platform/ndk/android/looper.h"

using namespace Tavrel;

namespace {

// An eventfd that a test makes readable.
class Signal {
public:
    // The counter starts at 0, so the descriptor is not readable until raise is called.
    Signal() : fd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
    ~Signal() { close(fd); }
    void raise()
    {
        // An eventfd takes writes of eight bytes and adds the value to its counter. The descriptor
        // stays readable until somebody reads it, which lets the tests tell a removed descriptor
        // from one that merely went quiet.
        uint64_t one = 1;
        ASSERT_EQ(static_cast<ssize_t>(sizeof(one)), write(fd, &one, sizeof(one)));
    }
    void drain()
    {
        uint64_t value;
        ssize_t got = read(fd, &value, sizeof(value));
        (void)got;
    }
    const int fd;
};

// data is the pointer that was given to ALooper_addFd, here the test's own int. It needs no lock,
// because a looper runs its callbacks on the thread that polls it.
int countCalls(int, int, void* data)
{
    ++*static_cast<int*>(data);
    return 0; // one call, then the looper forgets the descriptor
}

} // namespace

TEST(Looper, ReturnsTheIdentAndDataOfAReadyDescriptorWithoutCallback)
{
    // A looper belongs to its thread. Preparing it on a thread of its own lets it go with that
    // thread and leaves the test thread without one. A failed ASSERT in here leaves only the
    // lambda, not the whole test.
    std::thread([] {
        ALooper* looper = ALooper_prepare(ALOOPER_PREPARE_ALLOW_NON_CALLBACKS);
        ASSERT_NE(nullptr, looper);
        // The thread has its looper already, so a second prepare hands back the same one, even
        // with other options.
        EXPECT_EQ(looper, ALooper_prepare(0));
        EXPECT_EQ(looper, ALooper_forThread());
        Signal signal;
        int tag = 0;
        // Without a callback, the ident is what the poll returns. It must not be negative, since
        // the negative results are the ALOOPER_POLL_ codes.
        ASSERT_EQ(1, ALooper_addFd(looper, signal.fd, 7, ALOOPER_EVENT_INPUT, NULL, &tag));
        EXPECT_EQ(ALOOPER_POLL_TIMEOUT, ALooper_pollAll(0, NULL, NULL, NULL));
        signal.raise();
        int fd = -1;
        int events = 0;
        void* data = NULL;
        EXPECT_EQ(7, ALooper_pollAll(1000, &fd, &events, &data));
        EXPECT_EQ(signal.fd, fd);
        // Masked, because the looper may report further event bits together with the input bit.
        EXPECT_EQ(ALOOPER_EVENT_INPUT, events & ALOOPER_EVENT_INPUT);
        EXPECT_EQ(&tag, data);
        EXPECT_EQ(1, ALooper_removeFd(looper, signal.fd));
        // 1 means that the descriptor was removed, 0 that it was not registered any more.
        EXPECT_EQ(0, ALooper_removeFd(looper, signal.fd));
        // Nothing has read the eventfd, so it is still readable; the time-out comes only from its
        // no longer being watched.
        EXPECT_EQ(ALOOPER_POLL_TIMEOUT, ALooper_pollAll(0, NULL, NULL, NULL));
    }).join();
}

TEST(Looper, RefusesNonCallbackDescriptorsUnlessAllowed)
{
    std::thread([] {
        ALooper* looper = ALooper_prepare(0);
        ASSERT_NE(nullptr, looper);
        Signal signal;
        // A descriptor without a callback can only be reported by its ident, and this looper was
        // prepared without the option that permits it.
        EXPECT_EQ(-1, ALooper_addFd(looper, signal.fd, 1, ALOOPER_EVENT_INPUT, NULL, NULL));
        EXPECT_EQ(-1, ALooper_addFd(NULL, signal.fd, 1, ALOOPER_EVENT_INPUT, NULL, NULL));
    }).join();
    // This runs on the test thread, outside the lambda, and relies on no looper having been
    // prepared there.
    EXPECT_EQ(ALOOPER_POLL_ERROR, ALooper_pollOnce(0, NULL, NULL, NULL)) << "a thread without a looper";
}

TEST(Looper, PollAllRunsCallbacksAndKeepsWaitingUntilSomethingElseHappens)
{
    std::thread([] {
        ALooper* looper = ALooper_prepare(ALOOPER_PREPARE_ALLOW_NON_CALLBACKS);
        Signal callbackSignal;
        Signal identSignal;
        int calls = 0;
        ASSERT_EQ(1, ALooper_addFd(looper, callbackSignal.fd, 0, ALOOPER_EVENT_INPUT, &countCalls, &calls));
        ASSERT_EQ(1, ALooper_addFd(looper, identSignal.fd, 3, ALOOPER_EVENT_INPUT, NULL, NULL));
        callbackSignal.raise();
        // pollOnce returns as soon as a callback has run and says so with its own code; the ident
        // 0 passed for this descriptor does not come back.
        EXPECT_EQ(ALOOPER_POLL_CALLBACK, ALooper_pollOnce(1000, NULL, NULL, NULL));
        EXPECT_EQ(1, calls);
        // The callback returned 0: the descriptor is no longer watched although still readable.
        identSignal.raise();
        // Both descriptors are readable now. If the first were still watched, its callback would
        // run again and raise calls to 2.
        EXPECT_EQ(3, ALooper_pollAll(1000, NULL, NULL, NULL));
        EXPECT_EQ(1, calls);
    }).join();
}

TEST(Looper, WakeFromAnotherThreadEndsAnUnlimitedPoll)
{
    std::atomic<ALooper*> shared(nullptr);
    std::atomic<int> result(0);
    std::thread poller([&] {
        ALooper* looper = ALooper_prepare(ALOOPER_PREPARE_ALLOW_NON_CALLBACKS);
        // Taken before the pointer is published, so that the test thread may use the looper even
        // after this thread has ended.
        ALooper_acquire(looper);
        shared = looper;
        result = ALooper_pollAll(-1, NULL, NULL, NULL);
    });
    while (shared.load() == nullptr) {
        std::this_thread::yield();
    }
    // The poller may have published the looper without having entered its poll yet. The result
    // must be a wake in either order, so a wake sent early has to be kept for the next poll.
    ALooper_wake(shared.load());
    poller.join();
    EXPECT_EQ(ALOOPER_POLL_WAKE, result.load());
    // The thread is gone; the acquired reference keeps the looper valid.
    ALooper_wake(shared.load());
    // Gives back the reference taken on the poller thread; the pointer must not be used after
    // this.
    ALooper_release(shared.load());
}

TEST(InputQueue, IsReadyWhileEventsArePendingAndRecordsFinishResults)
{
    AInputQueue* queue = ndk::createInputQueue();
    ASSERT_NE(nullptr, queue);
    std::thread([queue] {
        ALooper* looper = ALooper_prepare(ALOOPER_PREPARE_ALLOW_NON_CALLBACKS);
        int tag = 0;
        // The queue is attached with an ident and no callback, so the looper above has to allow
        // non-callback descriptors. The tag comes back as the poll's data.
        AInputQueue_attachLooper(queue, looper, LOOPER_ID_INPUT, NULL, &tag);
        EXPECT_EQ(ALOOPER_POLL_TIMEOUT, ALooper_pollAll(0, NULL, NULL, NULL));
        EXPECT_EQ(0, AInputQueue_hasEvents(queue));

        // Pointer id 4 sits at index 0. The getters below take the index, not the id, and index 1
        // is past the single pointer and yields -1.
        ndk::tagPointer pointer = {4, 10.5f, 20.25f};
        ASSERT_TRUE(ndk::pushInputEvent(queue, ndk::createMotionEvent(AMOTION_EVENT_ACTION_DOWN, &pointer, 1)));
        ASSERT_TRUE(ndk::pushInputEvent(queue, ndk::createKeyEvent(19, AKEY_EVENT_ACTION_UP)));
        void* data = NULL;
        EXPECT_EQ(LOOPER_ID_INPUT, ALooper_pollAll(1000, NULL, NULL, &data));
        EXPECT_EQ(&tag, data);

        AInputEvent* event = NULL;
        ASSERT_GE(AInputQueue_getEvent(queue, &event), 0);
        EXPECT_EQ(AINPUT_EVENT_TYPE_MOTION, AInputEvent_getType(event));
        EXPECT_EQ(1u, AMotionEvent_getPointerCount(event));
        EXPECT_EQ(4, AMotionEvent_getPointerId(event, 0));
        EXPECT_FLOAT_EQ(20.25f, AMotionEvent_getY(event, 0));
        EXPECT_EQ(-1, AMotionEvent_getPointerId(event, 1));
        // 0 means that nothing took the event beforehand, so the reader goes on to handle it and
        // must finish it itself.
        EXPECT_EQ(0, AInputQueue_preDispatchEvent(queue, event));
        AInputQueue_finishEvent(queue, event, 1);
        ASSERT_GE(AInputQueue_getEvent(queue, &event), 0);
        EXPECT_EQ(19, AKeyEvent_getKeyCode(event));
        AInputQueue_finishEvent(queue, event, 0);
        // On an empty queue the call fails and also clears the pointer, so the finished key event
        // is not left in the variable.
        EXPECT_LT(AInputQueue_getEvent(queue, &event), 0);
        EXPECT_EQ(nullptr, event);
        // Empty again: no longer ready.
        EXPECT_EQ(ALOOPER_POLL_TIMEOUT, ALooper_pollAll(0, NULL, NULL, NULL));
        AInputQueue_detachLooper(queue);
    }).join();
    // Results are kept in the order of finishing: 1 for the handled motion event, then 0 for the
    // key event.
    EXPECT_EQ((std::vector<int>{1, 0}), ndk::getFinishedResults(queue));
    EXPECT_TRUE(ndk::waitForFinished(queue, 2, 0));
    // The wait is for a total, not for further events. Two are finished already, so waiting for 2
    // succeeds with no time allowed, while a third never comes and the wait ends after 1 ms.
    EXPECT_FALSE(ndk::waitForFinished(queue, 3, 1));
    // Pending events are freed with the queue.
    ndk::pushInputEvent(queue, ndk::createInputEvent(7));
    ndk::deleteInputQueue(queue);
}

TEST(InputQueue, DetachedQueueOutlivesItsLooperThread)
{
    AInputQueue* queue = ndk::createInputQueue();
    std::thread([queue] {
        ALooper* looper = ALooper_prepare(ALOOPER_PREPARE_ALLOW_NON_CALLBACKS);
        // The thread ends right after this without detaching, which leaves the queue attached to a
        // looper whose thread is gone.
        AInputQueue_attachLooper(queue, looper, LOOPER_ID_INPUT, NULL, NULL);
    }).join();
    // The queue holds its looper until it is detached or deleted, and goes on delivering.
    ASSERT_TRUE(ndk::pushInputEvent(queue, ndk::createKeyEvent(1, 0)));
    EXPECT_EQ(1, AInputQueue_hasEvents(queue));
    AInputEvent* event = NULL;
    ASSERT_GE(AInputQueue_getEvent(queue, &event), 0);
    EXPECT_EQ(1, AKeyEvent_getKeyCode(event));
    AInputQueue_finishEvent(queue, event, 1);
    AInputQueue_detachLooper(queue);
    // Detached, it still takes and gives events.
    ASSERT_TRUE(ndk::pushInputEvent(queue, ndk::createKeyEvent(2, 0)));
    EXPECT_EQ(1, AInputQueue_hasEvents(queue));
    ASSERT_GE(AInputQueue_getEvent(queue, &event), 0);
    EXPECT_EQ(2, AKeyEvent_getKeyCode(event));
    // Finished with 0 where the first event got 1, so the result list shows the order of the two.
    AInputQueue_finishEvent(queue, event, 0);
    EXPECT_EQ(0, AInputQueue_hasEvents(queue));
    EXPECT_EQ((std::vector<int>{1, 0}), ndk::getFinishedResults(queue));
    ndk::deleteInputQueue(queue);
}

TEST(NativeWindow, PostedBuffersReachTheReaderAndGeometryRules)
{
    // Format 0 asks for the default, RGBA 8888. At four bytes a pixel, 4 x 2 pixels make the 32
    // bytes read back below.
    ANativeWindow* window = ndk::createNativeWindow(4, 2, 0);
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(4, ANativeWindow_getWidth(window));
    EXPECT_EQ(2, ANativeWindow_getHeight(window));
    EXPECT_EQ(WINDOW_FORMAT_RGBA_8888, ANativeWindow_getFormat(window));
    EXPECT_TRUE(ndk::readWindowPixels(window).empty());

    ANativeWindow_Buffer buffer;
    // An empty rectangle on purpose: lock has to widen it to the whole buffer, so right becomes 4.
    ARect dirty = {1, 1, 1, 1};
    ASSERT_EQ(0, ANativeWindow_lock(window, &buffer, &dirty));
    EXPECT_EQ(4, buffer.stride);
    EXPECT_EQ(4, dirty.right);
    // A window has one locked buffer at a time; a second lock is refused until the first is
    // posted.
    EXPECT_EQ(-EBUSY, ANativeWindow_lock(window, &buffer, NULL));
    static_cast<uint8_t*>(buffer.bits)[0] = 0xAB;
    // Byte 31 is the last of the 32, so the two marks cover both ends of the buffer.
    static_cast<uint8_t*>(buffer.bits)[31] = 0xCD;
    EXPECT_TRUE(ndk::readWindowPixels(window).empty()) << "nothing shows before the post";
    ASSERT_EQ(0, ANativeWindow_unlockAndPost(window));
    std::vector<uint8_t> pixels = ndk::readWindowPixels(window);
    ASSERT_EQ(32u, pixels.size());
    EXPECT_EQ(0xAB, pixels[0]);
    EXPECT_EQ(0xCD, pixels[31]);
    EXPECT_EQ(1u, ndk::getWindowPostCount(window));

    // The rows run in order on one window, and each starts from what the row before left. A
    // refused call changes nothing, hence 8 x 6 in three rows. Size 0 x 0 goes back to the
    // window's own 4 x 2, format 0 keeps the current format, and a single zero is refused.
    struct GeometryCase {
        int32_t w, h, format, rc, width, height, resultFormat;
    } cases[] = {
        {0, 0, WINDOW_FORMAT_RGBX_8888, 0, 4, 2, WINDOW_FORMAT_RGBX_8888}, // keep the size, take the format
        {8, 6, 0, 0, 8, 6, WINDOW_FORMAT_RGBX_8888},
        {0, 6, 0, -EINVAL, 8, 6, WINDOW_FORMAT_RGBX_8888},
        {-1, -1, 0, -EINVAL, 8, 6, WINDOW_FORMAT_RGBX_8888},
        {2, 2, 99, -EINVAL, 8, 6, WINDOW_FORMAT_RGBX_8888},
        {0, 0, WINDOW_FORMAT_RGB_565, 0, 4, 2, WINDOW_FORMAT_RGB_565},
    };
    for (const GeometryCase& c : cases) {
        EXPECT_EQ(c.rc, ANativeWindow_setBuffersGeometry(window, c.w, c.h, c.format)) << c.w << "x" << c.h;
        EXPECT_EQ(c.width, ANativeWindow_getWidth(window));
        EXPECT_EQ(c.height, ANativeWindow_getHeight(window));
        EXPECT_EQ(c.resultFormat, ANativeWindow_getFormat(window));
    }
    ASSERT_EQ(0, ANativeWindow_lock(window, &buffer, NULL));
    ANativeWindow_unlockAndPost(window);
    EXPECT_EQ(4u * 2u * 2u, ndk::readWindowPixels(window).size()) << "RGB 565 has two bytes a pixel";
    ANativeWindow_acquire(window);
    ANativeWindow_release(window);
    // The first release pairs with the acquire; this one gives up the reference from
    // createNativeWindow, and the window must not be used afterwards.
    ANativeWindow_release(window);
}

TEST(ActivityDriver, WaitsAreBoundedAndSeeWhatTheInputThreadChanges)
{
    // No command processor is passed, because the thread further down reads the pipe itself.
    CActivityDriver driver(NULL);
    ASSERT_TRUE(driver.isValid());
    android_app* app = driver.getApp();
    EXPECT_EQ(LOOPER_ID_MAIN, app->cmdPollSource.id);
    EXPECT_EQ(LOOPER_ID_INPUT, app->inputPollSource.id);
    EXPECT_EQ(&CActivityDriver::processInput, app->inputPollSource.process);
    ANativeWindow* window = ndk::createNativeWindow(2, 2, 0);

    // Nobody reads the pipe: the wait ends by its time-out.
    EXPECT_FALSE(driver.setWindow(window, 1));
    // The time-out undoes nothing: the window stays pending and its INIT_WINDOW command stays in
    // the pipe for the thread started next.
    EXPECT_EQ(window, driver.read([](const android_app& a) { return a.pendingWindow; }));

    // A stand-in input thread: takes the commands as the glue's pre-processing does.
    std::thread input([app] {
        // Three commands come: the INIT_WINDOW left from the timed-out call, RESUME, and
        // TERM_WINDOW. The refused DESTROY must write none, or it would take the place of
        // TERM_WINDOW and the last setWindow would time out.
        for (int i = 0; i < 3; ++i) {
            int8_t cmd = -1;
            if (read(app->msgread, &cmd, 1) != 1) {
                return;
            }
            pthread_mutex_lock(&app->mutex);
            if (cmd == APP_CMD_INIT_WINDOW) {
                app->window = app->pendingWindow;
            } else if (cmd == APP_CMD_TERM_WINDOW) {
                app->window = NULL;
            } else if (cmd == APP_CMD_RESUME) {
                app->activityState = cmd;
            }
            // The waits in the driver look at the record again when signalled, so the change is
            // made and announced under the same mutex.
            pthread_cond_broadcast(&app->cond);
            pthread_mutex_unlock(&app->mutex);
        }
    });
    EXPECT_TRUE(driver.waitUntil([window](const android_app& a) { return a.window == window; }, 5000));
    EXPECT_TRUE(driver.setActivityState(APP_CMD_RESUME, 5000));
    EXPECT_FALSE(driver.setActivityState(APP_CMD_DESTROY, 5000)) << "not an activity state";
    EXPECT_TRUE(driver.setWindow(NULL, 5000)) << "TERM_WINDOW for the pending window, no INIT";
    input.join();
    EXPECT_EQ(nullptr, driver.read([](const android_app& a) { return a.window; }));
    ANativeWindow_release(window);
}
