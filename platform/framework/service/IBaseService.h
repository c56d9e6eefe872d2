// IBaseService: the base of every service interface; the framework reaches an implementation
// through it.
#pragma once

namespace Tavrel {

class IBaseService {
public:
    virtual ~IBaseService() {}
    // Called by the framework (the host) on the registered implementation.
    virtual void connect() = 0;
    // Called before the implementation is removed.
    virtual void disconnect() = 0;
    virtual bool isAvailable() = 0;
};

} // namespace Tavrel
