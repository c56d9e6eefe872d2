// The recording audio-controller implementation of the tests.
#include "tests/features/audiocontroller/RecordingAudioService.h"

namespace TavrelTest {

using namespace Tavrel;

namespace {

// Spells the flag out, so that a recorded call reads like source code and not as 0 or 1.
std::string b(bool value) { return value ? "true" : "false"; }
// Taking long long lets unsigned ids, signed tone and balance values and the gala mode share one
// helper; negative values keep their sign.
std::string n(long long value) { return std::to_string(value); }

} // namespace

// Each method of the service turns its arguments into text and passes it here with the caller's id
// kept apart, so tests can compare the text without knowing the id. The result is 0 for every
// call.
unsigned int RecordingAudioService::add(const std::string& text, unsigned int caller)
{
    calls.push_back(tagCall{text, caller});
    return 0;
}

// Copies the texts in order of arrival and leaves the callers out; calls itself is not changed or
// emptied.
std::vector<std::string> RecordingAudioService::texts() const
{
    std::vector<std::string> out;
    for (const tagCall& call : calls) {
        out.push_back(call.text);
    }
    return out;
}

// The text is the method's name with its arguments in parentheses, separated by commas without
// spaces. Source 3 gives requestSource(3), and expectations have to match that exactly.
unsigned int RecordingAudioService::requestSource(unsigned int source, unsigned int caller)
{
    return add("requestSource(" + n(source) + ")", caller);
}
unsigned int RecordingAudioService::releaseSource(unsigned int source, unsigned int caller)
{
    return add("releaseSource(" + n(source) + ")", caller);
}
unsigned int RecordingAudioService::getAllVolumeInfo(unsigned int caller) { return add("getAllVolumeInfo()", caller); }
// info is read at once and must not be null. Only the text is kept, so the caller may release the
// record afterwards. Group "g" at volume 12, not muted, becomes setVolumeInfo(g,12,false).
unsigned int RecordingAudioService::setVolumeInfo(const CData_VolumeInfo* info, unsigned int caller)
{
    return add("setVolumeInfo(" + info->m_strGroup.toUTF8() + "," + n(info->m_uiVolume) + "," + b(info->m_bMute) + ")",
               caller);
}
unsigned int RecordingAudioService::setMute(bool mute, unsigned int caller) { return add("setMute(" + b(mute) + ")", caller); }
unsigned int RecordingAudioService::getAllEQInfo(unsigned int caller) { return add("getAllEQInfo()", caller); }
// The order is name, bass, middle, treble: a record "e" with -2, 0 and 5 becomes
// setEQInfo(e,-2,0,5).
unsigned int RecordingAudioService::setEQInfo(const CData_EQInfo* info, unsigned int caller)
{
    return add("setEQInfo(" + info->m_strName.toUTF8() + "," + n(info->m_iBass) + "," + n(info->m_iMiddle) + "," +
                   n(info->m_iTreble) + ")",
               caller);
}
unsigned int RecordingAudioService::setActiveEQ(const String& name, unsigned int caller)
{
    return add("setActiveEQ(" + name.toUTF8() + ")", caller);
}
unsigned int RecordingAudioService::getBalanceInfo(unsigned int caller) { return add("getBalanceInfo()", caller); }
// X comes before Y, and info must not be null here either.
unsigned int RecordingAudioService::setBalanceInfo(const CData_BalanceInfo* info, unsigned int caller)
{
    return add("setBalanceInfo(" + n(info->m_iX) + "," + n(info->m_iY) + ")", caller);
}
unsigned int RecordingAudioService::getGalaMode(unsigned int caller) { return add("getGalaMode()", caller); }
// The mode is recorded as its number, not its name, so changing the enumeration's values changes
// the expected text.
unsigned int RecordingAudioService::setGalaMode(EAudioGalaMode mode, unsigned int caller)
{
    return add("setGalaMode(" + n(mode) + ")", caller);
}
unsigned int RecordingAudioService::getSurroundSoundOn(unsigned int caller) { return add("getSurroundSoundOn()", caller); }
unsigned int RecordingAudioService::setSurroundSoundOn(bool on, unsigned int caller)
{
    return add("setSurroundSoundOn(" + b(on) + ")", caller);
}
unsigned int RecordingAudioService::getBeepSoundOn(unsigned int caller) { return add("getBeepSoundOn()", caller); }
unsigned int RecordingAudioService::setBeepSoundOn(bool on, unsigned int caller)
{
    return add("setBeepSoundOn(" + b(on) + ")", caller);
}
// Both values are recorded unchecked and in the order given: 1 and 2 become playBeepSound(1,2).
unsigned int RecordingAudioService::playBeepSound(unsigned int value1, unsigned int value2, unsigned int caller)
{
    return add("playBeepSound(" + n(value1) + "," + n(value2) + ")", caller);
}

} // namespace TavrelTest
