// What every driver-assistance manager shares: listening on the driver-assistance proxy, telling
// its events from others, reaching the service object, and raising the logic's events; and the
// camera managers' frame, a view that the service enters and leaves.
#pragma once

#include "features/control/adas/CAbstSvcBaseADAS.h"
#include "platform/framework/base/Object.h"
#include "platform/framework/service/IEventListener.h"

namespace Tavrel {
namespace ADASFrame {

// The manager starts or stops hearing the proxy (nothing when there is none).
void startListening(IEventListener* manager);
void stopListening(IEventListener* manager);
// True when sender is the driver-assistance proxy.
bool isFromProxy(Object* sender);
// Raises the event on the driver-assistance logic, without payload or with a Metatype<bool>
// that lives on the stack during the dispatch. Nothing when there is no logic.
void raise(unsigned int id);
void raise(unsigned int id, bool value);

} // namespace ADASFrame

// A view that the service enters and leaves and that reports both with a signal: the camera
// managers. The rear-view and around-view managers take their camera signals first and hand the
// rest to onViewSignal; the SVC and MOD views are nothing more.
class CADASViewManager : public Object, public IEventListener {
public:
    typedef unsigned int (ISvcBaseADAS::*ViewCall)(unsigned int callerId);
    struct tagView {
        ViewCall enter;
        ViewCall leave;
        unsigned int exitSignal;
        unsigned int enterSignal;
        unsigned int exitEvent;
        unsigned int enterEvent;
        bool exitNeedsRecord; // an exit signal without a record is dropped
    };

    virtual ~CADASViewManager() {}
    virtual void onDispatchEvent(Object* sender, unsigned int id, Object* record) override;

    // Listens on the proxy.
    void initialize();
    void unInitialize();

    unsigned int enter();
    unsigned int leave();

protected:
    explicit CADASViewManager(const tagView& view) : Object(), IEventListener(), m_pView(&view) {}
    // Raises the view's event for its exit or enter signal; false for any other id.
    bool onViewSignal(unsigned int id, Object* record);

private:
    const tagView* m_pView; // not owned: a static table
};

} // namespace Tavrel
