// tavrel-sim's tuner scene: the presets as the last run left them, the radio started in the
// region and area of the car, tuning up and down by steps, seeks that sweep to the next station,
// a preset saved (it is back on the next run), a switch to AM and a scan over its stations, then
// the DAB calls, which the simulated DAB only logs: nothing comes back. Each frequency and station
// name is printed.
#include <string>

#include "apps/tavrel-sim/SimScript.h"
#include "features/tuner/amfm/CLogicBaseAMFM.h"
#include "features/tuner/dab/CLogicBaseDAB.h"

namespace Tavrel {

namespace {

// A band other than FM and AM is shown by its number, so a value of 3 gives "band 3".
std::string bandName(EAMFMBandType band)
{
    return band == AMFM_BAND_FM ? "FM" : band == AMFM_BAND_AM ? "AM" : "band " + std::to_string(band);
}

// Used for preset slots as well as for the current station. An FM station at 98500 named Coast
// gives "FM 98500 kHz Coast"; without a name the text ends at "kHz".
std::string stationText(const CDataAMFMStation& station)
{
    // A frequency of 0 marks a slot that holds no station.
    if (station.m_uiFrequency == 0) {
        return "-";
    }
    return bandName(station.m_eBand) + " " + std::to_string(station.m_uiFrequency) + " kHz" +
           (station.m_strName.isEmpty() ? "" : " " + station.m_strName.toUTF8());
}

// The logic hears the proxy before the scene does: the name is the one it gave the station.
std::string describeAMFM(unsigned int id, Object* data)
{
    if (id == 1000) {
        CData_Sig_currentStation* record = dynamic_cast<CData_Sig_currentStation*>(data);
        // dynamic_cast yields NULL for a null pointer or another record type; the signal is then
        // still logged, without its details.
        if (record == NULL) {
            return "AMFM signal 1000 (station)";
        }
        const CData_Station& station = record->m_objStation;
        std::string text = "AMFM signal 1000 (station) " + bandName(station.m_eBand) + " " +
                           std::to_string(station.m_uiFrequency) + " kHz" + (station.m_bStereo ? " stereo" : "");
        CLogicBaseAMFM* logic = CLogicBaseAMFM::getInstance();
        // The name comes from the logic and not from the signal, so it is added only when the
        // logic's current station has the signal's frequency. Without that test, a name belonging
        // to another station could be printed beside this one.
        if (logic != NULL && logic->getCurrentStation().m_uiFrequency == station.m_uiFrequency &&
            !logic->getCurrentStation().m_strName.isEmpty()) {
            text += ": " + logic->getCurrentStation().m_strName.toUTF8();
        }
        return text;
    }
    if (id == 1001) {
        return "AMFM signal 1001: the scan ended";
    }
    if (id == 1002) {
        return "AMFM signal 1002: the seek ended";
    }
    if (id == 1003) {
        // A missing record is logged as result 0, which looks the same as a real result of 0.
        CData_Sig_syncPresetEnd* record = dynamic_cast<CData_Sig_syncPresetEnd*>(data);
        return "AMFM signal 1003 (preset search) result " + std::to_string(record != NULL ? record->m_uiResult : 0);
    }
    return std::string();
}

// Prints one line per bank. The stores and stations are indexed from 0 but shown from 1, so store
// 0 is "bank 1" and station index 5 is shown as 6.
void printPresets(CSimScript& script, CLogicBaseAMFM* logic, const char* when)
{
    for (unsigned int k = 0; k < logic->getPresetStoreCount(); ++k) {
        CAMFMStationStore* store = logic->getPresetStoreByIndex(k);
        std::string text = std::string("presets ") + when + ", bank " + std::to_string(k + 1) + ":";
        for (unsigned int i = 0; i < store->getStationSize(); ++i) {
            text += (i == 0 ? " " : ", ") + std::to_string(i + 1) + " " + stationText(*store->getStationByIndex(i));
        }
        script.line("note", text);
    }
}

} // namespace

bool sceneTuner(CSimScript& script)
{
    // DAB is heard without a describe function, unlike AMFM.
    if (!script.hear<CAbstSvcBaseAMFM, CLogicBaseAMFM>("AMFM", describeAMFM) ||
        !script.hear<CAbstSvcBaseDAB, CLogicBaseDAB>("DAB")) {
        return false;
    }
    CLogicBaseAMFM* radio = CLogicBaseAMFM::getInstance();
    CLogicBaseDAB* dab = CLogicBaseDAB::getInstance();

    // Printed before any call to the radio, so the line shows the presets as they were loaded.
    printPresets(script, radio, "at start");
    script.wait(500);
    // Region and area are set ahead of start(), so they are in place by the time the first station
    // is reported.
    radio->setCurrentRegion(1);
    radio->updateCurrentArea(L"Coastal", L"Harbour City", L"Old Town");
    script.call("Logic_AMFM.setCurrentRegion(1), updateCurrentArea(Coastal, Harbour City, Old Town): "
                "stations are named from the dictionary");
    radio->start();
    script.call("Logic_AMFM.start()");
    script.pump();

    script.wait(1000);
    // Two steps up and then one down leave the radio one step, 100 kHz, above where it began, as
    // long as no band edge is met.
    radio->tuneUp(2);
    script.call("Logic_AMFM.tuneUp(2): two steps of 100 kHz");
    script.pump();
    radio->tuneDown(1);
    script.call("Logic_AMFM.tuneDown(1)");
    script.pump();

    script.wait(1000);
    radio->seekUp();
    script.call("Logic_AMFM.seekUp(): the tuner sweeps in band steps to the next station");
    // A seek sweeps over time, so it gets 5 s here where a tuning step needs just a pump(). The
    // downward seek starts after that wait.
    script.wait(5000);
    radio->seekDown();
    script.call("Logic_AMFM.seekDown()");
    script.wait(5000);
    // Any state but STATE_PLAYING after both waits counts as a seek still under way, and the steps
    // below need a radio that has settled.
    if (radio->getState() != CLogicBaseAMFM::STATE_PLAYING) {
        script.line("error", "the seek did not end");
        return false;
    }

    radio->tuneUp(2);
    script.call("Logic_AMFM.tuneUp(2)");
    script.pump();
    // NULL selects the active bank and 5 is an index from 0, hence "preset 6" in the log. The
    // station saved is the one reached by the two steps above, so the pump has to come first.
    radio->addCurrentStationToPresetStore(NULL, 5);
    script.call("Logic_AMFM.addCurrentStationToPresetStore(active bank, 6): " + stationText(radio->getCurrentStation()) +
                " saved as preset 6 (it is back on the next run)");
    printPresets(script, radio, "now");

    script.wait(1000);
    radio->switchBand(AMFM_BAND_AM);
    script.call("Logic_AMFM.switchBand(AM)");
    script.pump();
    radio->startAutoScan(2, AMFM_AUTO_SCAN_ALL);
    script.call("Logic_AMFM.startAutoScan(2 s, all): every AM station in turn");
    // At 2 s a station, 40 s leave room for at most 20 stations; a longer AM list or dwell time
    // needs a longer wait, or the check below ends the scene as failed.
    script.wait(40000);
    if (radio->getState() != CLogicBaseAMFM::STATE_PLAYING) {
        script.line("error", "the scan did not end");
        return false;
    }
    script.line("note", "the radio plays " + stationText(radio->getCurrentStation()));
    radio->stop();
    script.call("Logic_AMFM.stop()");
    script.pump();

    script.wait(1000);
    // Taken before the first DAB call, so that whatever is heard from here on counts in the final
    // expectQuiet().
    unsigned int mark = script.mark();
    dab->start();
    script.call("Logic_DAB.start()");
    script.pump();
    // The station list and the playing go straight to the service, while start() and seekUp() go
    // through the logic.
    CAbstSvcBaseDAB::getService()->getDABStationList(0);
    script.call("Svc_DAB.getDABStationList()");
    script.pump();
    CAbstSvcBaseDAB::getService()->playDABStation(2, 0);
    script.call("Svc_DAB.playDABStation(2)");
    script.pump();
    dab->seekUp();
    script.call("Logic_DAB.seekUp()");
    script.pump();
    script.wait(1000);
    script.line("note", "the seek raised the logic's own event 6; DAB has " + std::to_string(dab->getStationCount()) +
                            " stations, play status " + std::to_string(dab->getPlayStatus()) + ", still seeking up");
    // Allowing for that one event of the logic's own.
    return script.expectQuiet(mark + 1, "the simulated DAB service only logs: no station list, no station, no play "
                                        "status, no seek end");
}

} // namespace Tavrel
