// ISocketPackageListener: hears a CSocketPackage: its connections coming and going and every
// frame it receives. The simulator server is one.
#pragma once

namespace Tavrel {

// Called on the framework thread (the package posts each call to the framework's queue).
class ISocketPackageListener {
public:
    virtual ~ISocketPackageListener() {}
    // A peer connected.
    virtual void onConnected() = 0;
    // A peer's connection ended (closed by either side).
    virtual void onDisconnected() = 0;
    // One whole frame: length bytes of valid UTF-16LE text, 1 <= length <= 1 MiB. The bytes are
    // the package's and valid only during the call.
    virtual void onDataArrived(unsigned char* data, int length) = 0;
};

} // namespace Tavrel
