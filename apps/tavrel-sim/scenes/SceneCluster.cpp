// tavrel-sim's cluster scene: the simulated cluster moves by itself on the simulated clock; its
// gauges are shown once a second, and each telltale and warning as it comes and goes. Then a
// settings call goes to the simulated system service, which answers nothing.
#include "apps/tavrel-sim/SimScript.h"
#include "features/control/cluster/CLogicBaseCluster.h"
#include "features/control/system/CLogicBaseSystem.h"

namespace Tavrel {

namespace {

// Hears the cluster logic's telltale and warning events (10 gauge signals a second are not
// printed one by one) and counts the rest.
struct tagClusterWatch : IEventListener {
    // Both pointers must be set before the watch is registered: the event handler and showGauges()
    // use them without a NULL test.
    CSimScript* script = NULL;
    CLogicBaseCluster* logic = NULL;
    unsigned int gaugeEvents = 0;
    unsigned int driveEvents = 0;
    // Unlike the two counters above, this one is not reset each second; sceneCluster() reads the
    // total after the run to tell whether anything moved.
    unsigned int lamps = 0;

    void onDispatchEvent(Object*, unsigned int id, Object*) override
    {
        if (id >= 300 && id <= 303) {
            ++gaugeEvents;
        } else if (id >= 400 && id <= 407) {
            ++driveEvents;
        } else if (id == CTelltalesManager::EVENT_TELLTALE) {
            // The event's own payload is ignored and the telltale is read back from the manager.
            // With no active telltale nothing is printed or counted.
            CData_Cluster_Telltale* telltale = logic->m_objTelltalesManager.getActiveTelltale();
            if (telltale != NULL) {
                ++lamps;
                script->line("event", "Logic_Cluster raises event 600: telltale " + std::to_string(telltale->m_uiID) +
                                          (telltale->m_uiState != 0 ? " comes on" : " goes off"));
            }
        } else if (id == CWarningsManager::EVENT_WARNING) {
            // Counted before the active warning is looked at, so a cleared warning, which leaves
            // no active one, counts as well.
            ++lamps;
            CWarningsManager& warnings = logic->m_objWarningsManager;
            CData_Cluster_Warning* active = warnings.getActiveWarning();
            // The topmost warning need not be the one just raised, so both are printed: for
            // instance "warning 7 (priority 3) is raised, 2 shown, topmost 4".
            CData_Cluster_Warning* top = warnings.getTopmostWarning();
            std::string text = active != NULL ? "warning " + std::to_string(active->m_uiID) + " (priority " +
                                                    std::to_string(active->m_uiPriority) + ") is raised"
                                              : std::string("a warning is cleared");
            text += ", " + std::to_string(warnings.getWarningSize()) + " shown" +
                    (top != NULL ? ", topmost " + std::to_string(top->m_uiID) : std::string());
            script->line("event", "Logic_Cluster raises event 700: " + text);
        }
    }

    void showGauges()
    {
        const CGaugesManager& gauges = logic->m_objGaugesManager;
        script->line("cluster", "speed " + std::to_string(gauges.m_objSpeedometer.m_usSpeed) + ", engine " +
                                    std::to_string(gauges.m_objTachometer.m_usEngineSpeed) + " rpm, fuel " +
                                    std::to_string(gauges.m_objFuelMeter.m_usFuelQuantity) +
                                    (gauges.m_objFuelMeter.m_uiLowFuel != 0 ? " (low)" : "") + ", coolant " +
                                    std::to_string(gauges.m_objCoolantMeter.m_sTemperature) +
                                    (gauges.m_objCoolantMeter.m_uiState != 0 ? " (hot)" : "") + "; " +
                                    std::to_string(gaugeEvents) + " gauge and " + std::to_string(driveEvents) +
                                    " drive-information events this second");
        // Cleared after printing, so each line counts only what came since the last one. "This
        // second" therefore holds only while the caller waits 1000 ms between calls.
        gaugeEvents = 0;
        driveEvents = 0;
    }
};

} // namespace

bool sceneCluster(CSimScript& script)
{
    CLogicBaseCluster* cluster = CLogicBaseCluster::getInstance();
    if (CAbstSvcBaseCluster::getInstance() == NULL || cluster == NULL) {
        script.line("error", "the feature Cluster is not up");
        return false;
    }
    // Only System goes through the script's own listener. The cluster is followed by the watch
    // below, which counts the frequent signals instead of printing a line for each.
    if (!script.hear<CAbstSvcBaseSystem, CLogicBaseSystem>("System")) {
        return false;
    }
    tagClusterWatch watch;
    watch.script = &script;
    watch.logic = cluster;
    // The watch is a local object, so it must be removed again before the function returns; a
    // return added inside the loop would leave the cluster with a dangling listener.
    cluster->addEventListener(&watch);

    script.line("note", "the simulated cluster sends its values every 100 ms; the gauges once a second:");
    // Twelve waits of 1000 ms make 12 simulated seconds, about ten rounds of values per printed
    // line at the 100 ms pace named above.
    for (int second = 0; second < 12; ++second) {
        script.wait(1000);
        watch.showGauges();
    }
    cluster->removeEventListener(&watch);
    // The engine speed alone could happen to be 0 at the end of a moving run, so any telltale or
    // warning seen on the way counts as movement too.
    bool moving = cluster->m_objGaugesManager.m_objTachometer.m_usEngineSpeed != 0 || watch.lamps != 0;
    if (!moving) {
        script.line("note", "the cluster did not move: \"auto_simulate_cluster\" is off in [MIMSEY_CLUSTER]");
    }

    // The simulated system service is inert: the call goes out and nothing comes back.
    CSystemController* system = CLogicBaseSystem::getInstance()->getSystemController();
    // Taken before both settings calls, so that the quiet check at the end covers whatever either
    // of them might bring back.
    unsigned int mark = script.mark();
    system->setSetting(L"sysLanguage", String(L"en"), false);
    script.call("Logic_System system controller setSetting(\"sysLanguage\", \"en\") -> sent to the system service");
    String value = system->getSettingString(L"sysLanguage", false);
    script.call("Logic_System system controller getSettingString(\"sysLanguage\") -> \"" + value.toUTF8() +
                "\" (not cached yet: asked for)");
    script.pump();
    script.wait(500);
    return script.expectQuiet(mark, "the simulated system service answers no setting: no answer, no logic event");
}

} // namespace Tavrel
