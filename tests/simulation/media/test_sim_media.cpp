// The simulated video, image and audio browsing behind proxies the test owns, over real folders
// below a temporary application folder: the count answer of each parent type with every property
// of every listed item, and the exact items of each page answer at the list's ends.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "features/framework/CData_Sig_serviceAvailable.h"
#include "features/media/audio/CAbstSvcBaseAudio.h"
#include "features/media/image/CAbstSvcBaseImage.h"
#include "features/media/video/CAbstSvcBaseVideo.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/config/CLogicParser.h"
#include "platform/framework/io/CPath.h"
#include "platform/framework/service/IEventListener.h"
#include "tests/support/MimseyFixture.h"

namespace {

using namespace Tavrel;

// One answer of a browse proxy, read while it is delivered.
struct tagBrowse {
    unsigned int id = 0;
    unsigned int caller = 0; // the request id the answer names
    std::string parent; // "id/type/name"
    // Filled by count answers only; a page answer leaves it 0, just as a count answer leaves start
    // 0 and items empty.
    unsigned int count = 0;
    unsigned int start = 0;
    std::vector<std::string> items; // "id:type name=...;key=value;..." with the keys in order
};

struct BrowseLog : IEventListener {
    void onDispatchEvent(Object*, unsigned int id, Object* data) override
    {
        tagBrowse b;
        b.id = id;
        // Absent data, or data that is not a base data object, is recorded as caller 0.
        b.caller = data != nullptr && data->asBaseData() != nullptr ? data->asBaseData()->getRequestID() : 0;
        // The type of the data, not the event id, decides what is read. The id is kept separately,
        // so a test can check that the two agree.
        if (CData_Rsp_requestChildItemCount* c = dynamic_cast<CData_Rsp_requestChildItemCount*>(data)) {
            b.parent = parent(c->m_uiParentID, c->m_eParentType, c->m_strParentName);
            b.count = c->m_uiCount;
        } else if (CData_Rsp_requestChildItems* p = dynamic_cast<CData_Rsp_requestChildItems*>(data)) {
            b.parent = parent(p->m_uiParentID, p->m_eParentType, p->m_strParentName);
            b.start = p->m_uiStartIndex;
            for (unsigned int i = 0; i < p->m_aryItems.getCount(); ++i) {
                CData_MediaItem* item = p->m_aryItems.getItem(i);
                std::vector<std::string> pairs;
                // The map keeps its own read position, so it is reset before the walk.
                item->m_mapProperty.resetIterator();
                while (item->m_mapProperty.hasNext()) {
                    MapMediaProperty::tagPair pair = item->m_mapProperty.next();
                    pairs.push_back(pair.pKey->toUTF8() + "=" + pair.pValue->toUTF8());
                }
                // The map's order is not relied on; sorted pairs give a text that can be compared
                // exactly.
                std::sort(pairs.begin(), pairs.end());
                std::string text = std::to_string(item->m_uiID) + ":" + std::to_string(item->m_eType);
                for (size_t k = 0; k < pairs.size(); ++k) {
                    // A space precedes the first pair and semicolons the others, as in "2:51
                    // name=b". The page test relies on this and cuts the item at its first space
                    // to get id and type.
                    text += (k == 0 ? " " : ";") + pairs[k];
                }
                // A name in the item's own field adds a mark that no expected row contains, so the
                // rows also prove that the name travels only as a property.
                if (!item->m_strName.isEmpty()) {
                    text += " (named)";
                }
                b.items.push_back(text);
            }
        } else if (id == EVENT_ID_SERVICE_AVAILABLE) {
            // Availability is not an answer to a browse request; recording it would upset the
            // exact numbers of answers the tests expect.
            return;
        }
        answers.push_back(b);
    }
    // Static, so a test can build the expected parent text by the same rule without a log object.
    static std::string parent(unsigned int id, EMediaItemType type, const String& name)
    {
        return std::to_string(id) + "/" + std::to_string(type) + "/" + name.toUTF8();
    }
    std::vector<tagBrowse> take()
    {
        // The swap empties the log as it returns it, so each call yields only the answers since
        // the previous one.
        std::vector<tagBrowse> out;
        out.swap(answers);
        return out;
    }
    std::vector<tagBrowse> answers;
};

class SimMediaTest : public TavrelTest::MimseyFixture {
protected:
    void SetUp() override
    {
        // A fatal failure in the base only returns from the base's own method; the wrapper makes
        // this method stop too.
        ASSERT_NO_FATAL_FAILURE(MimseyFixture::SetUp());
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/tavrel-media-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_app = pattern;
        // The roots configured below are relative names, resolved against this folder.
        CPath::setApplicationFolder(String::convertFromMBCS(m_app.c_str()));
        ASSERT_TRUE(CLogicParser::getInstance()->loadUserItemsFromText(
            L"[MIMSEY_MEDIA]\nvideo_root=video\nimage_root=pictures\naudio_root=music\naudio_artist=artists\n"
            L"audio_album=albums\n"));
    }
    void TearDown() override
    {
        // The adaptor goes before the proxies it serves. The pointers are still null when a test
        // stopped before start(), and deleting null does nothing.
        deleteAdaptor();
        delete m_pVideo;
        delete m_pImage;
        delete m_pAudio;
        // The configuration and the application folder are shared by the whole process, so both
        // are reset for the next test.
        CLogicParser::getInstance()->clearUserItems();
        CPath::setApplicationFolder(String());
        MimseyFixture::TearDown();
        // The folder is removed last, once the services and the base fixture are gone.
        ASSERT_EQ(system(("rm -rf '" + m_app + "'").c_str()), 0);
    }
    // The services read their folders when they are made: make the folders first.
    void start()
    {
        m_pVideo = new CAbstSvcBaseVideo();
        m_pImage = new CAbstSvcBaseImage();
        m_pAudio = new CAbstSvcBaseAudio();
        // The log is attached before the adaptor starts, so nothing delivered during the start is
        // missed.
        m_pVideo->addEventListener(&m_log);
        m_pImage->addEventListener(&m_log);
        m_pAudio->addEventListener(&m_log);
        ASSERT_NO_FATAL_FAILURE(startAdaptor());
        ASSERT_NE(m_pVideo->getImpService(), nullptr);
        ASSERT_NE(m_pImage->getImpService(), nullptr);
        ASSERT_NE(m_pAudio->getImpService(), nullptr);
        pump();
        // Whatever the start itself brought is thrown away, so a test begins with an empty log.
        m_log.take();
    }
    // Makes one level only, so a parent must be made before its child; a folder that already
    // exists fails the test.
    void folder(const std::string& relative) { ASSERT_EQ(mkdir((m_app + "/" + relative).c_str(), 0755), 0) << relative; }
    void file(const std::string& relative) { std::ofstream(m_app + "/" + relative) << "x"; }

    // The count and page operations of the three services, by the service's name.
    void count(const std::string& service, CDataMediaItem* parent, unsigned int caller = 7)
    {
        // The request goes straight to the service, with the caller number chosen here and not by
        // the proxy. A name other than "video" or "image" means audio.
        if (service == "video") {
            m_pVideo->getImpService()->requestChildItemCount(parent, caller);
        } else if (service == "image") {
            m_pImage->getImpService()->requestChildItemCount(parent, caller);
        } else {
            m_pAudio->getImpService()->requestChildItemCount(parent, caller);
        }
        // The answer is delivered here, so the log can be read as soon as the method returns.
        pump();
    }
    void page(const std::string& service, CDataMediaItem* parent, unsigned int start, unsigned int n)
    {
        // Pages use the fixed caller 8, where counts use 7 by default. They are cut from the
        // listing the latest count made, so count() must come first.
        if (service == "video") {
            m_pVideo->getImpService()->requestChildItems(parent, start, n, 8);
        } else if (service == "image") {
            m_pImage->getImpService()->requestChildItems(parent, start, n, 8);
        } else {
            m_pAudio->getImpService()->requestChildItems(parent, start, n, 8);
        }
        pump();
    }

    std::string m_app;
    // The fixture owns the three proxies: start() makes them and TearDown() deletes them.
    CAbstSvcBaseVideo* m_pVideo = nullptr;
    CAbstSvcBaseImage* m_pImage = nullptr;
    CAbstSvcBaseAudio* m_pAudio = nullptr;
    // A member, so it outlives the proxies that hold its address, which are deleted in TearDown().
    BrowseLog m_log;
};

// 25 files: a page holds the listed items from its start, at most count of them, and none at or
// past the end, also when start + count passes 2^32.
TEST_F(SimMediaTest, APageHoldsExactlyTheListedItemsFromItsStart)
{
    struct tagService {
        // The name selects the service in count() and page(), while the folder is the root SetUp()
        // configured for it: the image service reads "pictures" and the audio service "music".
        const char* name;
        const char* folder;
        const char* extension;
        EMediaItemType allRoot;
        EMediaItemType fileType;
    };
    const tagService services[] = {
        {"video", "video", ".mp4", MEDIA_ITEM_ROOT_VIDEO_ALL, MEDIA_ITEM_VIDEO_FILE},
        {"image", "pictures", ".jpg", MEDIA_ITEM_ROOT_IMAGE_ALL, MEDIA_ITEM_IMAGE_FILE},
        {"audio", "music", ".mp3", MEDIA_ITEM_ROOT_AUDIO_ALL_SONG, MEDIA_ITEM_AUDIO_SONG},
    };
    for (const tagService& s : services) {
        folder(s.folder);
        for (int i = 1; i <= 25; ++i) {
            char name[32];
            // The two-digit numbers make the order by name equal the order by number, so the file
            // with id 7 is f07.
            snprintf(name, sizeof(name), "/f%02d", i);
            file(s.folder + std::string(name) + s.extension);
        }
    }
    ASSERT_NO_FATAL_FAILURE(start());

    struct tagPage {
        unsigned int start;
        unsigned int count;
        // Stays 0 for an empty page, where it is never used.
        unsigned int first; // the first id answered (ids are 1-based positions)
        unsigned int items;
    };
    // With 25 files, a start of 20 leaves 5 items, ids 21 to 25. The large values test the sum: 24
    // + 0xFFFFFFF0 wraps to 8 in 32 bits, yet the page must still hold item 25, and 0xFFFFFFFF + 2
    // wraps to 1, yet nothing may be listed.
    const tagPage pages[] = {
        {0, 20, 1, 20},           {20, 20, 21, 5},          {5, 1, 6, 1},   {24, 1, 25, 1}, {24, 2, 25, 1},
        {23, 2, 24, 2},           {0, 25, 1, 25},           {0, 26, 1, 25}, {25, 1, 0, 0},  {26, 20, 0, 0},
        {0, 0, 0, 0},             {12, 0, 0, 0},            {1, 0xFFFFFFFFu, 2, 24},        {24, 0xFFFFFFF0u, 25, 1},
        {0xFFFFFFFFu, 2, 0, 0},
    };
    for (const tagService& s : services) {
        SCOPED_TRACE(s.name);
        CDataMediaItem root(s.allRoot);
        // The id and name have no meaning for a root; they are set so that the answers can be seen
        // to echo them.
        root.setID(4);
        root.setName(L"All");
        // One count serves all the pages below, which are read from the listing it made.
        count(s.name, &root);
        std::vector<tagBrowse> answers = m_log.take();
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].id, 1u);
        EXPECT_EQ(answers[0].count, 25u);
        const std::string echoed = "4/" + std::to_string(s.allRoot) + "/All";
        EXPECT_EQ(answers[0].parent, echoed);
        for (const tagPage& p : pages) {
            SCOPED_TRACE(std::to_string(p.start) + "+" + std::to_string(p.count));
            page(s.name, &root, p.start, p.count);
            answers = m_log.take();
            ASSERT_EQ(answers.size(), 1u);
            EXPECT_EQ(answers[0].id, 2u);
            EXPECT_EQ(answers[0].parent, echoed);
            // The start is echoed unchanged, even when it lies past the end.
            EXPECT_EQ(answers[0].start, p.start);
            // This check must be fatal, because the loop below indexes the items by the expected
            // number.
            ASSERT_EQ(answers[0].items.size(), p.items);
            for (unsigned int k = 0; k < p.items; ++k) {
                char name[16];
                // For the page from 20, k = 4 gives 21 + 4, so the last item must contain
                // "name=f25" and begin with "25:" and the file type.
                snprintf(name, sizeof(name), "name=f%02u", p.first + k);
                const std::string& item = answers[0].items[k];
                EXPECT_EQ(item.substr(0, item.find(' ')), std::to_string(p.first + k) + ":" + std::to_string(s.fileType));
                EXPECT_NE(item.find(name), std::string::npos) << item;
            }
        }
    }
}

// A root with two folders between three files: each parent type's listing with its count and
// every property of every item; an unknown type answers 0 and keeps the last listing; no parent
// gets no answer.
TEST_F(SimMediaTest, EachParentTypeListsItsEntriesWithTheirProperties)
{
    // Every root gets the same five entries, sorted a, b, c, d, e, so the folders b and d hold ids
    // 2 and 4. A listing of files alone skips them but keeps the positions, which is why its ids
    // are 1, 3 and 5. Folder b holds one file and d none.
    const char* roots[] = {"video", "pictures", "music"};
    for (const char* r : roots) {
        std::string root(r);
        folder(root);
        file(root + "/a.x");
        folder(root + "/b");
        file(root + "/b/in.y");
        file(root + "/c.x");
        folder(root + "/d");
        file(root + "/e.x");
    }
    // Artists and albums have roots of their own, and their folder names become the artist or
    // album of the songs inside.
    folder("artists");
    folder("artists/Nina");
    file("artists/Nina/s.z");
    folder("artists/Otto");
    folder("albums");
    folder("albums/Blue");
    file("albums/Blue/t.z");
    ASSERT_NO_FATAL_FAILURE(start());

    const std::string app = m_app + "/";
    const std::string video = app + "video", pictures = app + "pictures", music = app + "music";
    auto media = [](const std::string& id, const char* type, const std::string& title, const char* key,
                    const std::string& path) {
        // Sorted like the log's pairs, because the path key moves: "imagepath" comes before
        // "name", "videopath" after "thumbnailpath".
        std::vector<std::string> pairs = {std::string(key) + "=" + path, "name=" + title, "thumbnailpath=" + path};
        std::sort(pairs.begin(), pairs.end());
        return id + ":" + type + " " + pairs[0] + ";" + pairs[1] + ";" + pairs[2];
    };
    auto song = [](const std::string& id, const std::string& title, const std::string& path, const std::string& artist,
                   const std::string& album) {
        // The keys are written in alphabetical order already, so no sort is needed. The total time
        // is the path's length plus 100: a path of 30 characters gives 130.
        return id + ":1 album=" + album + ";artist=" + artist + ";favorite=false;name=" + title + ";songpath=" + path +
               ";totaltime=" + std::to_string(path.size() + 100);
    };
    // Expected as artist and as album wherever the listing's folder does not supply that value.
    const std::string sample = "Tavrel Sample Artist";
    struct tagRow {
        const char* service;
        EMediaItemType type;
        const char* name;
        std::vector<std::string> items; // all of them: the count is their number
    };
    // The rows depend on their order, since a folder is looked up below the one listed before it.
    // After "b", the name "d" is sought inside b and gives nothing, until the folder root is
    // listed again. Paths are compared as exact text, including the double slash before a folder's
    // name.
    const tagRow rows[] = {
        {"video", MEDIA_ITEM_ROOT_VIDEO_ALL, "", {media("1", "50", "a", "videopath", video + "/a.x"),
                                                  media("3", "50", "c", "videopath", video + "/c.x"),
                                                  media("5", "50", "e", "videopath", video + "/e.x")}},
        {"video", MEDIA_ITEM_ROOT_VIDEO_FOLDER, "", {media("1", "50", "a", "videopath", video + "/a.x"), "2:51 name=b",
                                                     media("3", "50", "c", "videopath", video + "/c.x"), "4:51 name=d",
                                                     media("5", "50", "e", "videopath", video + "/e.x")}},
        {"video", MEDIA_ITEM_VIDEO_FOLDER, "b", {media("1", "50", "in", "videopath", video + "//b/in.y")}},
        {"video", MEDIA_ITEM_VIDEO_FOLDER, "d", {}}, // below b: no such folder
        // The folder root starts from the root again.
        {"video", MEDIA_ITEM_ROOT_VIDEO_FOLDER, "", {media("1", "50", "a", "videopath", video + "/a.x"), "2:51 name=b",
                                                     media("3", "50", "c", "videopath", video + "/c.x"), "4:51 name=d",
                                                     media("5", "50", "e", "videopath", video + "/e.x")}},
        {"video", MEDIA_ITEM_VIDEO_FOLDER, "b", {media("1", "50", "in", "videopath", video + "//b/in.y")}},
        {"image", MEDIA_ITEM_ROOT_IMAGE_ALL, "", {media("1", "70", "a", "imagepath", pictures + "/a.x"),
                                                  media("3", "70", "c", "imagepath", pictures + "/c.x"),
                                                  media("5", "70", "e", "imagepath", pictures + "/e.x")}},
        {"image", MEDIA_ITEM_ROOT_IMAGE_FOLDER, "", {media("1", "70", "a", "imagepath", pictures + "/a.x"), "2:71 name=b",
                                                     media("3", "70", "c", "imagepath", pictures + "/c.x"), "4:71 name=d",
                                                     media("5", "70", "e", "imagepath", pictures + "/e.x")}},
        {"image", MEDIA_ITEM_IMAGE_FOLDER, "b", {media("1", "70", "in", "imagepath", pictures + "//b/in.y")}},
        {"audio", MEDIA_ITEM_ROOT_AUDIO_ALL_SONG, "", {song("1", "a", music + "/a.x", sample, sample),
                                                       song("3", "c", music + "/c.x", sample, sample),
                                                       song("5", "e", music + "/e.x", sample, sample)}},
        {"audio", MEDIA_ITEM_ROOT_AUDIO_FOLDER, "", {song("1", "a", music + "/a.x", sample, sample), "2:11 name=b",
                                                     song("3", "c", music + "/c.x", sample, sample), "4:11 name=d",
                                                     song("5", "e", music + "/e.x", sample, sample)}},
        {"audio", MEDIA_ITEM_AUDIO_FOLDER, "b", {song("1", "in", music + "//b/in.y", sample, sample)}},
        {"audio", MEDIA_ITEM_ROOT_AUDIO_FOLDER, "", {song("1", "a", music + "/a.x", sample, sample), "2:11 name=b",
                                                     song("3", "c", music + "/c.x", sample, sample), "4:11 name=d",
                                                     song("5", "e", music + "/e.x", sample, sample)}},
        {"audio", MEDIA_ITEM_AUDIO_FOLDER, "d", {}}, // empty
        {"audio", MEDIA_ITEM_AUDIO_FOLDER, "b", {}}, // below d: no such folder
        {"audio", MEDIA_ITEM_ROOT_AUDIO_ARTIST, "", {"1:2 name=Nina", "2:2 name=Otto"}},
        {"audio", MEDIA_ITEM_AUDIO_ARTIST, "Nina", {song("1", "s", app + "artists//Nina/s.z", "Nina", sample)}},
        {"audio", MEDIA_ITEM_ROOT_AUDIO_ALBUM, "", {"1:3 name=Blue"}},
        {"audio", MEDIA_ITEM_AUDIO_ALBUM, "Blue", {song("1", "t", app + "albums//Blue/t.z", sample, "Blue")}},
    };
    for (const tagRow& row : rows) {
        SCOPED_TRACE(std::string(row.service) + " " + std::to_string(row.type) + " " + row.name);
        CDataMediaItem parent(row.type);
        // An arbitrary id, used only to see it echoed in the answer's parent.
        parent.setID(9);
        parent.setName(String::convertFromMBCS(row.name));
        count(row.service, &parent);
        std::vector<tagBrowse> answers = m_log.take();
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].id, 1u);
        EXPECT_EQ(answers[0].parent, BrowseLog::parent(9, row.type, parent.getName()));
        EXPECT_EQ(answers[0].count, row.items.size());
        // Twenty is more than the longest row's five items, so one page must bring the whole
        // listing, and an extra item would show.
        page(row.service, &parent, 0, 20);
        answers = m_log.take();
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].items, row.items);
    }

    // A type without a listing: count 0, and the pages still come from the last listing.
    CDataMediaItem other(MEDIA_ITEM_AUDIO_PLAYLIST);
    // The log is not taken between the two calls, so entry 0 is the count's answer and entry 1 the
    // page's.
    count("audio", &other);
    page("audio", &other, 0, 20);
    std::vector<tagBrowse> answers = m_log.take();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].count, 0u);
    // The last row is the album "Blue", the latest listing the audio service made, so its one song
    // must come back.
    EXPECT_EQ(answers[1].items, rows[sizeof(rows) / sizeof(rows[0]) - 1].items);
    // A file cannot have children; it is a valid parent object but a type without a listing.
    CDataMediaItem clip(MEDIA_ITEM_VIDEO_FILE);
    count("video", &clip);
    answers = m_log.take();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].count, 0u);

    // Without a parent nothing is answered.
    for (const char* service : {"video", "image", "audio"}) {
        count(service, nullptr);
        page(service, nullptr, 0, 20);
    }
    // One look after all six calls is enough, since each of them has already pumped.
    EXPECT_TRUE(m_log.take().empty());
}

// The video and image services' browse methods: the lines they log under their own names, and
// the answers (count 1, page 2, naming the caller) that only the count and page requests give.
TEST_F(SimMediaTest, TheVideoAndImageServicesLogAndAnswerUnderTheirOwnNames)
{
    folder("video");
    file("video/a.mp4");
    folder("pictures");
    file("pictures/a.jpg");
    ASSERT_NO_FATAL_FAILURE(start());
    Array2<String> files;
    files.addItem(L"/x");
    // Every browse method once, callers 4 to 9.
    auto browseAll = [&files](auto* service, EMediaItemType type) {
        CDataMediaItem root(type);
        // The caller numbers all differ, so the Token in a log line and the caller in an answer
        // each point to exactly one of these calls.
        service->setDeviceType(MEDIA_DEVICE_1, 4);
        service->requestChildItemCount(&root, 5);
        // The start of 3 is past the single file, and the page is still answered, without items.
        service->requestChildItems(&root, 3, 20, 6);
        service->searchChildItem(&root, L"a", true, 7);
        service->requestSearchedChildItemResult(&root, 0, 20, 8);
        service->syncToMediaServer(MEDIA_DEVICE_DISK, files, SYNC_FILES_COPIED, 9);
    };
    struct tagService {
        const char* name;
        std::vector<std::wstring> lines;
    };
    // The lines must match to the character, including the trailing space in the image service's
    // last one. The image service has no line for the search, and neither service has one for
    // setting the device or for the search result.
    const tagService services[] = {
        {"video",
         {L"CImpSvcVideo::requestChildItemCount: Type(60) Token(5)",
          L"CImpSvcVideo::requestChildItems: Type(60) StartIndex(3) Count(20) Token(6)",
          L"CImpSvcVideo::searchChildItem",
          L"CImpSvcVideo::syncDBToMediaServer: eDeviceType(3) eMediaType (1)"}},
        {"image",
         {L"CImpSvcImage::requestChildItemCount: Type(80) Token(5)",
          L"CImpSvcImage::requestChildItems: Type(80) StartIndex(3) Count(20) Token(6)",
          L"CImpSvcImage::syncDBToMediaServer: eDeviceType(3) eMediaType (1) "}},
    };
    for (const tagService& s : services) {
        SCOPED_TRACE(s.name);
        // Echo is off only while the lines are captured, and is switched on again right after.
        CLog::setEcho(false);
        CLog::startCapture();
        if (std::string(s.name) == "video") {
            browseAll(m_pVideo->getImpService(), MEDIA_ITEM_ROOT_VIDEO_ALL);
        } else {
            browseAll(m_pImage->getImpService(), MEDIA_ITEM_ROOT_IMAGE_ALL);
        }
        // Pumped before the capture ends, so a line logged during delivery would count as well.
        pump();
        std::vector<CLog::tagEntry> entries = CLog::stopCapture();
        CLog::setEcho(true);
        std::vector<std::wstring> lines;
        for (const CLog::tagEntry& entry : entries) {
            // Lines with other tags or levels are left out, so the comparison covers the service's
            // own information lines only.
            if (entry.tag == L"HMIApp" && entry.level == CLog::LEVEL_INFO) {
                lines.push_back(entry.text);
            }
        }
        EXPECT_EQ(lines, s.lines);
        std::vector<tagBrowse> answers = m_log.take();
        // Six calls give two answers. Callers 5 and 6 show that they belong to the count and the
        // page request, and the count is 1 because each root holds a single file.
        ASSERT_EQ(answers.size(), 2u);
        EXPECT_EQ(answers[0].id, 1u);
        EXPECT_EQ(answers[0].caller, 5u);
        EXPECT_EQ(answers[0].count, 1u);
        EXPECT_EQ(answers[1].id, 2u);
        EXPECT_EQ(answers[1].caller, 6u);
    }
}

} // namespace
