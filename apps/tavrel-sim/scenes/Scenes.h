// tavrel-sim's scene table: the scenes of the scripted run, in the order they play. A scene is one
// file scenes/Scene<name>.cpp defining bool scene<name>(CSimScript& script) in namespace Tavrel
// (false ends the run as failed), plus one S(name, what it shows) line here.
#pragma once

#define TAVREL_SIM_SCENES(S)                                                                         \
    S(Xxx, "the sample feature: funcA answers paired with their request, then funcB")               \
    S(VR, "voice recognition started, its voice commands every 2 s, a reply, then stopped")         \
    S(IME, "the on-screen keyboard shown and hidden; the simulated input method answers nothing")   \
    S(Diagnostic, "a diagnostic result, then an empty one: the 20-step source-switch test plays") \
    S(HMIState, "HMI state switches: sources and layers asked for and answered, a call that interrupts and returns, one that fails") \
    S(Phone, "the phone paired and connected, its lists synchronised and paged, two calls joined by the phone and ended, a message sent")
