// The image feature's logic.
#include "features/media/image/CLogicBaseImage.h"

#include "platform/framework/base/CLog.h"
#include "platform/framework/config/CINIParser.h"
#include "platform/framework/io/CFolder.h"

namespace Tavrel {

// Connects the image browser and the slide-show player to the framework's life cycle.
// Configuration values flow into the browser, the stored data pass to and from its thumbnail
// service, and start and stop reach both members. The constructor publishes the object through
// s_pInstance and the destructor withdraws it.
TAVREL_DEFINE_LOGIC_NAME(Image)
TAVREL_LOGIC_DEFINE(Image)

namespace {
const wchar_t* const SECTION = L"MEDIA_IMAGE_CONTROLLER";
}

CLogicBaseImage::CLogicBaseImage() : CBaseLogic(), m_browser(), m_player()
{
    s_pInstance = this;
}

CLogicBaseImage::~CLogicBaseImage()
{
    s_pInstance = NULL;
}

void CLogicBaseImage::loadLogicConfig(CINIParser* parser)
{
    // Without a parser the browser keeps all its current settings.
    if (parser == NULL) {
        return;
    }
    m_browser.setThumbnailThreadPriority(parser->getItemInt(SECTION, L"thread_priority_thumbnail_service"));
    m_browser.setThumbnailWidth(parser->getItemUInt(SECTION, L"thumbnail_width"));
    m_browser.setThumbnailHeight(parser->getItemUInt(SECTION, L"thumbnail_height"));
    String folder = parser->getItemString(SECTION, L"thumbnail_folder");
    // The folder is handed over only once it exists. An empty setting or a failed creation leaves
    // the browser's folder as it was, and the settings below are still loaded.
    if (!folder.isEmpty()) {
        if (CFolder::createFolder(folder)) {
            m_browser.setThumbnailTargetFolder(folder);
        } else {
            CLog::warning2(L"Tavrel", L"CLogicBaseImage: create thumbnail folder:%ls failed.", folder.getBuffer());
        }
    }
    m_browser.setThumbnailCapacity(parser->getItemUInt(SECTION, L"thumbnail_disk_size"));
    m_browser.loadConfig(parser, SECTION);
}

void CLogicBaseImage::loadLogicData(CSXMLElement* element)
{
    if (m_browser.getThumbnailService() != NULL) {
        m_browser.getThumbnailService()->loadThumbnailRecord(element);
    }
}

void CLogicBaseImage::saveLogicData(CSXMLElement* element)
{
    // Without a thumbnail service nothing is added to element.
    if (m_browser.getThumbnailService() != NULL) {
        m_browser.getThumbnailService()->saveThumbnailRecord(element);
    }
}

void CLogicBaseImage::outputLogicLogData(CSXMLElement*) {}

bool CLogicBaseImage::initialize()
{
    // The members start only after the logic itself listens to the proxy; on failure neither is
    // touched.
    if (!Pattern::startListening(this, CAbstSvcBaseImage::getInstance())) {
        return false;
    }
    m_browser.initialize();
    m_player.initialize();
    return true;
}

void CLogicBaseImage::unInitialize()
{
    // The logic leaves the proxy before its members stop; the base class goes last.
    Pattern::removeListener(CAbstSvcBaseImage::getInstance(), this);
    m_browser.unInitialize();
    m_player.unInitialize();
    CBaseLogic::unInitialize();
}

void CLogicBaseImage::setDeviceType(EMediaDeviceType type)
{
    TAVREL_CALL_SERVICE(CAbstSvcBaseImage, setDeviceType(type, 0));
}

} // namespace Tavrel
