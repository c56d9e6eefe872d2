// The image feature's slide-show player.
#include "features/media/image/CImagePlayer.h"

#include "features/media/image/CAbstSvcBaseImage.h"
#include "features/media/image/CLogicBaseImage.h"

namespace Tavrel {

// Runs a slide show over its own clones of image files, so the list does not depend on the items
// it was built from. initPlayList() fills the list, play() starts the timer, and each tick goes
// through onTimer() to playNext(), which moves the index and wraps at the end. Changes are
// announced through the image logic: 1 for the play state, 2 for the index, 43 for a play error.
// The index is -1 while the list is empty, so whatever empties the list also has to reset it.
CImagePlayer::CImagePlayer()
    : Object(), IEventListener(), ITimerListener(), m_iPlayState(0), m_aryPlayList(), m_iCurrentIndex(-1), m_timer(),
      m_uiPlayError(0)
{
}

CImagePlayer::~CImagePlayer()
{
    // Stops the timer directly instead of through stop(), so destruction raises no event 1.
    m_timer.stop();
    m_timer.setListener(NULL);
}

CImagePlayer* CImagePlayer::createObject()
{
    return new CImagePlayer();
}

bool CImagePlayer::initialize()
{
    Pattern::addListener(CAbstSvcBaseImage::getInstance(), this);
    return true;
}

void CImagePlayer::unInitialize()
{
    Pattern::removeListener(CAbstSvcBaseImage::getInstance(), this);
    stop();
    clearPlayList();
}

void CImagePlayer::onDispatchEvent(Object* sender, unsigned int id, Object* data)
{
    if (id == 2002 && Pattern::isSender(sender, CAbstSvcBaseImage::getInstance())) {
        onSigPlayError(static_cast<CData_Sig_Image_playError*>(data));
    }
}

void CImagePlayer::raise(unsigned int eventId)
{
    CLogicBaseImage* logic = CLogicBaseImage::getInstance();
    if (logic != NULL) {
        // The event carries no data: listeners read state, index or error through the getters, so
        // callers must set the field before they raise.
        logic->dispatchEvent(eventId, NULL);
    }
}

void CImagePlayer::initPlayList(CDataMediaItem* item, bool recursive)
{
    if (item == NULL || (item->getType() != MEDIA_ITEM_IMAGE_FOLDER && item->getType() != MEDIA_ITEM_ROOT_IMAGE_ALL &&
                         item->getType() != MEDIA_ITEM_ROOT_IMAGE_FOLDER)) {
        return;
    }
    // Raises event 1 unless the state is already 4. It comes after the type check, so an
    // unsuitable item leaves a running show untouched.
    stop();
    m_aryPlayList.clear();
    Array2<CDataMediaItem*> images;
    item->findItem(MEDIA_ITEM_IMAGE_FILE, recursive, images);
    for (unsigned int i = 0; i < images.getCount(); ++i) {
        CDataImageFile* copy = static_cast<CDataImageFile*>(images.getItem(i)->clone());
        // The list owns a clone once it is added; if adding fails, the clone is still ours to
        // delete.
        if (copy != NULL && !m_aryPlayList.addItem(copy)) {
            delete copy;
        }
    }
    m_iCurrentIndex = m_aryPlayList.getCount() > 0 ? 0 : -1;
}

CDataImageFile* CImagePlayer::getCurrentImage() const
{
    // The sign is tested before the cast, as -1 would turn into 4294967295.
    return m_iCurrentIndex >= 0 ? m_aryPlayList.getItem(static_cast<unsigned int>(m_iCurrentIndex)) : NULL;
}

void CImagePlayer::setCurrentImageIndex(unsigned int index)
{
    if (index < m_aryPlayList.getCount()) {
        m_iCurrentIndex = static_cast<int>(index);
        raise(2);
    }
}

void CImagePlayer::play(unsigned int index, unsigned int seconds)
{
    if (m_iPlayState == 2) {
        return;
    }
    // While paused, both arguments are ignored: play(5, 3) goes on from the old index with the old
    // delay.
    if (m_iPlayState == 3) {
        resume();
        return;
    }
    if (index >= m_aryPlayList.getCount()) {
        return;
    }
    // stop() removes the listener, so each fresh start has to set it again. resume() need not,
    // because pause() keeps it.
    m_timer.setListener(this);
    m_iCurrentIndex = static_cast<int>(index);
    m_timer.reset();
    m_timer.setDelay(seconds * 1000);
    m_timer.start();
    m_iPlayState = 2;
    raise(1);
    raise(2);
}

void CImagePlayer::pause()
{
    if (m_iPlayState == 2) {
        m_timer.stop();
        m_iPlayState = 3;
        raise(1);
    }
}

void CImagePlayer::resume()
{
    if (m_iPlayState == 3) {
        m_timer.reset();
        m_timer.start();
        m_iPlayState = 2;
        raise(1);
    }
}

void CImagePlayer::stop()
{
    // State 0 passes this test as well, so the first stop() of a new player raises event 1;
    // repeated calls do nothing.
    if (m_iPlayState != 4) {
        m_timer.setListener(NULL);
        m_timer.stop();
        m_iPlayState = 4;
        raise(1);
    }
}

void CImagePlayer::playNext()
{
    unsigned int size = m_aryPlayList.getCount();
    if (size == 0 || (m_iCurrentIndex >= 0 && static_cast<unsigned int>(m_iCurrentIndex) >= size)) {
        return;
    }
    // With three images, index 2 wraps to 0 and 0 moves to 1; -1 would become 0.
    m_iCurrentIndex = m_iCurrentIndex + 1 >= static_cast<int>(size) ? 0 : m_iCurrentIndex + 1;
    raise(2);
}

void CImagePlayer::playPrevious()
{
    unsigned int size = m_aryPlayList.getCount();
    if (size == 0 || m_iCurrentIndex < 0) {
        return;
    }
    // With three images, index 0 wraps to 2 and 2 moves to 1. The check above keeps -1 from
    // reaching this line.
    m_iCurrentIndex = m_iCurrentIndex == 0 ? static_cast<int>(size) - 1 : m_iCurrentIndex - 1;
    raise(2);
}

void CImagePlayer::clearPlayList()
{
    stop();
    m_aryPlayList.clear();
    m_iCurrentIndex = -1;
}

void CImagePlayer::onTimer(const CTimer* timer, unsigned int)
{
    if (timer == &m_timer) {
        playNext();
    }
}

void CImagePlayer::onTimerComplete(const CTimer*) {}

void CImagePlayer::onSigPlayError(CData_Sig_Image_playError* record)
{
    if (record != NULL) {
        // Keeps the code for getPlayError(); the slide show itself goes on.
        m_uiPlayError = record->m_uiErrorCode;
        raise(43);
    }
}

} // namespace Tavrel
