// One radio station.
#include "features/tuner/amfm/CDataAMFMStation.h"

namespace Tavrel {

// Holds one station's values. Two stations count as the same by band and frequency alone, so a
// different name, stereo flag or power does not matter to isSame.
CDataAMFMStation::CDataAMFMStation()
    : Object(), m_eBand(AMFM_BAND_AM), m_uiFrequency(0), m_bStereo(false), m_strName(), m_uiPower(0)
{
}

CDataAMFMStation::~CDataAMFMStation() {}

void CDataAMFMStation::setEmpty()
{
    m_uiFrequency = 0;
    m_uiPower = 0;
    m_strName = STRING_NULL;
}

bool CDataAMFMStation::isEmpty() const
{
    return m_uiFrequency == 0 && m_uiPower == 0 && m_strName.isEmpty();
}

bool CDataAMFMStation::isSame(const CDataAMFMStation* other) const
{
    return other != NULL && other->m_eBand == m_eBand && other->m_uiFrequency == m_uiFrequency;
}

void CDataAMFMStation::copyFrom(const CDataAMFMStation& other)
{
    // The power is not taken over, so a bank slot filled from the current station keeps its own
    // value.
    m_eBand = other.m_eBand;
    m_uiFrequency = other.m_uiFrequency;
    m_bStereo = other.m_bStereo;
    m_strName = other.m_strName;
}

} // namespace Tavrel
