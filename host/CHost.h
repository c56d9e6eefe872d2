// CHost: the host of the feature library: constructs the proxies and their client-side service
// objects, loads the simulation plug-in, creates and drives the logics with their configuration
// and data, connects the services, runs the framework's loop, and shuts all of it down again.
#pragma once

#include "containers/Array.h"
#include "containers/Array2.h"
#include "platform/framework/base/String.h"
#include "host/CHostFeature.h"

namespace Tavrel {

class CINIParser;
class IServiceAdaptor;

// Framework thread only: start-up, the loop and shut-down run on the thread that pumps the
// framework's message queue.
class CHost {
public:
    struct tagSettings {
        // Folder of the plug-ins; empty: the folder of the host library (the build's bin/).
        String strPluginFolder;
        // Folder of the configuration; its "logic.ini" is handed to every loadLogicConfig and
        // gives the simulation's user items until shut-down, and it is the application folder
        // (CPath) from start-up to shut-down, so the paths that logic.ini names relative to that
        // folder (the station dictionary, the media folders, icons) are found in it. Empty: no
        // configuration (every logic gets an empty one, the user items and the application
        // folder stay as they are).
        String strConfigFolder;
        // Folder the host may write to; empty: "out" under the current folder.
        String strOutFolder;
        // Folder of the logics' data, one "<logic name>.xml" per logic; empty: "state" under
        // the output folder.
        String strStateFolder;
        // Load the simulation plug-in (libMimsey.so) and connect its services.
        bool bLoadSimulation;

        tagSettings() : bLoadSimulation(true) {}
    };

    // The file name of the simulation plug-in and of the logics' configuration.
    static const wchar_t* const SIMULATION_PLUGIN;
    static const wchar_t* const LOGIC_CONFIG_FILE;

    CHost();
    // Shuts down what is still up.
    ~CHost();
    CHost(const CHost&) = delete;
    CHost& operator=(const CHost&) = delete;

    // The start-up sequence: proxies and client-side objects, the plug-in (getInstance,
    // initialize), the logics (createObject, loadLogicConfig, loadLogicData, then initialize),
    // then connect on every registered implementation with its availability event queued on
    // the proxy. Nothing is delivered yet: the caller runs the loop (or pumps it in tests).
    // False, with an error logged, when a step that the rest needs fails; call shutDown then.
    bool startUp(const tagSettings& settings);
    // saveLogicData, the logics' unInitialize, disconnect, the plug-in's unInitialize, the
    // adaptor destroyed and the plug-in unloaded, then the logics, client-side objects and
    // proxies destroyed. Queued items left then are dropped (their records freed). Safe after
    // a failed or partial start-up, and a second time. False when a logic's data could not be
    // saved (each such file is logged; the rest of the shut-down still runs).
    bool shutDown();

    // The framework's loop until quit().
    void run();
    void quit();

    bool isStarted() const { return m_bStarted; }
    const tagSettings& getSettings() const { return m_settings; }
    // The absolute state folder in use.
    const String& getStateFolder() const { return m_strStateFolder; }
    // The plug-in's adaptor, NULL when none is loaded.
    IServiceAdaptor* getServiceAdaptor() const { return m_pAdaptor; }
    unsigned int getFeatureCount() const { return m_aryFeatures.getCount(); }
    IHostFeature* getFeature(unsigned int index) const { return m_aryFeatures.getItem(index); }
    // True when the data file of the feature at index existed at start-up but did not parse: it
    // is left as it is at shut-down.
    bool isLogicDataLeft(unsigned int index) const
    {
        return index < m_aryDataUnreadable.getCount() && m_aryDataUnreadable.getItem(index);
    }
    // The absolute data file of the feature at index; "" past the end.
    String getLogicDataFile(unsigned int index) const
    {
        return index < m_aryFeatures.getCount() ? getLogicDataPath(m_aryFeatures.getItem(index)) : String();
    }
    // The feature of that name ("Xxx"), NULL when none.
    IHostFeature* findFeature(const wchar_t* name) const;

    // The folder of the host library (ends without "/"); "" when it cannot be found.
    static String getHostFolder();

private:
    bool createFeatures();
    bool loadConfig(CINIParser& parser);
    bool loadSimulation();
    void unloadSimulation();
    void loadLogicData(IHostFeature* feature);
    // False when the data were due to be written and were not (logged, naming the file).
    bool saveLogicData(IHostFeature* feature);
    String getLogicDataPath(IHostFeature* feature) const;

    tagSettings m_settings;
    String m_strStateFolder;
    Array<IHostFeature> m_aryFeatures; // owned, in table order
    void* m_pPlugin;                   // the dlopen handle of the simulation plug-in
    IServiceAdaptor* m_pAdaptor;       // owned: deleted before the plug-in is unloaded
    Array2<bool> m_aryDataUnreadable;  // per feature: its data file exists but did not parse
    bool m_bStarted;
    bool m_bUserItemsLoaded; // the user items came from this host's logic.ini: dropped at shut-down
    bool m_bApplicationFolderSet;     // the application folder is the configuration folder
    String m_strPreviousApplicationFolder; // given back at shut-down
};

} // namespace Tavrel
