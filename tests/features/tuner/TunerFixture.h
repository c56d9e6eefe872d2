// Test helpers of the tuner features: a recording AM/FM service that answers playStation with the
// station as the service's current station (so the logic follows what it plays), the AM/FM logic
// over the proxy and the host's client-side object, log capture and scratch folders.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <fstream>
#include <string>
#include <vector>

#include "features/tuner/amfm/CLogicBaseAMFM.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/config/CINIParser.h"
#include "platform/framework/io/CPath.h"
#include "host/ClientService.h"
#include "tests/features/vr/FeatureFixture.h"

namespace Tavrel {
TAVREL_CLIENT_SERVICE(AMFM)
}

namespace TavrelTest {

// Every call as text, e.g. "playStation(1,88000)"; playStation also signals the station back
// when echo is on.
class CRecordingAMFM : public Tavrel::ISvcBaseAMFM {
public:
    void connect() override {}
    void disconnect() override {}
    bool isAvailable() override { return true; }
    unsigned int start(unsigned int) override { return add("start"); }
    unsigned int stop(unsigned int) override { return add("stop"); }
    unsigned int pause(unsigned int) override { return add("pause"); }
    unsigned int resume(unsigned int) override { return add("resume"); }
    unsigned int switchBand(Tavrel::EAMFMBandType band, unsigned int) override
    {
        return add("switchBand(" + std::to_string(band) + ")");
    }
    unsigned int playStation(Tavrel::EAMFMBandType band, unsigned int frequency, unsigned int) override
    {
        if (echo) {
            Tavrel::CAbstSvcBaseAMFM::getInstance()->dispatchSignal(
                1000, new Tavrel::CData_Sig_currentStation(Tavrel::CData_Station(band, frequency, true, L"")));
        }
        return add("playStation(" + std::to_string(band) + "," + std::to_string(frequency) + ")");
    }
    unsigned int startAutoScan(unsigned int seconds, Tavrel::EAMFMStationAutoScanType type, unsigned int) override
    {
        return add("startAutoScan(" + std::to_string(seconds) + "," + std::to_string(type) + ")");
    }
    unsigned int stopAutoScan(unsigned int) override { return add("stopAutoScan"); }
    unsigned int startSyncPreset(unsigned int value, unsigned int) override
    {
        return add("startSyncPreset(" + std::to_string(value) + ")");
    }
    unsigned int stopSyncPreset(unsigned int) override { return add("stopSyncPreset"); }
    unsigned int seekUp(unsigned int) override { return add("seekUp"); }
    unsigned int seekDown(unsigned int) override { return add("seekDown"); }
    unsigned int stopSeek(unsigned int) override { return add("stopSeek"); }

    unsigned int add(const std::string& call)
    {
        calls.push_back(call);
        return 0;
    }
    std::vector<std::string> take()
    {
        std::vector<std::string> out;
        out.swap(calls);
        return out;
    }
    std::vector<std::string> calls;
    bool echo = true;
};

// The lines logged at warning level or above while it lives.
class LogCapture {
public:
    LogCapture() { Tavrel::CLog::startCapture(); }
    ~LogCapture() { Tavrel::CLog::stopCapture(); }
    std::vector<std::string> warnings() const
    {
        std::vector<std::string> out;
        for (const Tavrel::CLog::tagEntry& entry : Tavrel::CLog::getCaptured()) {
            if (entry.level >= Tavrel::CLog::LEVEL_WARNING) {
                out.push_back(Tavrel::String(entry.text).toUTF8());
            }
        }
        return out;
    }
};

// A scratch folder, removed with the object; the application folder points at it meanwhile.
class ScratchFolder {
public:
    ScratchFolder()
    {
        char pattern[] = "/tmp/tavrel-tuner-XXXXXX";
        path = mkdtemp(pattern) != NULL ? pattern : "";
        Tavrel::CPath::setApplicationFolder(Tavrel::String::convertFromMBCS(path.c_str()));
    }
    ~ScratchFolder()
    {
        Tavrel::CPath::setApplicationFolder(Tavrel::String());
        if (!path.empty()) {
            std::string command = "rm -rf '" + path + "'";
            EXPECT_EQ(system(command.c_str()), 0);
        }
    }
    void write(const std::string& name, const std::string& text) const
    {
        std::ofstream(path + "/" + name, std::ios::binary | std::ios::trunc) << text;
    }
    std::string path;
};

inline bool parseIni(Tavrel::CINIParser& parser, const std::string& text)
{
    return parser.parseFromText(Tavrel::String::convertFromMBCS(text.c_str()));
}

// The band plan of the logic tests: region 1, AM 100 to 200 in steps of 10, FM 87000 to 108000
// in steps of 100.
inline const char* testBandPlan()
{
    return "[AMFM_BAND_INFO]\n"
           "band_1={band=0, region=1, min=100, max=200, step=10}\n"
           "band_2={band=1, region=1, min=87000, max=108000, step=100}\n";
}

class AMFMFixture : public FeatureFixture<Tavrel::CAbstSvcBaseAMFM, Tavrel::CClientSvcAMFM, Tavrel::CLogicBaseAMFM,
                                          CRecordingAMFM> {
protected:
    void configure(const std::string& ini)
    {
        Tavrel::CINIParser parser;
        ASSERT_TRUE(parseIni(parser, ini));
        m_pLogic->loadLogicConfig(&parser);
    }
    // The service reports a station; delivered at once.
    void current(Tavrel::EAMFMBandType band, unsigned int frequency)
    {
        signal(1000, new Tavrel::CData_Sig_currentStation(Tavrel::CData_Station(band, frequency, true, L"")));
        pump();
    }
    // Frequencies of a bank's slots in order (0 for an empty slot).
    static std::vector<unsigned int> frequencies(Tavrel::CAMFMStationStore* store)
    {
        std::vector<unsigned int> out;
        for (unsigned int i = 0; store != NULL && i < store->getStationSize(); ++i) {
            out.push_back(store->getStationByIndex(i)->m_uiFrequency);
        }
        return out;
    }
    // A bank of the logic's presets with these frequencies on band 1 (0: an empty slot).
    Tavrel::CAMFMStationStore* presetBank(const std::vector<unsigned int>& slots)
    {
        m_pLogic->initPresetStoreByCount(1);
        Tavrel::CAMFMStationStore* store = m_pLogic->getActivePresetStore();
        for (unsigned int frequency : slots) {
            Tavrel::CDataAMFMStation* station = store->createStation();
            station->m_eBand = Tavrel::AMFM_BAND_FM;
            station->m_uiFrequency = frequency;
        }
        return store;
    }
};

} // namespace TavrelTest
