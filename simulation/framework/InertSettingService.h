// The inert simulated settings services (system, vehicle, engineering mode): the five settings
// methods accept the call, answer nothing and return 0.
//
//     class CImpSvcSystem : public ISvcBaseSystem, public CAdapterSimulatorListener {
//         TAVREL_IMPSVC_DECLARE(System)
//     public:
//         TAVREL_INERT_SETTING_METHODS
//         TAVREL_DECLARE_ALLOCATOR("CImpSvcSystem")
//     };
#pragma once

#include "platform/framework/base/String.h"

// Expands inside a class body to overrides of the five settings methods, so a service gets them
// all or writes them all by hand: defining one again beside the macro does not compile. The 0 is
// only the call's return value; no response or signal reaches the proxy. Put it after a public
// label, since TAVREL_IMPSVC_DECLARE ends in a private section and this macro sets no access of
// its own. If a signature in the base interface changes, override turns the mismatch into a
// compile error. Keep line comments out of the body: the joined lines would be swallowed.
#define TAVREL_INERT_SETTING_METHODS                                                                    \
    virtual unsigned int getSetting(const ::Tavrel::String&, unsigned int) override { return 0; }      \
    virtual unsigned int setSetting(const ::Tavrel::String&, const ::Tavrel::String&, unsigned int) override \
    {                                                                                                   \
        return 0;                                                                                       \
    }                                                                                                   \
    virtual unsigned int getChildSetting(const ::Tavrel::String&, const ::Tavrel::String&, unsigned int) override \
    {                                                                                                   \
        return 0;                                                                                       \
    }                                                                                                   \
    virtual unsigned int setChildSetting(const ::Tavrel::String&, const ::Tavrel::String&,             \
                                         const ::Tavrel::String&, unsigned int) override               \
    {                                                                                                   \
        return 0;                                                                                       \
    }                                                                                                   \
    virtual unsigned int loadAllSetting(unsigned int) override { return 0; }
