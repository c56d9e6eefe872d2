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
    S(Launcher, "the launcher: the home pages, an application launched and closed, a folder made and moved, kept across runs") \
    S(ADAS, "the reverse gear brings the reversing camera through the HMI state, with guide lines and radar distances, and takes it away") \
    S(Cluster, "the simulated cluster moving by itself: gauges once a second, telltales and warnings coming and going; an unanswered settings call") \
    S(Tuner, "the radio: tuning, seeks and a scan with their station names, a preset kept for the next run, DAB calls that nothing answers") \
    S(Media, "the disk mounted, songs browsed page by page, one played; two pictures copied (one overwrite asked) and their thumbnails") \
    S(Telematics, "the telematics unit: enabled, a login with the QR code (only its length shown), the weather, a page of news, the notifications") \
    S(Download, "WIFI opened, a search and a connection, the update settings and a package check: the inert services answer nothing") \
    S(Phone, "the phone paired and connected, its lists synchronised and paged, two calls joined by the phone and ended, a message sent")
