// ENV: screen sizes under one lock (the host writes, the render thread reads); the hook in
// an atomic pointer.
#include "platform/framework/base/ENV.h"

#include <atomic>
#include <map>
#include <mutex>

#include "platform/framework/base/CLog.h"

namespace Tavrel {

namespace {

// Holds one size record per screen number and one word-wrap hook for the whole process. Width and
// height are set and read by separate calls, each locking on its own, so a reader between two
// setters can see a new width with an old height. The hook bypasses the lock and is swapped
// atomically.
struct ScreenSize {
    int width = 0;
    int height = 0;
};

struct EnvState {
    std::mutex lock;
    std::map<unsigned int, ScreenSize> screens;
    std::atomic<ENV::PFN_TextWordwrap> hook{nullptr};
};

EnvState& envState()
{
    static EnvState* s = new EnvState;
    return *s;
}

} // namespace

int ENV::getScreenWidth(unsigned int screen)
{
    EnvState& s = envState();
    std::lock_guard<std::mutex> guard(s.lock);
    auto it = s.screens.find(screen);
    // find rather than operator[], so asking about an unknown screen does not add an entry.
    return it == s.screens.end() ? 0 : it->second.width;
}

int ENV::getScreenHeight(unsigned int screen)
{
    EnvState& s = envState();
    std::lock_guard<std::mutex> guard(s.lock);
    auto it = s.screens.find(screen);
    return it == s.screens.end() ? 0 : it->second.height;
}

bool ENV::setScreenWidth(unsigned int screen, int width)
{
    if (width < 0) {
        CLog::error2(L"Tavrel", L"ENV::setScreenWidth: negative width %d for screen %u.", width, screen);
        return false;
    }
    EnvState& s = envState();
    std::lock_guard<std::mutex> guard(s.lock);
    // Creates the entry on first use, with the height at 0 until it is set too.
    s.screens[screen].width = width;
    return true;
}

bool ENV::setScreenHeight(unsigned int screen, int height)
{
    if (height < 0) {
        CLog::error2(L"Tavrel", L"ENV::setScreenHeight: negative height %d for screen %u.", height, screen);
        return false;
    }
    EnvState& s = envState();
    std::lock_guard<std::mutex> guard(s.lock);
    s.screens[screen].height = height;
    return true;
}

bool ENV::onRequestProcessTextWordwrap(const wchar_t* text, unsigned int count, int mode, Array2<tagRange>& words)
{
    words.clear();
    // Loaded once, so the test and the call use the same pointer even if another thread swaps the
    // hook in between.
    PFN_TextWordwrap hook = envState().hook.load();
    if (hook == nullptr || (text == nullptr && count > 0)) {
        return false;
    }
    if (!hook(text, count, mode, words)) {
        // A hook that declines may already have added words; they are dropped to keep the result
        // empty.
        words.clear();
        return false;
    }
    return true;
}

void ENV::setTextWordwrapHook(PFN_TextWordwrap hook)
{
    envState().hook.store(hook);
}

} // namespace Tavrel
