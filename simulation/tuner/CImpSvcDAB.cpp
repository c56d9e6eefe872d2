// The simulated DAB radio: every call returns 0 and sends nothing.
#include "simulation/tuner/CImpSvcDAB.h"

#include "platform/framework/base/CLog.h"

namespace Tavrel {

// Accepts each DAB call and returns 0 at once. start, stop, pause and resume leave a log line
// through trace; the list, play, EPG and seek calls leave none. No call reads its arguments or
// touches a member, so their order does not matter.
TAVREL_IMPSVC_DEFINE(DAB)
TAVREL_IMPSVC_DEFINE_AVAILABILITY(DAB)

namespace {

const wchar_t* const TAG = L"HMIApp";

void trace(const wchar_t* text)
{
    // The text is passed as an argument and not as the format, so a percent sign in it is printed
    // as it stands.
    CLog::debug2(TAG, L"%ls", text);
}

} // namespace

CImpSvcDAB::CImpSvcDAB() : m_bAvailable(false) {}

CImpSvcDAB::~CImpSvcDAB() {}

unsigned int CImpSvcDAB::start(unsigned int)
{
    trace(L"CImpSvcTuner::start");
    return 0;
}

unsigned int CImpSvcDAB::stop(unsigned int)
{
    trace(L"CImpSvcTuner::stop");
    return 0;
}

unsigned int CImpSvcDAB::pause(unsigned int)
{
    trace(L"CImpSvcTuner::pause");
    return 0;
}

unsigned int CImpSvcDAB::resume(unsigned int)
{
    trace(L"CImpSvcTuner::resume");
    return 0;
}

unsigned int CImpSvcDAB::getDABStationList(unsigned int)
{
    return 0;
}

unsigned int CImpSvcDAB::playDABStation(unsigned int, unsigned int)
{
    return 0;
}

unsigned int CImpSvcDAB::getDABStationEPG(unsigned int, unsigned int)
{
    return 0;
}

unsigned int CImpSvcDAB::seekUp(unsigned int)
{
    return 0;
}

unsigned int CImpSvcDAB::seekDown(unsigned int)
{
    return 0;
}

} // namespace Tavrel
