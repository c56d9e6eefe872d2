// The image feature's browser.
#include "features/media/image/CImageBrowser.h"

#include "features/media/image/CLogicBaseImage.h"

namespace Tavrel {

namespace {
// Extends the shared media browser with thumbnails for image files. Once the current folder is
// fully loaded, its images are queued at the thumbnail worker, whose signals return through
// onDispatchEvent(), update the matching item and raise event 40 or 41. A delete takes two hooks:
// the first notes the selected images while their items still exist, the second clears the
// thumbnails of those that were really deleted. Signals arrive between initialize() and
// unInitialize(), which attach and detach the same three senders.
const tagMediaBrowserEvents IMAGE_EVENTS = {3, 4, 5, 6, 42, true};
CBaseLogic* imageLogic()
{
    return CLogicBaseImage::getInstance();
}
} // namespace

CImageBrowser::CImageBrowser()
    : Base(MEDIA_TYPE_IMAGE, IMAGE_EVENTS, &imageLogic), m_pThumbnailService(new CImageThumbnailService()),
      m_aryDeletingPaths(), m_aryDeletingTimes()
{
}

CImageBrowser::~CImageBrowser()
{
    // The worker's destructor stops its thread before it empties the task and record lists.
    delete m_pThumbnailService;
    m_pThumbnailService = NULL;
}

CImageBrowser* CImageBrowser::createObject()
{
    return new CImageBrowser();
}

bool CImageBrowser::initialize()
{
    listen(m_pCopyService, true);
    listen(m_pThumbnailService, true);
    listen(CAbstSvcBaseImage::getInstance(), true);
    return true;
}

void CImageBrowser::unInitialize()
{
    listen(m_pCopyService, false);
    listen(m_pThumbnailService, false);
    if (m_pThumbnailService != NULL) {
        // The worker takes a task off the list before handling it, so clearing alone would not
        // reach one in progress; the stop therefore comes first.
        m_pThumbnailService->stop();
        m_pThumbnailService->clearAllConvertTasks();
    }
    listen(CAbstSvcBaseImage::getInstance(), false);
}

void CImageBrowser::onDispatchEvent(Object* sender, unsigned int id, Object* data)
{
    // The sender is tested before the id, so a signal of another sender that happens to use the
    // same number still goes to the base.
    if (!Pattern::isSender(sender, m_pThumbnailService)) {
        Base::onDispatchEvent(sender, id, data);
    } else if (id == CImageThumbnailService::SIG_GENERATE_THUMBNAIL_COMPLETE) {
        onSigGenerateThumbnailComplete(data);
    } else if (id == CImageThumbnailService::SIG_DELETE_THUMBNAIL_COMPLETE) {
        onSigDeleteThumbnailComplete(data);
    }
}

// --- configuration ---

void CImageBrowser::setThumbnailThreadPriority(int priority) { m_pThumbnailService->setThreadAttribute(priority); }
void CImageBrowser::setThumbnailWidth(unsigned int v) { m_pThumbnailService->setThumbnailWidth(v); }
unsigned int CImageBrowser::getThumbnailWidth() const { return m_pThumbnailService->getThumbnailWidth(); }
void CImageBrowser::setThumbnailHeight(unsigned int v) { m_pThumbnailService->setThumbnailHeight(v); }
unsigned int CImageBrowser::getThumbnailHeight() const { return m_pThumbnailService->getThumbnailHeight(); }
void CImageBrowser::setThumbnailTargetFolder(const String& f) { m_pThumbnailService->setThumbnailTargetFolder(f); }
String CImageBrowser::getThumbnailTargetFolder() const { return m_pThumbnailService->getThumbnailTargetFolder(); }
void CImageBrowser::setThumbnailCapacity(unsigned int v) { m_pThumbnailService->setThumbnailCapacity(v); }
unsigned int CImageBrowser::getThumbnailCapacity() const { return m_pThumbnailService->getThumbnailCapacity(); }

// --- hooks ---

void CImageBrowser::_preDeleteSelectedItemsFromDisk(CDataMediaItem* parent, EMediaType type)
{
    Base::_preDeleteSelectedItemsFromDisk(parent, type);
    // The thumbnails go once the base has said which files it deleted: it keeps a selected file
    // that lies outside the media root, and that file keeps its thumbnail.
    m_aryDeletingPaths.clear();
    m_aryDeletingTimes.clear();
    for (unsigned int i = 0; parent != NULL && i < parent->getChildSize(); ++i) {
        CDataMediaItem* child = parent->getChildByIndex(i);
        if (child != NULL && child->getSelected() && child->getType() == MEDIA_ITEM_IMAGE_FILE) {
            CDataImageFile* image = static_cast<CDataImageFile*>(child);
            // Path and time are added in pairs, so one index means the same image in both arrays.
            // The time is needed later because a thumbnail record is found by path and
            // modification time together.
            m_aryDeletingPaths.addItem(image->getImagePath());
            m_aryDeletingTimes.addItem(image->getLastModifyTime());
        }
    }
}

// Reads deletedPaths as the finished list of deleted files. With a.jpg and b.jpg noted and just
// b.jpg reported, the thumbnail of a.jpg stays and that of b.jpg is cleared with the time at index
// 1. clearThumbnail() sends no signal, so these removals raise no event 41.
void CImageBrowser::_deleteSelectedItemsFromDisk(Array2<String>& deletedPaths, EMediaType type)
{
    for (unsigned int i = 0; i < m_aryDeletingPaths.getCount(); ++i) {
        String path = m_aryDeletingPaths.getItem(i);
        for (unsigned int k = 0; k < deletedPaths.getCount(); ++k) {
            if (deletedPaths.getItem(k) == path) {
                m_pThumbnailService->clearThumbnail(path, m_aryDeletingTimes.getItem(i));
                break;
            }
        }
    }
    // Emptied whether or not a path matched, so that nothing noted for this delete is left for the
    // next one.
    m_aryDeletingPaths.clear();
    m_aryDeletingTimes.clear();
    Base::_deleteSelectedItemsFromDisk(deletedPaths, type);
}

void CImageBrowser::_onRspRequestChildItemCount(Object* answer)
{
    // Queued tasks belong to the earlier listing, so they are dropped before the base handles the
    // new count. The worker restarts only if a target folder is set; without one it stays stopped.
    m_pThumbnailService->stop();
    m_pThumbnailService->clearAllConvertTasks();
    if (!m_pThumbnailService->getThumbnailTargetFolder().isEmpty()) {
        m_pThumbnailService->start();
    }
    Base::_onRspRequestChildItemCount(answer);
}

void CImageBrowser::_onRspRequestChildItems(Object* answer)
{
    // A partly loaded folder queues nothing: if it takes three pages, the third one queues the
    // images of all three.
    if (isComplete(m_pCurrentParent) && !m_pThumbnailService->getThumbnailTargetFolder().isEmpty()) {
        for (unsigned int i = 0; i < m_pCurrentParent->getChildSize(); ++i) {
            CDataMediaItem* child = m_pCurrentParent->getChildByIndex(i);
            if (child != NULL && child->getType() == MEDIA_ITEM_IMAGE_FILE) {
                m_pThumbnailService->addConvertTask(static_cast<CDataImageFile*>(child));
            }
        }
    }
    Base::_onRspRequestChildItems(answer);
}

// --- thumbnails ---

void CImageBrowser::onSigGenerateThumbnailComplete(Object* data)
{
    CData_Sig_generateThumbnailComplete* record = static_cast<CData_Sig_generateThumbnailComplete*>(data);
    if (record == NULL || m_pCurrentParent == NULL) {
        return;
    }
    for (unsigned int i = 0; i < m_pCurrentParent->getChildSize(); ++i) {
        CDataMediaItem* child = m_pCurrentParent->getChildByIndex(i);
        // Only addresses are compared at this point, because the item the task was made for may be
        // deleted by now; m_pItem must not be dereferenced before it matches a current child.
        if (child == NULL || child != record->m_pItem) {
            continue;
        }
        // A re-counted folder may hold a new item at the old address: the image must match too.
        CDataImageFile* image = static_cast<CDataImageFile*>(child);
        // The type test stands first, so getImagePath() is not called through the cast pointer
        // unless the item really is an image file.
        if (child->getType() != MEDIA_ITEM_IMAGE_FILE || image->getImagePath() != record->m_strImagePath) {
            return;
        }
        // Set before event 40 goes out, so a listener that reads the item finds the new path.
        image->setThumbnailPath(m_pThumbnailService->getThumbnailFullPath(record->m_strThumbnailName));
        raise(40, record);
        return;
    }
}

void CImageBrowser::onSigDeleteThumbnailComplete(Object* data)
{
    CData_Sig_deleteThumbnailComplete* record = static_cast<CData_Sig_deleteThumbnailComplete*>(data);
    if (record == NULL || m_pCurrentParent == NULL) {
        return;
    }
    // The signal carries just the file name while items store the full path, so the name is
    // expanded once before the search.
    String full = m_pThumbnailService->getThumbnailFullPath(record->m_strThumbnailName);
    for (unsigned int i = 0; i < m_pCurrentParent->getChildSize(); ++i) {
        CDataMediaItem* child = m_pCurrentParent->getChildByIndex(i);
        if (child != NULL && child->getType() == MEDIA_ITEM_IMAGE_FILE &&
            static_cast<CDataImageFile*>(child)->getThumbnailPath() == full) {
            // An empty path takes the item off the deleted file before event 41 tells the
            // listeners.
            static_cast<CDataImageFile*>(child)->setThumbnailPath(String());
            raise(41, record);
            return;
        }
    }
}

} // namespace Tavrel
