// CSimulatorAnswers: frames, snapshots, the render tree and the debug texts for the tool.
#include "apps/tavrel-sim/SimulatorAnswers.h"

#include <cstdio>
#include <map>
#include <vector>

#include "features/control/hmistate/CLogicBaseHMIState.h"
#include "host/CHost.h"
#include "host/touch/CHostTouch.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/io/CPath.h"
#include "window/CScreenTouchServer.h"

namespace Tavrel {

// Holds the host and the touch side by reference, so both must outlive this object. Until startUp
// picks an engine, the entry names no plug-in and says that the engine sends no snapshots itself.
// Call startUp before serve, since drawFrame needs the built screen and the running engine.
CSimulatorAnswers::CSimulatorAnswers(CHost& host, CHostTouch& touch, const LineFunc& line)
    : m_host(host), m_touch(touch), m_line(line), m_uiFrames(0)
{
    m_engine.pPluginFile = NULL;
    m_engine.bSendsSnapshots = false;
}

CSimulatorAnswers::~CSimulatorAnswers()
{
    // The engine stops here while m_screen and its tree still exist. After an explicit shutDown
    // this is a second call, so CHostRender::shutDown has to accept being repeated.
    shutDown();
}

// Goes from the cheapest step to the costliest: the engine's name, the screen, then the engine
// itself. The first failure ends it.
bool CSimulatorAnswers::startUp(const String& engineName, const String& configFolder)
{
    if (!CRenderDemo::findEngine(engineName, m_engine)) {
        fprintf(stderr, "tavrel-sim: unknown engine '%s'\n", engineName.toUTF8().c_str());
        return false;
    }
    // A screen that is already built is kept, so a new call after a failed engine start does not
    // load the pictures again.
    if (!m_screen.isBuilt() && !m_screen.build(CPath::generateAbsolutePath(configFolder, L"media"))) {
        fprintf(stderr, "tavrel-sim: the demo screen could not be built (see the lines above)\n");
        return false;
    }
    if (!m_render.startUp(String(), m_engine.pPluginFile, CDemoScreen::WIDTH, CDemoScreen::HEIGHT)) {
        fprintf(stderr, "tavrel-sim: the %s engine could not be started (see the lines above)\n",
                engineName.toUTF8().c_str());
        return false;
    }
    return true;
}

void CSimulatorAnswers::shutDown()
{
    m_render.shutDown();
}

void CSimulatorAnswers::serve(unsigned long long elapsedMs)
{
    // The frame comes before the debug texts, so when both are asked for at once the "frames
    // drawn" figure of kind 0 already includes this frame.
    if (m_touch.takeFrameRequest()) {
        drawFrame(elapsedMs);
    }
    if (m_touch.takeDebugRequest()) {
        sendDebugData();
    }
}

void CSimulatorAnswers::drawFrame(unsigned long long elapsedMs)
{
    String state = CRenderDemo::getCurrentStateName();
    // The screen is given the number of frames finished before this one: 0 for the first frame,
    // which the printed line then calls frame 1.
    m_screen.update(state, CRenderDemo::formatClock(elapsedMs), m_uiFrames);
    // A failed draw leaves the frame count as it was and sends nothing to the tool.
    if (!m_render.renderFrame(m_screen.getRoot(), String())) {
        m_line("frame", "the frame could not be drawn");
        return;
    }
    ++m_uiFrames;
    CScreenTouchServer* server = m_touch.getServer();
    // The pointer is loaded once, so the snapshot and the render tree of one frame go to the same
    // client. It is NULL without a server or a connected client; the frame is still drawn and
    // counted then.
    CScreenTouchServer::CSimulationClient* client = server != NULL ? server->m_pSimulationClient.load() : NULL;
    std::string sent;
    // An engine whose own frame end sends the snapshot is left out here, otherwise the tool would
    // get the picture twice.
    if (client != NULL && !m_engine.bSendsSnapshots && client->m_bSnapshotRequested.load()) {
        std::vector<unsigned char> rgba;
        if (m_render.readSoftFrame(rgba)) {
            client->sendBackScreenSnapshot(m_render.getWidth(), m_render.getHeight(), rgba.data());
            sent += ", snapshot sent";
        } else {
            sent += ", no frame bitmap for the snapshot";
        }
    }
    if (client != NULL && client->isFeedback()) {
        client->sendBackRenderTree(CHostRender::describeTree(m_screen.getRoot()));
        sent += ", render tree sent";
    }
    char text[160];
    // Text beyond 159 characters is cut. The notes on what was sent come last, so they are lost
    // first.
    snprintf(text, sizeof(text), "frame %u of %ux%u, state %s%s", m_uiFrames, m_render.getWidth(),
             m_render.getHeight(), state.isEmpty() ? "(none)" : state.toUTF8().c_str(), sent.c_str());
    m_line("frame", text);
}

void CSimulatorAnswers::sendDebugData()
{
    CScreenTouchServer* server = m_touch.getServer();
    CScreenTouchServer::CSimulationClient* client = server != NULL ? server->m_pSimulationClient.load() : NULL;
    // Without a client nothing is built, sent or printed.
    if (client == NULL) {
        return;
    }
    client->sendBackDebugData(CScreenTouchServer::CSimulationClient::DEBUG_DATA_KIND0, debugText0());
    client->sendBackDebugData(CScreenTouchServer::CSimulationClient::DEBUG_DATA_KIND1, debugText1());
    client->notifyDebugDataSendEnd();
    m_line("debug", "debug texts of kind 0 (head unit) and 1 (live objects) sent, then the end record");
}

String CSimulatorAnswers::debugText0() const
{
    std::string text = "head unit: " + std::to_string(m_host.getFeatureCount()) + " feature(s):";
    for (unsigned int i = 0; i < m_host.getFeatureCount(); ++i) {
        text += std::string(" ") + String(m_host.getFeature(i)->getFeatureName()).toUTF8();
    }
    text += "\nHMI states:";
    CLogicBaseHMIState* logic = CLogicBaseHMIState::getInstance();
    // A missing logic counts as no active state, so the loop below never touches the NULL pointer
    // and the text says "none active".
    unsigned int active = logic != NULL ? logic->m_aryActiveState.getCount() : 0;
    for (unsigned int i = 0; i < active; ++i) {
        const CDataHMIState* state = logic->m_aryActiveState.getItem(i);
        // A state without a configuration is still listed, as "?" with its status.
        const CDataHMIStateConfig::tagHMIState* config = state->getConfig();
        text += " " + (config != NULL ? config->m_strName.toUTF8() : std::string("?")) + " (status " +
                std::to_string(state->getStatus()) + ")";
    }
    if (active == 0) {
        text += " none active";
    }
    CHostTouch::tagCounts counts = m_touch.getCounts();
    text += "\ntouch: " + std::to_string(counts.presses) + " press(es), " + std::to_string(counts.moves) +
            " move(s), " + std::to_string(counts.releases) + " release(s), " + std::to_string(counts.keys) +
            " hard key(s)\nframes drawn: " + std::to_string(m_uiFrames) + "\n";
    return String::convertFromMBCS(text.c_str());
}

String CSimulatorAnswers::debugText1()
{
    std::string text = "live objects by class:\n";
    // The map is ordered by class name, so two texts taken at different times can be compared line
    // by line.
    std::map<std::string, long> counts = Memory::getLiveCounts();
    for (const std::pair<const std::string, long>& count : counts) {
        text += (count.first.empty() ? std::string("(unnamed)") : count.first) + " " + std::to_string(count.second) + "\n";
    }
    return String::convertFromMBCS(text.c_str());
}

} // namespace Tavrel
