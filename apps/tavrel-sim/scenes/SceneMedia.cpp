// tavrel-sim's media scene over the real folders of config/media/library: the disk is mounted,
// the music is browsed page by page and a song plays with its status and position, two pictures
// are copied to a folder under --out (one target exists: the overwrite question is answered
// once), and the thumbnails made under --out are shown with their sizes.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "apps/tavrel-sim/SimScript.h"
#include "features/media/audio/CLogicBaseAudio.h"
#include "features/media/device/CLogicBaseMediaDevice.h"
#include "features/media/image/CLogicBaseImage.h"
#include "platform/framework/io/CFile.h"
#include "platform/framework/io/CFolder.h"
#include "platform/framework/io/CPath.h"

namespace Tavrel {

namespace {

// The id alone picks the record class, since static_cast checks nothing at run time. A new case
// has to name the class that is really sent under its id.
std::string describeDevice(unsigned int id, Object* data)
{
    switch (id) {
    case 0: return "MediaDevice response 0 (getDevices): " +
                   std::to_string(static_cast<CData_Rsp_getDevices*>(data)->m_aryDevices.getCount()) + " device(s)";
    case 3: return "MediaDevice response 3 (getDeviceInfo) for device " +
                   std::to_string(static_cast<CData_Rsp_getDeviceInfo*>(data)->m_eDeviceType);
    case 4: return "MediaDevice response 4 (child count) " +
                   std::to_string(static_cast<CData_Rsp_requestChildItemCount*>(data)->m_uiCount);
    case 5: return "MediaDevice response 5 (child items) from " +
                   std::to_string(static_cast<CData_Rsp_requestChildItems*>(data)->m_uiStartIndex);
    case 1001: return "MediaDevice signal 1001 (content) of device " +
                      std::to_string(static_cast<CData_Sig_deviceContent*>(data)->m_device.m_eDeviceType);
    // The braces give r a scope of its own; without them the jump to default would cross its
    // initialisation, which C++ rejects.
    case 1002: {
        CData_Sig_deviceActive* r = static_cast<CData_Sig_deviceActive*>(data);
        return "MediaDevice signal 1002 (active) device " + std::to_string(r->m_device.m_eDeviceType) + " for media " +
               std::to_string(r->m_eMediaType);
    }
    default: return std::string();
    }
}

// Shared by the audio and image describers, whose browse responses use the same ids and records;
// feature is only the prefix. Seven items starting at 20 read "Image response 2 (child items) 7
// from 20". Other ids give an empty string.
std::string describeBrowse(const char* feature, unsigned int id, Object* data)
{
    if (id == 1) {
        CData_Rsp_requestChildItemCount* r = static_cast<CData_Rsp_requestChildItemCount*>(data);
        return std::string(feature) + " response 1 (child count) " + std::to_string(r->m_uiCount) + " under kind " +
               std::to_string(r->m_eParentType);
    }
    if (id == 2) {
        CData_Rsp_requestChildItems* r = static_cast<CData_Rsp_requestChildItems*>(data);
        return std::string(feature) + " response 2 (child items) " + std::to_string(r->m_aryItems.getCount()) +
               " from " + std::to_string(r->m_uiStartIndex);
    }
    return std::string();
}

std::string describeAudio(unsigned int id, Object* data)
{
    switch (id) {
    case 1000: return "Audio signal 1000 (play mode) " +
                      std::to_string(static_cast<CData_Sig_Audio_playMode*>(data)->m_uiPlayMode);
    case 1001: return "Audio signal 1001 (play status) " +
                      std::to_string(static_cast<CData_Sig_Audio_playStatus*>(data)->m_uiPlayStatus);
    case 1002: {
        const CData_SongInfo& s = static_cast<CData_Sig_Audio_playingInfo*>(data)->m_song;
        return "Audio signal 1002 (playing) " + s.m_strName.toUTF8() + ", state " + std::to_string(s.m_uiInfoState) +
               ", " + std::to_string(s.m_uiElapsedTime) + "/" + std::to_string(s.m_uiTotalTime) + " s";
    }
    // Ids outside the three player signals go on to the shared browse text, which knows 1 and 2
    // and returns an empty string for the rest.
    default: return describeBrowse("Audio", id, data);
    }
}

// Binds the feature name, so that the function has the two-argument form script.hear is given.
std::string describeImage(unsigned int id, Object* data)
{
    return describeBrowse("Image", id, data);
}

// Pumps (printing) until done() holds; the copy and thumbnail workers run on their own threads.
bool pumpUntil(CSimScript& script, const std::function<bool()>& done)
{
    // A bounded wait: 10000 turns with at least 1 ms of sleep each make about ten seconds or more
    // before it gives up with false. The time spent pumping comes on top.
    for (int i = 0; i < 10000; ++i) {
        // Pumping comes before the test, so events delivered in this turn already count for
        // done(). Even a condition that holds from the start gets one pump.
        script.pump();
        if (done()) {
            return true;
        }
        // Real time, not script.wait: the workers run on real threads and need the processor to
        // get on.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// Listens to the image logic for the copy conversation and the thumbnails.
struct tagImageEvents : IEventListener {
    // Borrowed, not owned. It has to be set before the listener is attached, because ids 35 and 36
    // use it unchecked.
    CImageBrowser* browser = NULL;
    // The folder the copy writes to; set before attaching as well, since it is read when event 35
    // arrives.
    String target;
    // Counts the overwrite questions; the scene accepts exactly one.
    unsigned int questions = 0;
    // Counts events with id 40; the scene's first pumpUntil compares it with the number of
    // pictures.
    unsigned int thumbnails = 0;
    void onDispatchEvent(Object*, unsigned int id, Object*) override
    {
        // The copy starts here and not in sceneMedia, which only asks for the size calculation and
        // then pumps. FILE_COPY_ASK makes an existing target raise a question instead of being
        // settled silently.
        if (id == 35) {
            browser->copySelectedItemsToDevice(target, FILE_COPY_ASK);
        } else if (id == 36) {
            // Every question gets the same answer, to overwrite, so the copy never stalls on a
            // second one; the count is what reveals it.
            ++questions;
            browser->copySelectedItemsToDevice_CoverFile();
        } else if (id == 40) {
            ++thumbnails;
        }
    }
};

std::string nameOf(CDataMediaItem* item)
{
    // Entries of a page that has not arrived may be NULL, and this lets the scene print them
    // without testing first.
    return item != NULL ? item->getName().toUTF8() : "(not loaded)";
}

} // namespace

// Three stages share one set of logics: the disk is selected, its songs are listed and played, its
// pictures are copied. The disk pointer from the first stage also supplies the free size for the
// copy. Requests are followed by a pump before their results are read.
bool sceneMedia(CSimScript& script)
{
    // The tests stop at the first service that cannot be heard, and the scene ends before any
    // logic is used.
    if (!script.hear<CAbstSvcBaseMediaDevice, CLogicBaseMediaDevice>("MediaDevice", describeDevice) ||
        !script.hear<CAbstSvcBaseAudio, CLogicBaseAudio>("Audio", describeAudio) ||
        !script.hear<CAbstSvcBaseImage, CLogicBaseImage>("Image", describeImage)) {
        return false;
    }
    CLogicBaseMediaDevice* devices = CLogicBaseMediaDevice::getInstance();
    CLogicBaseAudio* audio = CLogicBaseAudio::getInstance();
    CLogicBaseImage* image = CLogicBaseImage::getInstance();

    // Mount: the disk becomes the active music and picture device.
    script.call("Logic_MediaDevice.selectDevice(3, music) and (3, pictures), getDeviceInfo(3, free and total)");
    // The active device is chosen for each media type separately, hence one call for music and one
    // for pictures.
    devices->selectDevice(MEDIA_DEVICE_DISK, MEDIA_TYPE_AUDIO);
    devices->selectDevice(MEDIA_DEVICE_DISK, MEDIA_TYPE_IMAGE);
    // 0xC0 sets two bits, 0x80 and 0x40, which ask for the free and total sizes printed below.
    devices->getDeviceInfo(MEDIA_DEVICE_DISK, 0xC0);
    script.pump();
    CDataMediaDevice* disk = devices->getDeviceByType(MEDIA_DEVICE_DISK);
    // Compares pointers: the active music device has to be the very object that the lookup by type
    // returns.
    if (disk == NULL || devices->findActiveDeviceByMediaType(MEDIA_TYPE_AUDIO) != disk) {
        script.line("error", "the disk did not become the active music device");
        return false;
    }
    // Shifting right by 20 divides by 1048576 and drops the remainder: 5767168 bytes, which is 5.5
    // MiB, print as 5.
    script.line("note", "device 3: " + std::to_string(disk->getFreeSize() >> 20) + " MiB free of " +
                            std::to_string(disk->getTotalSize() >> 20) + " MiB");

    // Browse all songs page by page.
    CAudioBrowser& songs = audio->getBrowser();
    CDataMediaItem* all = songs.getRootItem(MEDIA_ITEM_ROOT_AUDIO_ALL_SONG, 0);
    script.call("Logic_Audio browser.requestChildItemCount(all songs)");
    songs.requestChildItemCount(all);
    script.pump();
    // Read only after the pump, because the count comes with the response; it then bounds the page
    // loop.
    unsigned int count = all->getChildSize();
    if (count == 0) {
        script.line("error", "no songs under the music folder");
        return false;
    }
    // With 45 songs and pages of 20, start takes the values 0, 20 and 40.
    for (unsigned int start = 0; start < count; start += CMediaBrowser::PAGE_SIZE) {
        script.call("Logic_Audio browser.requestChildItems(all songs, " + std::to_string(start) + ", 20)");
        // The last page also asks for a full page, even when fewer songs are left.
        songs.requestChildItems(all, start, CMediaBrowser::PAGE_SIZE);
        script.pump();
        // Index of the last song on this page, cut off at the end of the list. With 45 songs,
        // start 20 gives 39; start 40 gives 44, because 60 is not below 45. The note adds 1 to
        // both ends and prints "41-45".
        unsigned int last = start + CMediaBrowser::PAGE_SIZE < count ? start + CMediaBrowser::PAGE_SIZE - 1 : count - 1;
        script.line("note", "songs " + std::to_string(start + 1) + "-" + std::to_string(last + 1) + " of " +
                                std::to_string(count) + ": " + nameOf(all->getChildByIndex(start)) + " ... " +
                                nameOf(all->getChildByIndex(last)));
    }

    // Play the first song for three seconds.
    CAudioPlayer& player = audio->getPlayer();
    script.call("Logic_Audio player.setPlayMode(next), play(" + nameOf(all->getChildByIndex(0)) + ")");
    // Set before play(), so the song starts with the mode already requested.
    player.setPlayMode(AUDIO_PLAY_MODE_NEXT);
    player.play(all->getChildByIndex(0));
    script.pump();
    for (int second = 0; second < 3; ++second) {
        script.wait(1000);
        // Status and song info are fetched anew each second, so the three notes show the position
        // advancing.
        script.line("note", "player status " + std::to_string(player.getPlayStatus()) + ", " +
                                player.getSongInfo()->m_strName.toUTF8() + " at " +
                                std::to_string(player.getSongInfo()->m_uiElapsedTime) + " of " +
                                std::to_string(player.getSongInfo()->m_uiTotalTime) + " s");
    }
    script.call("Logic_Audio player.stop()");
    player.stop();
    // Delivers what the stop brings before the picture stage starts, which keeps the two apart in
    // the log.
    script.pump();

    // Pictures: thumbnails under --out, then a copy of two of them.
    String out = script.getOutFolder();
    String thumbnails = CPath::generateAbsolutePath(out, L"thumbnails");
    String target = CPath::generateAbsolutePath(out, L"usb/pictures");
    CImageBrowser& pictures = image->getBrowser();
    // Both folders have to exist before they are used: one is handed to the browser next, the
    // other receives the placeholder and the copies.
    if (!CFolder::createFolder(thumbnails) || !CFolder::createFolder(target)) {
        script.line("error", "cannot create " + thumbnails.toUTF8() + " or " + target.toUTF8());
        return false;
    }
    // Comes before any picture is requested, so that thumbnails made for the page below go under
    // the output folder.
    pictures.setThumbnailTargetFolder(thumbnails);
    // Read before the pictures are requested, so it shows what was there at the start; the note at
    // the end gives the count afterwards.
    script.line("note", std::to_string(pictures.getThumbnailService()->getThumbnailRecordCount()) +
                            " thumbnail record(s) kept from the last run, in " + thumbnails.toUTF8());
    // Lives on the stack, so each return after addEventListener has to be preceded by
    // removeEventListener; otherwise the logic would keep a dangling pointer.
    tagImageEvents listener;
    listener.browser = &pictures;
    listener.target = target;
    image->addEventListener(&listener);
    CDataMediaItem* images = pictures.getRootItem(MEDIA_ITEM_ROOT_IMAGE_ALL, 0);
    script.call("Logic_Image browser.requestChildItemCount(all pictures), requestChildItems(0, 20)");
    pictures.requestChildItemCount(images);
    script.pump();
    // No pump follows directly: pumpUntil below delivers the items and the thumbnail events
    // together.
    pictures.requestChildItems(images, 0, CMediaBrowser::PAGE_SIZE);
    unsigned int expected = images->getChildSize();
    bool thumbnailsDone = pumpUntil(script, [&] { return listener.thumbnails >= expected; });
    // With no pictures, expected is 0 and the wait succeeds at once; the test for two loaded
    // pictures is what stops the scene then. Two are needed for the one existing and one missing
    // target.
    if (images->getChildRealSize() < 2 || !thumbnailsDone) {
        image->removeEventListener(&listener);
        script.line("error", "the pictures or their thumbnails did not arrive");
        return false;
    }

    CDataImageFile* first = static_cast<CDataImageFile*>(images->getChildByIndex(0));
    CDataImageFile* second = static_cast<CDataImageFile*>(images->getChildByIndex(1));
    // Built from the source's file name, so the placeholder written below has the name under which
    // the copy will look for an existing file.
    String firstTarget = target + L"/" + CPath::getFileName(first->getImagePath());
    String secondTarget = target + L"/" + CPath::getFileName(second->getImagePath());
    // One target exists already (an older copy), the other not: one question.
    CFile::deleteFile(secondTarget);
    CFile placeholder;
    // Only the file's existence matters to the question, so three bytes are enough. It is closed
    // before the copy begins, so the worker does not meet a file still held open here.
    if (placeholder.open(firstTarget, false)) {
        placeholder.writeData("old", 3);
        placeholder.close();
    }
    // The calculation and the copy work on the selected items, so both flags have to be set before
    // the call below.
    first->setSelected(true);
    second->setSelected(true);
    script.call("Logic_Image browser.preCalculateSelectedItemsFileSize(" + nameOf(first) + ", " + nameOf(second) +
                ") to " + target.toUTF8());
    // Sets off the whole conversation: event 35 makes the listener start the copy, event 36 makes
    // it answer the question, both while pumpUntil runs.
    pictures.preCalculateSelectedItemsFileSize(images, MEDIA_TYPE_IMAGE, disk->getFreeSize());
    // Waits for two things: a final status, and the copy service at rest, since the status alone
    // does not show that its thread has finished.
    bool copied = pumpUntil(script, [&] { return pictures.getCopyStatus() >= 3 && !pictures.getCopyService()->isRuning(); });
    // Detached before the result is judged, so success and failure both leave no listener behind.
    image->removeEventListener(&listener);
    // Of the statuses that end the wait, only 3 counts as success. No question would mean the
    // placeholder went unnoticed, and two that the deleted target was still found.
    if (!copied || pictures.getCopyStatus() != 3 || listener.questions != 1) {
        script.line("error", "the copy did not complete with one overwrite question");
        return false;
    }
    script.line("note", "copied " + CPath::getFileName(firstTarget).toUTF8() + " (overwritten after asking) and " +
                            CPath::getFileName(secondTarget).toUTF8() + ", " +
                            std::to_string(pictures.getCopiedSize()) + " bytes");
    for (CDataImageFile* picture : {first, second}) {
        CFile thumb;
        // A thumbnail that cannot be opened is reported with 0 bytes and does not fail the scene.
        // Each turn has its own CFile, so no open state carries over from the first picture.
        long long size = thumb.open(picture->getThumbnailPath(), true) ? thumb.getFileSize64() : 0;
        script.line("note", "thumbnail of " + nameOf(picture) + ": " + picture->getThumbnailPath().toUTF8() + ", " +
                                std::to_string(size) + " bytes");
    }
    script.line("note", "thumbnails: " + std::to_string(pictures.getThumbnailService()->getThumbnailRecordCount()) +
                            " recorded, " + std::to_string(pictures.getThumbnailService()->getThumbnailUsedSize()) +
                            " of " + std::to_string(pictures.getThumbnailCapacity()) + " bytes");
    return true;
}

} // namespace Tavrel
