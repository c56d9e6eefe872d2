// CDataAMFMStation: one radio station as the tuner side keeps it (the current station, a slot of
// a bank, a station of the simulated tuner's tables).
#pragma once

#include "features/tuner/amfm/AMFMRecords.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/base/Object.h"
#include "platform/framework/base/String.h"

namespace Tavrel {

class CDataAMFMStation : public Object {
public:
    // Band 0, frequency 0, not stereo, no name, power 0.
    CDataAMFMStation();
    virtual ~CDataAMFMStation();

    // Frequency 0, power 0, no name; band and stereo flag stay.
    void setEmpty();
    // Frequency and power 0 and no name (band and stereo flag do not count).
    bool isEmpty() const;
    // Same band and frequency; false for NULL.
    bool isSame(const CDataAMFMStation* other) const;
    // Band, frequency, stereo flag and name; the power stays.
    void copyFrom(const CDataAMFMStation& other);

    EAMFMBandType m_eBand;
    unsigned int m_uiFrequency; // 0: none
    bool m_bStereo;
    String m_strName;
    unsigned int m_uiPower; // last reported signal power

    TAVREL_DECLARE_ALLOCATOR("CDataAMFMStation")

private:
    CDataAMFMStation(const CDataAMFMStation&);
    CDataAMFMStation& operator=(const CDataAMFMStation&);
};

} // namespace Tavrel
