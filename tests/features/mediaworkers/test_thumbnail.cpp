// The "ImageThumbnail" worker over real folders: known images answered from the records, the
// disk budget kept by deleting the oldest thumbnails, records kept across runs in the logic's
// XML, stored names that are not plain file names, and real JPEG and PNG pictures converted by
// the host's conversion on Dralk.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <atomic>
#include <fstream>
#include <string>
#include <vector>

#include "features/media/image/CImageThumbnailService.h"
#include "graphics/image/CImageParser.h"
#include "host/media/HostThumbnailer.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/config/CSXMLParser.h"
#include "platform/framework/resource/CImagePackager.h"
#include "tests/features/mediaworkers/WorkerFixture.h"
#include "tests/support/LeakCheck.h"

namespace {

using namespace Tavrel;

// Puts real image files through CImageThumbnailService and compares its records, used size,
// signals and thumbnail folder with what the queued images should have produced. Images are queued
// with addConvertTask, the conversion runs through the hook installed in CImagePackager, and
// pumpUntil delivers the completion signals to m_log, which the tests count. The two atomics link
// the plain hook function to the tests: one counts conversions, the other sets the size of each
// fake thumbnail. Tests that need another capacity delete the fixture's service first, since all
// services here share one folder and one log. The last test replaces the fake hook with the host's
// conversion and calls convertImage directly.
std::atomic<int> g_conversions(0);
std::atomic<unsigned int> g_thumbnailBytes(100);

// A stand-in conversion: a thumbnail of g_thumbnailBytes bytes; sources named "*bad*" fail.
bool fakeConvert(const String& src, const String& dst, unsigned int, unsigned int)
{
    // Counted before the failure check, so a failed attempt counts as a conversion too.
    ++g_conversions;
    // The whole path is searched, so a folder with "bad" in its name would fail its images as
    // well.
    if (src.toUTF8().find("bad") != std::string::npos) {
        return false;
    }
    std::ofstream out(dst.toUTF8(), std::ios::binary);
    // The file is exactly as long as the setting says, which lets the tests predict the used size:
    // two thumbnails of 100 bytes give 200.
    out << std::string(g_thumbnailBytes.load(), 't');
    return true;
}

class ThumbnailTest : public TavrelTest::WorkerFixture {
protected:
    void SetUp() override
    {
        TavrelTest::WorkerFixture::SetUp();
        // The hook is static, shared by all tests in the process, so the old one is kept for
        // TearDown to put back.
        m_previousHook = CImagePackager::getConvertImageHook();
        CImagePackager::setConvertImageHook(&fakeConvert);
        // Both globals outlive a test, and the budget test changes the thumbnail size, so each
        // test starts from known values.
        g_conversions = 0;
        g_thumbnailBytes = 100;
        m_thumbs = folder("thumbs");
        // The service is created but not started, so a test can load records or replace it before
        // any work runs.
        m_service = newService();
    }
    void TearDown() override
    {
        // The service goes first, while the hook and the folder it works with are still in place.
        deleteService(m_service);
        CImagePackager::setConvertImageHook(m_previousHook);
        TavrelTest::WorkerFixture::TearDown();
    }
    // Needs m_thumbs to be set. The capacity is in bytes, so the default holds ten of the 100 byte
    // thumbnails.
    CImageThumbnailService* newService(unsigned int capacity = 1000)
    {
        CImageThumbnailService* service = new CImageThumbnailService();
        service->setThumbnailWidth(64);
        service->setThumbnailHeight(48);
        service->setThumbnailCapacity(capacity);
        service->setThumbnailTargetFolder(String::convertFromMBCS(m_thumbs.c_str()));
        service->addEventListener(&m_log);
        return service;
    }
    void deleteService(CImageThumbnailService* service)
    {
        // Handlers set by a test capture its local variables, which are gone by TearDown. Removing
        // the log first keeps a signal raised during deletion from reaching them.
        service->removeEventListener(&m_log);
        delete service;
    }
    // An image file item over a file with the given modify time.
    CDataImageFile* image(const std::string& name, long long mtime)
    {
        std::string path = file(name, 10);
        struct utimbuf times = {static_cast<time_t>(mtime), static_cast<time_t>(mtime)};
        // The time is set before the item gets the path, so the item can only find the wanted
        // modify time, which becomes part of the thumbnail's name.
        utime(path.c_str(), &times);
        CDataImageFile* item = new CDataImageFile();
        item->setImagePath(String::convertFromMBCS(path.c_str()));
        // The fixture owns the items until it is destroyed, after TearDown has deleted the
        // service, so the raw pointers handed to the service stay valid for its whole life.
        m_items.emplace_back(item);
        return item;
    }
    // Queues each image and waits for its answer.
    void convert(CImageThumbnailService* service, const std::vector<CDataImageFile*>& images)
    {
        // The log keeps counting across calls, so only signals beyond this number belong to the
        // images queued below.
        size_t before = m_log.count(CImageThumbnailService::SIG_GENERATE_THUMBNAIL_COMPLETE);
        for (CDataImageFile* item : images) {
            service->addConvertTask(item);
        }
        // Signals are counted, not matched to images. An image whose conversion fails sends none,
        // so passing one here makes the wait fail. The assertion leaves only this helper; the
        // calling test goes on.
        ASSERT_TRUE(pumpUntil([&] {
            return m_log.count(CImageThumbnailService::SIG_GENERATE_THUMBNAIL_COMPLETE) >= before + images.size();
        }));
    }
    std::vector<std::string> recordNames(CImageThumbnailService* service)
    {
        Array2<String> names;
        service->getThumbnailRecords(names);
        std::vector<std::string> out;
        for (unsigned int i = 0; i < names.getCount(); ++i) {
            out.push_back(names.getItem(i).toUTF8());
        }
        return out;
    }

    CImagePackager::ConvertImageHook m_previousHook = nullptr;
    CImageThumbnailService* m_service = nullptr;
    TavrelTest::SignalLog m_log;
    std::string m_thumbs;
    std::vector<std::unique_ptr<CDataImageFile>> m_items;
};

TEST_F(ThumbnailTest, AKnownImageIsAnsweredFromItsRecord)
{
    std::vector<std::string> names;
    // The handler captures a local list, so it may only run while this test's body is active.
    m_log.onSignal = [&](unsigned int id, Object* data) {
        if (id == CImageThumbnailService::SIG_GENERATE_THUMBNAIL_COMPLETE) {
            names.push_back(static_cast<CData_Sig_generateThumbnailComplete*>(data)->m_strThumbnailName.toUTF8());
        }
    };
    CDataImageFile* a = image("a.jpg", 1000);
    ASSERT_TRUE(m_service->start());
    convert(m_service, {a});
    convert(m_service, {a});
    // Two answers but one conversion: path and modify time together identify the image, so the
    // second request finds the record.
    EXPECT_EQ(g_conversions.load(), 1);
    EXPECT_EQ(names, (std::vector<std::string>{"a_1000", "a_1000"}));
    EXPECT_TRUE(exists(m_thumbs + "/a_1000"));
    EXPECT_EQ(m_service->getThumbnailUsedSize(), 100u);

    // The same path with a new modify time is converted again under a new name.
    CDataImageFile* newer = image("a.jpg", 2000);
    convert(m_service, {newer});
    EXPECT_EQ(g_conversions.load(), 2);
    EXPECT_EQ(names.back(), "a_2000");
}

TEST_F(ThumbnailTest, PicturesOfOneTitleAndTimeGetTheirOwnThumbnails)
{
    // The folder must exist before image() writes a file into it.
    folder("trip");
    CDataImageFile* a = image("a.jpg", 42);
    CDataImageFile* png = image("a.png", 42);
    CDataImageFile* other = image("trip/a.jpg", 42);
    ASSERT_TRUE(m_service->start());
    // All three would be named a_42, from title and time. They are converted one by one so that
    // the suffixes are predictable: the first keeps the plain name, the next get _2 and _3.
    convert(m_service, {a});
    convert(m_service, {png});
    convert(m_service, {other});
    EXPECT_EQ(recordNames(m_service), (std::vector<std::string>{"a_42", "a_42_2", "a_42_3"}));
    // Deleting one picture's thumbnail leaves the others' files.
    m_service->clearThumbnail(png->getImagePath(), 42);
    EXPECT_TRUE(exists(m_thumbs + "/a_42"));
    EXPECT_FALSE(exists(m_thumbs + "/a_42_2"));
    EXPECT_TRUE(exists(m_thumbs + "/a_42_3"));
}

TEST_F(ThumbnailTest, AFailedConversionLeavesNoRecordAndNoSignal)
{
    CDataImageFile* bad = image("bad.jpg", 1);
    CDataImageFile* good = image("good.jpg", 1);
    ASSERT_TRUE(m_service->start());
    // Queued directly because convert() would wait for a signal that a failed conversion does not
    // send. The count of one below then covers both tasks.
    m_service->addConvertTask(bad);
    convert(m_service, {good});
    EXPECT_EQ(m_log.count(CImageThumbnailService::SIG_GENERATE_THUMBNAIL_COMPLETE), 1u);
    EXPECT_EQ(recordNames(m_service), std::vector<std::string>{"good_1"});
    // An item without a path and a null item must both be turned away without leaving a task in
    // the queue.
    CDataImageFile empty;
    m_service->addConvertTask(&empty);
    m_service->addConvertTask(NULL);
    EXPECT_EQ(m_service->getConvertTaskCount(), 0u);
}

struct BudgetCase {
    const char* name;
    unsigned int capacity;
    unsigned int bytes;
    std::vector<std::string> kept;    // records after converting a, b, c, d in order
    std::vector<std::string> deleted; // 2001 names in order
};

// With a capacity of 250, a and b fit at 200 bytes; c would make 300, so a goes, and d then pushes
// out b. The newest thumbnail stays even when it alone exceeds the capacity, as the cases with 0
// and 50 show.
TEST_F(ThumbnailTest, TheBudgetIsKeptByDeletingTheOldestFirst)
{
    const BudgetCase cases[] = {
        {"all_fit", 400, 100, {"a_1", "b_2", "c_3", "d_4"}, {}},
        {"two_fit", 250, 100, {"c_3", "d_4"}, {"a_1", "b_2"}},
        {"zero_keeps_newest", 0, 100, {"d_4"}, {"a_1", "b_2", "c_3"}},
        {"one_too_big_stays_alone", 50, 100, {"d_4"}, {"a_1", "b_2", "c_3"}},
    };
    for (const BudgetCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous service must be gone before its folder is emptied, or its records would
        // name files that no longer exist.
        deleteService(m_service);
        // The star stands outside the quotes so that the shell expands it, and -f lets the command
        // succeed on an empty folder.
        std::string command = "rm -f '" + m_thumbs + "'/*";
        ASSERT_EQ(system(command.c_str()), 0);
        m_log.ids.clear();
        std::vector<std::string> deleted;
        // Set anew in each round because the previous handler refers to that round's list, which
        // no longer exists.
        m_log.onSignal = [&](unsigned int id, Object* data) {
            if (id == CImageThumbnailService::SIG_DELETE_THUMBNAIL_COMPLETE) {
                deleted.push_back(static_cast<CData_Sig_deleteThumbnailComplete*>(data)->m_strThumbnailName.toUTF8());
            }
        };
        g_thumbnailBytes = c.bytes;
        m_service = newService(c.capacity);
        ASSERT_TRUE(m_service->start());
        // One after the other, so that each thumbnail is newer than the one before.
        for (const char* name : {"a", "b", "c", "d"}) {
            // The letter gives the modify time, a is 1 and d is 4, which leads to names such as
            // c_3.
            convert(m_service, {image(std::string(name) + ".png", name[0] - 'a' + 1)});
        }
        EXPECT_EQ(recordNames(m_service), c.kept);
        EXPECT_EQ(deleted, c.deleted);
        for (const std::string& gone : c.deleted) {
            EXPECT_FALSE(exists(m_thumbs + "/" + gone));
        }
        for (const std::string& kept : c.kept) {
            EXPECT_TRUE(exists(m_thumbs + "/" + kept));
        }
        // The total must drop with each deletion: two kept thumbnails of 100 bytes leave 200, not
        // the 400 that were written.
        EXPECT_EQ(m_service->getThumbnailUsedSize(), c.kept.size() * c.bytes);
    }
}

TEST_F(ThumbnailTest, AThumbnailThatCannotBeDeletedEndsTheTrimming)
{
    deleteService(m_service);
    // Room for one thumbnail of 100 bytes but not two, so the second conversion has to delete the
    // first.
    m_service = newService(150);
    ASSERT_TRUE(m_service->start());
    convert(m_service, {image("a.png", 1)});
    // Its file disappears: the delete fails and the record and size stay.
    unlink((m_thumbs + "/a_1").c_str());
    convert(m_service, {image("b.png", 2)});
    EXPECT_EQ(recordNames(m_service), (std::vector<std::string>{"a_1", "b_2"}));
    // The total stays above the capacity of 150, because size is only given back when a file was
    // really deleted.
    EXPECT_EQ(m_service->getThumbnailUsedSize(), 200u);
    EXPECT_EQ(m_log.count(CImageThumbnailService::SIG_DELETE_THUMBNAIL_COMPLETE), 0u);
}

TEST_F(ThumbnailTest, RecordsOutliveTheRunInTheLogicsData)
{
    CDataImageFile* a = image("a.jpg", 10);
    CDataImageFile* b = image("b.jpg", 20);
    ASSERT_TRUE(m_service->start());
    convert(m_service, {a, b});
    EXPECT_EQ(g_conversions.load(), 2);
    CSXMLParser data;
    CSXMLElement* root = data.createRootNode(L"Logic_Image");
    m_service->saveThumbnailRecord(root);
    // The records pass through text and a second parser, so nothing can survive merely by being
    // shared in memory.
    String text;
    ASSERT_TRUE(data.saveToString(text));
    deleteService(m_service);

    // The next run.
    CSXMLParser stored;
    ASSERT_TRUE(stored.parseFromString(text));
    m_service = newService();
    // Loaded before the start, so the worker's first task already meets the old records. The used
    // size is rebuilt from the stored sizes, 100 and 100.
    m_service->loadThumbnailRecord(stored.getRootNode());
    EXPECT_EQ(recordNames(m_service), (std::vector<std::string>{"a_10", "b_20"}));
    EXPECT_EQ(m_service->getThumbnailUsedSize(), 200u);
    ASSERT_TRUE(m_service->start());
    convert(m_service, {a, b});
    // The counter was not reset with the new service, so an unchanged 2 means that both images
    // were answered from loaded records.
    EXPECT_EQ(g_conversions.load(), 2);

    // Saving twice adds a second list.
    m_service->saveThumbnailRecord(root);
    Array2<CSXMLElement*> lists;
    EXPECT_EQ(root->getChildren(L"THUMBNAIL", lists), 2u);
}

TEST_F(ThumbnailTest, StoredNamesThatAreNotPlainFileNamesAreDropped)
{
    // This file lies beside the thumbs folder, so "../precious.txt" joined to that folder would
    // lead to it.
    std::string outside = file("precious.txt", 5);
    // Three forms are refused: a path through the parent, an absolute path and the bare "..". The
    // valid fourth record shows that a refused one does not end the load.
    std::string xml = "<Logic_Image><THUMBNAIL>"
                      "<ThumbnailRecord ImagPath=\"/p/a.jpg\" ImagModifyTime=\"1\" ThumbnailName=\"../precious.txt\" "
                      "ThumbnailModifyTime=\"1\" ThumbnailSize=\"5\"/>"
                      "<ThumbnailRecord ImagPath=\"/p/b.jpg\" ImagModifyTime=\"2\" ThumbnailName=\"" + outside +
                      "\" ThumbnailModifyTime=\"2\" ThumbnailSize=\"5\"/>"
                      "<ThumbnailRecord ImagPath=\"/p/c.jpg\" ImagModifyTime=\"3\" ThumbnailName=\"..\" "
                      "ThumbnailModifyTime=\"3\" ThumbnailSize=\"5\"/>"
                      "<ThumbnailRecord ImagPath=\"/p/d.jpg\" ImagModifyTime=\"4\" ThumbnailName=\"d_4\" "
                      "ThumbnailModifyTime=\"4\" ThumbnailSize=\"7\"/>"
                      "</THUMBNAIL></Logic_Image>";
    CSXMLParser stored;
    ASSERT_TRUE(stored.parseFromString(String::convertFromMBCS(xml.c_str())));
    m_service->loadThumbnailRecord(stored.getRootNode());
    EXPECT_EQ(recordNames(m_service), std::vector<std::string>{"d_4"});
    // Dropped records add no size either: 7, not 22.
    EXPECT_EQ(m_service->getThumbnailUsedSize(), 7u);
    // Had either record been kept, clearing it could delete the outside file.
    m_service->clearThumbnail(L"/p/a.jpg", 1);
    m_service->clearThumbnail(L"/p/b.jpg", 2);
    EXPECT_TRUE(exists(outside));
}

TEST_F(ThumbnailTest, ClearingOneImagesThumbnailFreesItsSize)
{
    CDataImageFile* a = image("a.jpg", 5);
    ASSERT_TRUE(m_service->start());
    convert(m_service, {a});
    // The same path and time that identify a record select it here. File, record and size are
    // checked right after the call, without pumping.
    m_service->clearThumbnail(a->getImagePath(), a->getLastModifyTime());
    EXPECT_FALSE(exists(m_thumbs + "/a_5"));
    EXPECT_EQ(m_service->getThumbnailRecordCount(), 0u);
    EXPECT_EQ(m_service->getThumbnailUsedSize(), 0u);
}

// Tasks added while the worker converts, then a stop in the middle: no lost lock, no hang.
TEST_F(ThumbnailTest, TasksAddedWhileConvertingAndAStopInTheMiddle)
{
    deleteService(m_service);
    // Forty thumbnails need 4000 bytes; the default capacity would delete most of them and spoil
    // the final count.
    m_service = newService(100000);
    std::vector<CDataImageFile*> images;
    for (int i = 0; i < 40; ++i) {
        images.push_back(image("img" + std::to_string(i) + ".jpg", 100 + i));
    }
    for (int round = 0; round < 5; ++round) {
        ASSERT_TRUE(m_service->start());
        for (CDataImageFile* item : images) {
            m_service->addConvertTask(item);
            // Delivers whatever is ready without waiting for the image, so adding tasks overlaps
            // with converting.
            queue()->runUntilIdle();
        }
        m_service->stop();
        // Cleared after the stop, so leftover tasks do not carry over into the next round.
        m_service->clearAllConvertTasks();
        // Signals still queued are delivered now; otherwise the final convert() could count them
        // as its own.
        queue()->runUntilIdle();
    }
    ASSERT_TRUE(m_service->start());
    convert(m_service, images);
    // Images already converted in an earlier round must not gain a second record.
    EXPECT_EQ(m_service->getThumbnailRecordCount(), 40u);
}

// Real pictures through the host's conversion.
TEST_F(ThumbnailTest, RealJpegAndPngPicturesBecomeSmallJpegThumbnails)
{
    CImagePackager::setConvertImageHook(&HostThumbnailer::convert);
    const char* names[] = {"photo.jpg", "icon.png"};
    for (const char* name : names) {
        unsigned int w = 320, h = 200;
        unsigned char* pixels = static_cast<unsigned char*>(Memory::malloc(w * h * 4));
        for (unsigned int i = 0; i < w * h; ++i) {
            // The remainder by 251 shifts the pattern from row to row, and the row number stays
            // below 200, so both fit in a byte.
            pixels[i * 4] = static_cast<unsigned char>(i % 251);
            pixels[i * 4 + 1] = static_cast<unsigned char>(i / w);
            pixels[i * 4 + 2] = 90;
            pixels[i * 4 + 3] = 255;
        }
        CImageParser::tagImageInfo info = {w, h, Dralk::s_eDIBFormat, pixels};
        std::string path = m_dir + "/" + name;
        ASSERT_TRUE(CImageParser::encode(info, String::convertFromMBCS(path.c_str())));
        // The pixels still belong to the test after encoding.
        Memory::free(pixels);
    }
    // Not started: convertImage does its work in the call itself and returns 0 on failure.
    CImageThumbnailService service;
    EXPECT_EQ(service.convertImage(String::convertFromMBCS((m_dir + "/photo.jpg").c_str()),
                                   String::convertFromMBCS((m_thumbs + "/photo").c_str()), 64, 48) > 0,
              true);
    EXPECT_GT(service.convertImage(String::convertFromMBCS((m_dir + "/icon.png").c_str()),
                                   String::convertFromMBCS((m_thumbs + "/icon").c_str()), 64, 48),
              0u);
    // The thumbnail is a JPEG within the box, its aspect kept.
    for (const char* thumb : {"photo", "icon"}) {
        std::string copy = m_thumbs + "/" + thumb + ".jpg";
        // Thumbnails have no file ending, so a hard link offers the same bytes to the decoder
        // under a .jpg name.
        ASSERT_EQ(link((m_thumbs + "/" + thumb).c_str(), copy.c_str()), 0);
        CImageParser::tagImageInfo decoded = CImageParser::decode(String::convertFromMBCS(copy.c_str()), -1);
        EXPECT_EQ(decoded.width, 64u);
        // The width limits the scale: 64 / 320 is 0.2, less than 48 / 200, which is 0.24. The
        // height becomes 200 * 0.2 = 40.
        EXPECT_EQ(decoded.height, 40u);
        Memory::free(decoded.data);
    }
    // A missing source, an empty target and a zero width each give 0.
    EXPECT_EQ(service.convertImage(L"/nonexistent.jpg", String::convertFromMBCS((m_thumbs + "/x").c_str()), 64, 48), 0u);
    EXPECT_EQ(service.convertImage(String::convertFromMBCS((m_dir + "/photo.jpg").c_str()), L"", 64, 48), 0u);
    EXPECT_EQ(service.convertImage(String::convertFromMBCS((m_dir + "/photo.jpg").c_str()),
                                   String::convertFromMBCS((m_thumbs + "/y").c_str()), 0, 48),
              0u);
}

} // namespace
