// tavrel-sim --listen: the host on the real clock with the simulation channel switched on. A
// printer joins the simulator server's listeners (the server lives in the plug-in, reached through
// its handle) and every proxy and logic; SIGINT and SIGTERM end the real-clock loop.
#include "apps/tavrel-sim/ListenMode.h"
#include "apps/tavrel-sim/OutFolderLock.h"

#include "apps/tavrel-sim/RealClockRun.h"
#include "apps/tavrel-sim/SimPaths.h"
#include "apps/tavrel-sim/StartChecks.h"

#include <dlfcn.h>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "features/control/cluster/ClusterRecords.h"
#include "platform/framework/config/CConfigParser.h"
#include "platform/framework/config/CLogicParser.h"
#include "platform/framework/config/CSXMLElement.h"
#include "platform/framework/io/CFolder.h"
#include "platform/framework/io/CPath.h"
#include "platform/framework/service/CBaseData.h"
#include "platform/framework/service/CEventDispatcher.h"
#include "platform/framework/service/CMessageQueue.h"
#include "platform/framework/service/IEventListener.h"
#include "platform/framework/thread/CTime.h"
#include "host/CHost.h"
#include "simulation/framework/ISimulatorListener.h"
#include "simulation/simulator/CSimulatorServer.h"

namespace Tavrel {

namespace {

// The cluster's automatic simulation is summed up over windows of this length.
const unsigned long long CLUSTER_SUMMARY_MS = 1000;

// Text from the peer, made safe for a terminal: markup characters as entities, control
// characters as character references.
void appendEscaped(std::wstring& out, const String& text)
{
    for (unsigned int i = 0; i < text.length(); ++i) {
        wchar_t c = text.getAt(i);
        switch (c) {
        case L'<': out += L"&lt;"; break;
        case L'>': out += L"&gt;"; break;
        case L'&': out += L"&amp;"; break;
        case L'"': out += L"&quot;"; break;
        default:
            if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
                wchar_t reference[16];
                swprintf(reference, 16, L"&#x%X;", static_cast<unsigned int>(c));
                out += reference;
            } else {
                out += c;
            }
            break;
        }
    }
}

// One line of XML for an element and everything below it.
void describe(const CSXMLElement* element, std::wstring& out)
{
    out += L"<";
    appendEscaped(out, element->getName());
    for (unsigned int i = 0; i < element->getAttributeCount(); ++i) {
        out += L" ";
        appendEscaped(out, element->getAttributeName(i));
        out += L"=\"";
        appendEscaped(out, element->getAttributeValue(i));
        out += L"\"";
    }
    if (element->getChildCount() == 0 && element->getText().isEmpty()) {
        out += L"/>";
        return;
    }
    out += L">";
    appendEscaped(out, element->getText());
    for (unsigned int i = 0; i < element->getChildCount(); ++i) {
        describe(element->getChild(i), out);
    }
    out += L"</";
    appendEscaped(out, element->getName());
    out += L">";
}

// The server's class lives in the plug-in with its type information; the sanitizer's
// dynamic-type check, which needs that information here, is off for these two calls.
__attribute__((no_sanitize("vptr"))) void addToServer(CSimulatorServer* server, ISimulatorListener* listener)
{
    server->addListener(listener);
}
__attribute__((no_sanitize("vptr"))) void removeFromServer(CSimulatorServer* server, ISimulatorListener* listener)
{
    server->removeListener(listener);
}

class CPrinter;

// Hears one proxy or one logic.
struct tagEventPrinter : public IEventListener {
    CPrinter* owner;
    CEventDispatcher* source; // not owned: the host's proxy or logic
    std::string name;
    bool logic;
    bool cluster; // the cluster's proxy or logic
    void onDispatchEvent(Object* sender, unsigned int id, Object* data) override;
};

// Prints what arrives, one line each, with the real time since the start. While the cluster's
// automatic simulation runs, its signals and its logic's events are summed up in one line a
// second instead; a SIMULATORDATA document switches that as it switches the simulation.
class CPrinter : public ISimulatorListener {
public:
    explicit CPrinter(const CRealClockRun& clock) : m_clock(clock), m_uiDocuments(0), m_bClusterAutomatic(false)
    {
        resetSummary();
    }

    // Whether the cluster's automatic simulation runs from the start.
    void setClusterAutomatic(bool automatic)
    {
        m_bClusterAutomatic = automatic;
        resetSummary();
    }

    void line(const char* kind, const std::string& text) { m_clock.line(kind, text); }

    void onSimulatorInput(CSXMLElement* root) override
    {
        if (root == NULL) {
            return;
        }
        ++m_uiDocuments;
        CSXMLElement* control = root->getSingleChild(L"SIMULATORDATA");
        if (control != NULL) {
            bool automatic = !control->getAttributeBool(L"Value");
            if (m_bClusterAutomatic && !automatic) {
                flushClusterSummary();
            } else if (!m_bClusterAutomatic && automatic) {
                resetSummary();
            }
            m_bClusterAutomatic = automatic;
        }
        std::wstring text;
        describe(root, text);
        line("input", String(text).toUTF8());
    }

    bool isSummingUpCluster() const { return m_bClusterAutomatic; }

    // One signal of the cluster's proxy (speed < 0: it carries none) or one event of its logic
    // (logic true) for the summary, which is printed once its window is over.
    void countCluster(bool logic, unsigned int id, int speed)
    {
        if (logic) {
            ++m_mapLogicEvents[id];
        } else {
            ++m_uiSignals;
            m_uiLastSignal = id;
            if (speed >= 0) {
                m_iMinSpeed = m_iMinSpeed < 0 || speed < m_iMinSpeed ? speed : m_iMinSpeed;
                m_iMaxSpeed = speed > m_iMaxSpeed ? speed : m_iMaxSpeed;
            }
        }
        if (m_clock.getElapsedMs() - m_ullWindowStartMs >= CLUSTER_SUMMARY_MS) {
            flushClusterSummary();
        }
    }

    // "cluster automatic simulation, 1.0 s: 10 signal(s) 1000, speed 12 to 61; Logic_Cluster
    // events 300 x10, 301 x10", when anything was counted; a new window starts.
    void flushClusterSummary()
    {
        if (m_uiSignals > 0 || !m_mapLogicEvents.empty()) {
            unsigned long long ms = m_clock.getElapsedMs() - m_ullWindowStartMs;
            std::string text = "automatic simulation, " + std::to_string(ms / 1000) + "." +
                               std::to_string(ms % 1000 / 100) + " s: " + std::to_string(m_uiSignals) + " signal(s)";
            if (m_uiSignals > 0) {
                text += " " + std::to_string(m_uiLastSignal);
            }
            if (m_iMinSpeed >= 0) {
                text += ", speed " + std::to_string(m_iMinSpeed) +
                        (m_iMaxSpeed != m_iMinSpeed ? " to " + std::to_string(m_iMaxSpeed) : std::string());
            }
            if (!m_mapLogicEvents.empty()) {
                text += "; Logic_Cluster events";
                const char* separator = " ";
                for (const std::pair<const unsigned int, unsigned int>& event : m_mapLogicEvents) {
                    text += separator + std::to_string(event.first) + " x" + std::to_string(event.second);
                    separator = ", ";
                }
            }
            line("cluster", text);
        }
        resetSummary();
    }

    unsigned int getDocumentCount() const { return m_uiDocuments; }

private:
    void resetSummary()
    {
        m_ullWindowStartMs = m_clock.getElapsedMs();
        m_uiSignals = 0;
        m_uiLastSignal = 0;
        m_iMinSpeed = -1;
        m_iMaxSpeed = -1;
        m_mapLogicEvents.clear();
    }

    const CRealClockRun& m_clock;
    unsigned int m_uiDocuments;
    bool m_bClusterAutomatic;
    unsigned long long m_ullWindowStartMs;
    unsigned int m_uiSignals;
    unsigned int m_uiLastSignal;
    int m_iMinSpeed;
    int m_iMaxSpeed;
    std::map<unsigned int, unsigned int> m_mapLogicEvents; // event id -> count
};

void tagEventPrinter::onDispatchEvent(Object*, unsigned int id, Object* data)
{
    if (logic) {
        if (cluster && owner->isSummingUpCluster()) {
            owner->countCluster(true, id, -1);
            return;
        }
        owner->line("event", name + " raises event " + std::to_string(id));
        return;
    }
    if (id == CMessageQueue::EVENT_SERVICE_AVAILABLE) {
        owner->line("answer", name + " availability");
        return;
    }
    CBaseData* header = dynamic_cast<CBaseData*>(data);
    unsigned int request = header != NULL ? header->getRequestID() : 0;
    // The cluster's total info names the speed it carries.
    CData_Sig_Cluster_totalInfo* total = dynamic_cast<CData_Sig_Cluster_totalInfo*>(data);
    int speed = total != NULL && total->m_pSpeedometer != NULL ? total->m_pSpeedometer->m_objInfo.m_usSpeed : -1;
    // Answers to requests are never the simulation's own.
    if (cluster && request == 0 && owner->isSummingUpCluster()) {
        owner->countCluster(false, id, speed);
        return;
    }
    owner->line("answer", name + " event " + std::to_string(id) +
                              (request != 0 ? " to request " + std::to_string(request) : std::string()) +
                              (speed >= 0 ? ": speed " + std::to_string(speed) : std::string()));
}

} // namespace

bool CListenMode::isRequested(int argc, char** argv)
{
    return hasArgument(argc, argv, "--listen");
}

int CListenMode::run(int argc, char** argv)
{
    CHost::tagSettings settings;
    long port = -1;
    const CRealClockRun::tagOptions options = {"--listen", "--port", "port", 0, 65535, nullptr};
    // The same checks as every mode; they load touch/touch.ini, whose [INPUT] gives the port.
    COutFolderLock lock;
    int exitCode = CRealClockRun::prepare(argc, argv, options, settings, port, lock);
    if (exitCode >= 0) {
        return exitCode;
    }
    InputInfo& input = CConfigParser::getInstance()->getInputInfo();
    input.simulationServiceEnabled = true;
    if (port >= 0) {
        input.simulationServicePort = static_cast<unsigned int>(port);
    }

    CRealClockRun clock; // before the host starts any thread
    printf("tavrel-sim: the simulated head unit, listening on the simulation channel (real clock)\n");
    int status = 0;
    std::string stop = "stopped";
    CPrinter printer(clock);
    std::vector<std::unique_ptr<tagEventPrinter>> printers;
    CHost host;
    void* plugin = NULL;
    CSimulatorServer* server = NULL;
    unsigned int boundPort = 0;
    if (!host.startUp(settings)) {
        fprintf(stderr, "tavrel-sim: start-up failed (see the lines above)\n");
        status = 1;
    } else {
        // The plug-in the host loaded: its server and the port it listens on.
        String path = CPath::generateAbsolutePath(CHost::getHostFolder(), CHost::SIMULATION_PLUGIN);
        plugin = dlopen(path.toUTF8().c_str(), RTLD_NOW | RTLD_NOLOAD);
        typedef CSimulatorServer* (*TServerEntry)();
        typedef unsigned int (*TPortEntry)();
        TServerEntry getServer =
            plugin != NULL ? reinterpret_cast<TServerEntry>(dlsym(plugin, "_ZN6Tavrel16CSimulatorServer11getInstanceEv")) : NULL;
        TPortEntry getPort =
            plugin != NULL ? reinterpret_cast<TPortEntry>(dlsym(plugin, "_ZN6Tavrel16CSimulatorServer12getBoundPortEv")) : NULL;
        server = getServer != NULL ? getServer() : NULL;
        boundPort = getPort != NULL ? getPort() : 0;
        if (plugin != NULL) {
            dlclose(plugin); // the host's own handle keeps the plug-in loaded until its shut-down
        }
        if (server == NULL || boundPort == 0) {
            fprintf(stderr, "tavrel-sim: the simulation channel did not open (see the lines above)\n");
            status = 1;
        }
    }
    std::string dataSummary = status == 0 ? logicDataSummary(host) : std::string();
    // The simulated cluster read this at connect: it moves by itself until SIMULATORDATA true.
    bool clusterAutomatic =
        status == 0 && CLogicParser::getInstance()->getUserItemBool(L"MIMSEY_CLUSTER", L"auto_simulate_cluster");
    if (status == 0) {
        printer.setClusterAutomatic(clusterAutomatic);
        addToServer(server, &printer);
        for (unsigned int i = 0; i < host.getFeatureCount(); ++i) {
            IHostFeature* feature = host.getFeature(i);
            for (int logic = 0; logic < 2; ++logic) {
                CEventDispatcher* source = logic != 0 ? static_cast<CEventDispatcher*>(feature->getLogic())
                                                      : static_cast<CEventDispatcher*>(feature->getProxy());
                if (source == NULL) {
                    continue;
                }
                std::unique_ptr<tagEventPrinter> listener(new tagEventPrinter());
                listener->owner = &printer;
                listener->source = source;
                listener->logic = logic != 0;
                listener->cluster = wcscmp(feature->getFeatureName(), L"Cluster") == 0;
                listener->name = logic != 0 ? feature->getLogicName().toUTF8()
                                            : String(feature->getFeatureName()).toUTF8();
                source->addEventListener(listener.get());
                printers.push_back(std::move(listener));
            }
        }
        printf("  channel  127.0.0.1:%u (send with: %s --port %u --key CODE[:STATUS], or FILE)\n", boundPort,
               besideProgram("simchannel").c_str(), boundPort);
        if (clusterAutomatic) {
            printf("  cluster  its automatic simulation is summed up once a second, until the document\n"
                   "           <Simulator><SIMULATORDATA Value=\"true\"/></Simulator> hands the cluster to the channel\n");
        }
        printf("  up: %u feature(s); Ctrl-C or SIGTERM stops\n", host.getFeatureCount());
        fflush(stdout);

        stop = CRealClockRun::stopText(clock.run(host), stop);
        printer.flushClusterSummary();

        removeFromServer(server, &printer);
        for (const std::unique_ptr<tagEventPrinter>& listener : printers) {
            listener->source->removeEventListener(listener.get());
        }
    }
    if (!host.shutDown()) {
        fprintf(stderr, "tavrel-sim: the logic data were not all saved (see the lines above)\n");
        status = 1;
    }
    if (status == 0) {
        printf("tavrel-sim: %s: %u document(s) received; %s\n", stop.c_str(), printer.getDocumentCount(),
               dataSummary.c_str());
    }
    return status;
}

} // namespace Tavrel
