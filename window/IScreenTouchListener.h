// IScreenTouchListener: the host's receiver of touch events; a CMsgScreenTouch calls it on the
// framework thread when the message loop runs the message.
#pragma once

#include "window/CCursor.h"

namespace Tavrel {

class IScreenTouchListener {
public:
    virtual ~IScreenTouchListener() {}
    virtual void onTouchPress(const CCursor& cursor) = 0;
    virtual void onTouchMove(const CCursor& cursor) = 0;
    virtual void onTouchRelease(const CCursor& cursor) = 0;
};

} // namespace Tavrel
