// The media browser base with a recording subclass: paging with one request in flight, stale
// answers, the child-count cap, search, the parents it browses when their trees are pruned, and
// deletes that stay inside the media root.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "features/media/common/CMediaBrowser.h"
#include "tests/support/LeakCheck.h"

namespace {

using namespace Tavrel;

// Drives the media browser base through a subclass that writes down each hook call instead of
// talking to a service, so a test can compare whole call sequences. A test makes a root item,
// announces a child count that turns into empty slots, asks for pages and then feeds the answers
// in by hand. The browser acts on the parent whose count was last requested, so announcing has to
// come before any page request or answer. Delete tests add a temporary directory with a media root
// inside it and check both the item tree and the files on disk.
struct Call {
    std::string what;
    unsigned int start;
    unsigned int count;
    bool operator==(const Call& o) const { return what == o.what && start == o.start && count == o.count; }
};
// gtest prints a failed comparison through this operator, so a mismatch shows as page(40,20)
// rather than as raw bytes.
std::ostream& operator<<(std::ostream& os, const Call& c)
{
    return os << c.what << "(" << c.start << "," << c.count << ")";
}

// The public request and answer methods of the base end up in these protected hooks. Each hook
// appends one entry to a single list, which keeps requests sent and answers reported in their true
// relative order. The parent passed in is not recorded, so a test that cares about it has to check
// the browser's own state.
class RecordingBrowser : public CMediaBrowser {
public:
    std::vector<Call> calls;
    std::vector<std::string> deleted;
    std::vector<bool> completeAtPage; // isComplete of the current parent at each page answer

protected:
    void _requestChildItemCount(CDataMediaItem*) override { calls.push_back({"count", 0, 0}); }
    void _requestChildItems(CDataMediaItem*, unsigned int s, unsigned int c) override { calls.push_back({"page", s, c}); }
    void _searchChildItem(CDataMediaItem*, const String&, bool) override { calls.push_back({"search", 0, 0}); }
    void _requestSearchedChildItemResult(CDataMediaItem*, unsigned int s, unsigned int c) override
    {
        calls.push_back({"searchpage", s, c});
    }
    void _preDeleteSelectedItemsFromDisk(CDataMediaItem*, EMediaType) override { calls.push_back({"predelete", 0, 0}); }
    // The entry reuses the start field for the number of paths, while the paths themselves go to
    // the separate deleted list. Deleting two files therefore gives deleted(2,0).
    void _deleteSelectedItemsFromDisk(Array2<String>& paths, EMediaType) override
    {
        for (unsigned int i = 0; i < paths.getCount(); ++i) {
            deleted.push_back(paths.getItem(i).toUTF8());
        }
        calls.push_back({"deleted", paths.getCount(), 0});
    }
    // A null argument means the browser answered from slots it already had, without a service
    // answer. The entry's name keeps the two cases apart.
    void _onRspRequestChildItemCount(Object* a) override { calls.push_back({a ? "onCount" : "onCount(NULL)", 0, 0}); }
    void _onRspRequestChildItems(Object* a) override
    {
        calls.push_back({a ? "onPage" : "onPage(NULL)", 0, 0});
        // Sampled inside the hook, so it shows what a listener would see at that moment. It fails
        // to catch a page that is stored only after the hook has run as anything but incomplete,
        // which is what the completion test relies on.
        completeAtPage.push_back(isComplete(getCurrentParent()));
    }
    void _onRspSearchChildItem(Object*) override { calls.push_back({"onSearch", 0, 0}); }
    void _onRspRequestSearchedChildItemResult(Object* a) override
    {
        calls.push_back({a ? "onSearchPage" : "onSearchPage(NULL)", 0, 0});
    }
    // Copy and error signals leave no entry, so an empty call list says nothing about them.
    void _onSigCopyFileStart(Object*) override {}
    void _onSigCopyFileProgressChanged(Object*) override {}
    void _onSigCopyFileComplete(Object*) override {}
    void _onSigCopyFileCanceled(Object*) override {}
    void _onSigCopyFileFailed(Object*) override {}
    void _onSigCopyFileNotifyFileSize(Object*) override {}
    void _onSigCopyorSkipFile(Object*) override {}
    void _onSigBrowserError(Object*) override {}
};

CData_Rsp_requestChildItemCount countAnswer(CDataMediaItem* parent, unsigned int count)
{
    CData_Rsp_requestChildItemCount rsp;
    rsp.setParent(parent);
    rsp.m_uiCount = count;
    return rsp;
}

// A page answer of n songs named "s<index>" from start.
void pageAnswer(CData_Rsp_requestChildItems& rsp, CDataMediaItem* parent, unsigned int start, unsigned int n,
                EMediaItemType type = MEDIA_ITEM_AUDIO_SONG)
{
    rsp.setParent(parent);
    rsp.m_uiStartIndex = start;
    for (unsigned int i = 0; i < n; ++i) {
        CData_MediaItem* item = new CData_MediaItem();
        // Ids run one ahead of the slot index, so the item for slot 44 has id 45 and the name s44.
        // A test can tell from either value whether an item landed in the right slot.
        item->m_uiID = start + i + 1;
        item->m_eType = type;
        item->addProperty(L"name", String::format(L"s%u", start + i));
        // The item is allocated here and handed to the answer's list; neither this helper nor its
        // callers delete it.
        rsp.m_aryItems.addItem(item);
    }
}

class BrowserTest : public ::testing::Test {
protected:
    void SetUp() override { m_root = m_browser.getRootItem(MEDIA_ITEM_ROOT_AUDIO_ALL_SONG, 0); }
    // Requesting the count first makes the parent the current one; without that the answer would
    // be dropped as meant for another parent. The log is cleared last, so tests start with none of
    // these setup calls in it.
    void announce(CDataMediaItem* parent, unsigned int count)
    {
        m_browser.requestChildItemCount(parent);
        CData_Rsp_requestChildItemCount rsp = countAnswer(parent, count);
        m_browser.onRspRequestChildItemCount(&rsp);
        m_browser.calls.clear();
    }
    // Unlike announce(), this leaves the log alone, because the calls caused by an answer are what
    // the tests look at.
    void answerPage(CDataMediaItem* parent, unsigned int start, unsigned int n)
    {
        CData_Rsp_requestChildItems rsp;
        pageAnswer(rsp, parent, start, n);
        m_browser.onRspRequestChildItems(&rsp);
    }

    // Declared before the browser, so it is constructed first and destroyed after it. Whatever the
    // browser frees in its destructor still falls within the scope.
    TavrelTest::MemoryScope m_scope;
    RecordingBrowser m_browser;
    CDataMediaItem* m_root = nullptr;
};

// A root is identified by its kind and id together: the same pair gives the same object, another
// id gives a different one, and a kind that is not a root gives null.
TEST_F(BrowserTest, RootsAreMadeOnceAndOnlyForRootKinds)
{
    EXPECT_EQ(m_browser.getRootItem(MEDIA_ITEM_ROOT_AUDIO_ALL_SONG, 0), m_root);
    EXPECT_NE(m_browser.getRootItem(MEDIA_ITEM_ROOT_AUDIO_ALL_SONG, 1), m_root);
    EXPECT_EQ(m_browser.getRootItem(MEDIA_ITEM_VIDEO_FILE, 0), nullptr);
    EXPECT_NE(m_browser.getRootItem(MEDIA_ITEM_ROOT_DISK_FOLDER, 0), nullptr);
}

struct PagingCase {
    const char* name;
    std::vector<unsigned int> loadedPages; // pages whose first slot is filled
    unsigned int start;
    unsigned int count;
    std::vector<Call> calls;               // right after the request
    std::vector<Call> afterAnswers;        // while each page requested is answered in turn
};

// Pages hold 20 items and start at multiples of 20, and a page counts as loaded when its first
// slot is filled. The test sends one request per case, then plays the service by answering each
// page request as it turns up in the log.
TEST_F(BrowserTest, OnePageInFlightTheRestQueuedNewestFirst)
{
    // With 45 slots, a request for 40 items from 10 touches pages 0, 20 and 40. Page 0 goes out at
    // once, then 40 before 20, since the newest queued page is taken first. In middle_missing
    // slots 0 and 40 are filled, leaving page 20 alone to ask for. A zero count or a start at the
    // end gives neither a request nor a callback.
    const PagingCase cases[] = {
        {"three_missing", {}, 10, 40, {{"page", 0, 20}}, {{"onPage", 0, 0}, {"page", 40, 20}, {"onPage", 0, 0}, {"page", 20, 20}, {"onPage", 0, 0}}},
        {"all_loaded", {0, 1, 2}, 10, 40, {{"onPage(NULL)", 0, 0}}, {}},
        {"middle_missing", {0, 2}, 0, 45, {{"page", 20, 20}}, {{"onPage", 0, 0}}},
        {"count_cut_to_slots", {}, 40, 100, {{"page", 40, 20}}, {{"onPage", 0, 0}}},
        {"count_zero", {}, 0, 0, {}, {}},
        {"start_past_end", {}, 45, 5, {}, {}},
    };
    for (const PagingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Slots left by the previous case would count as loaded pages, so each case starts from an
        // empty root.
        m_root->deleteAllChild();
        announce(m_root, 45);
        for (unsigned int page : c.loadedPages) {
            m_root->createChild(MEDIA_ITEM_AUDIO_SONG, page * 20);
        }
        m_browser.requestChildItems(m_root, c.start, c.count);
        EXPECT_EQ(m_browser.calls, c.calls);
        // Answer each page request in turn, in the order they are sent.
        std::vector<Call> after;
        // An index is used because every answer may append to the log, and growing a vector
        // invalidates its iterators.
        size_t next = 0;
        for (;;) {
            while (next < m_browser.calls.size() && m_browser.calls[next].what != "page") {
                ++next;
            }
            if (next >= m_browser.calls.size()) {
                break;
            }
            unsigned int start = m_browser.calls[next++].start;
            // Marks the end of the log before the answer, so that just the entries this answer
            // caused are copied into the result.
            size_t mark = m_browser.calls.size();
            // The last page is short: from 40, 60 is past 45, so 5 items are sent. From 20, 40
            // still fits and the full 20 are sent.
            answerPage(m_root, start, start + 20 > 45 ? 45 - start : 20);
            after.insert(after.end(), m_browser.calls.begin() + static_cast<long>(mark), m_browser.calls.end());
        }
        EXPECT_EQ(after, c.afterAnswers);
        m_browser.calls.clear();
    }
}

// The root stays current with a page request in flight while a page and a count arrive for another
// item. Neither may touch the root's 45 slots or raise a callback, and asking for pages of an item
// that is not current sends nothing.
TEST_F(BrowserTest, AnswersForAnotherParentChangeNothing)
{
    announce(m_root, 45);
    m_browser.requestChildItems(m_root, 0, 45);
    m_browser.calls.clear();
    CDataMediaGroup other(MEDIA_ITEM_ROOT_AUDIO_ALBUM, 0);
    CData_Rsp_requestChildItems late;
    pageAnswer(late, &other, 0, 20);
    m_browser.onRspRequestChildItems(&late);
    CData_Rsp_requestChildItemCount lateCount = countAnswer(&other, 3);
    m_browser.onRspRequestChildItemCount(&lateCount);
    EXPECT_TRUE(m_browser.calls.empty());
    EXPECT_EQ(m_root->getChildRealSize(), 0u);
    EXPECT_EQ(m_root->getChildSize(), 45u);
    m_browser.requestChildItems(&other, 0, 20);
    EXPECT_TRUE(m_browser.calls.empty());
}

TEST_F(BrowserTest, APageFillsOnlyTheAnnouncedSlots)
{
    announce(m_root, 45);
    CData_Rsp_requestChildItems rsp;
    // Ten items from slot 40 would reach slot 49, but the slots end at 44, so five are stored and
    // the other five must not enlarge the parent.
    pageAnswer(rsp, m_root, 40, 10);
    m_browser.onRspRequestChildItems(&rsp);
    EXPECT_EQ(m_root->getChildRealSize(), 5u);
    ASSERT_NE(m_root->getChildByIndex(44), nullptr);
    EXPECT_EQ(m_root->getChildByIndex(44)->getName(), String(L"s44"));
    EXPECT_EQ(m_root->getChildByIndex(44)->getID(), 45u);
    // A repeated answer updates the same objects.
    CDataMediaItem* before = m_root->getChildByIndex(40);
    CData_Rsp_requestChildItems again;
    pageAnswer(again, m_root, 40, 5);
    m_browser.onRspRequestChildItems(&again);
    EXPECT_EQ(m_root->getChildByIndex(40), before);
}

// Asking for a page and taking its answer read the same slots in a folder of 100 as of 4 000:
// nothing walks every slot per page, so browsing a whole folder stays linear.
TEST_F(BrowserTest, APageCostsTheSameInALargerFolder)
{
    const unsigned int sizes[] = {100, 4000};
    size_t checks[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        m_root->deleteAllChild();
        announce(m_root, sizes[k]);
        // The first page is loaded before recording starts, because announcing makes all the slots
        // and its cost does grow with the folder.
        answerPage(m_root, 0, 20);
        Memory::setRecordChecks(true);
        // The result is dropped on purpose, so the count below covers just the request and the
        // answer for the second page.
        Memory::takeCheckRecords();
        m_browser.requestChildItems(m_root, 20, 20);
        answerPage(m_root, 20, 20);
        checks[k] = Memory::takeCheckRecords().size();
        Memory::setRecordChecks(false);
    }
    EXPECT_EQ(checks[0], checks[1]);
}

TEST_F(BrowserTest, TheLastPageCompletesTheParent)
{
    announce(m_root, 45);
    m_browser.requestChildItems(m_root, 0, 45);
    // Answers come in the order the browser sends its requests, 0, 40, 20. That fills 20, 25 and
    // then 45 slots, so the parent is complete at the third page and not at the one with the
    // highest index.
    for (unsigned int start : {0u, 40u, 20u}) {
        answerPage(m_root, start, start == 40 ? 5 : 20);
    }
    EXPECT_EQ(m_browser.completeAtPage, (std::vector<bool>{false, false, true}));
    // A repeated answer adds nothing: still complete, not over-full.
    answerPage(m_root, 40, 5);
    EXPECT_TRUE(m_browser.completeAtPage.back());
    // Removing one child leaves 44 slots, all filled. The four items from 40 cover slots 40 to 43,
    // so the parent stays complete against its new size.
    m_root->deleteChildByIndex(3);
    answerPage(m_root, 40, 4);
    EXPECT_TRUE(m_browser.completeAtPage.back());
    // Fresh slots drop the loaded children as well, so a single page now fills 20 of 45 and the
    // parent is incomplete again.
    m_root->initChildren(45);
    answerPage(m_root, 0, 20);
    EXPECT_FALSE(m_browser.completeAtPage.back());
}

// The announced count comes from outside and decides how many slots are allocated. Here
// 4,294,967,280 is cut to MAX_CHILD_COUNT.
TEST_F(BrowserTest, AHugeChildCountIsCutBeforeSlotsAreMade)
{
    m_browser.requestChildItemCount(m_root);
    CData_Rsp_requestChildItemCount rsp = countAnswer(m_root, 0xFFFFFFF0u);
    m_browser.onRspRequestChildItemCount(&rsp);
    EXPECT_EQ(m_root->getChildSize(), CMediaBrowser::MAX_CHILD_COUNT);
}

TEST_F(BrowserTest, ACountOnAParentWithSlotsAnswersFromThem)
{
    announce(m_root, 3);
    m_browser.requestChildItemCount(m_root);
    // The log holds a callback with null and no count entry, which shows that nothing was sent to
    // the service.
    EXPECT_EQ(m_browser.calls, (std::vector<Call>{{"onCount(NULL)", 0, 0}}));
    // A fresh count answer replaces loaded children by empty slots.
    m_root->createChild(MEDIA_ITEM_AUDIO_SONG, 0);
    CData_Rsp_requestChildItemCount rsp = countAnswer(m_root, 4);
    m_browser.onRspRequestChildItemCount(&rsp);
    EXPECT_EQ(m_root->getChildSize(), 4u);
    EXPECT_EQ(m_root->getChildRealSize(), 0u);
}

// Starting a search empties the parent at once, so old children are not mixed with results. The
// found count then makes 25 slots, and result pages go out one at a time just like ordinary ones:
// page 20 is sent after page 0 is answered.
TEST_F(BrowserTest, SearchResultsBecomeTheChildrenOfTheSearchParent)
{
    CDataMediaItem* search = m_browser.getRootItem(MEDIA_ITEM_ROOT_AUDIO_ALBUM, 9);
    search->createChild(MEDIA_ITEM_AUDIO_SONG);
    m_browser.searchChildItem(search, L"love", true);
    EXPECT_EQ(search->getChildSize(), 0u);
    EXPECT_EQ(m_browser.getSearchParent(), search);
    CData_Rsp_searchChildItem count;
    count.setParent(search);
    count.m_uiCount = 25;
    m_browser.onRspSearchChildItem(&count);
    m_browser.requestSearchedChildItemResult(search, 0, 25);
    CData_Rsp_requestSearchedChildItemResult page;
    pageAnswer(page, search, 0, 20);
    m_browser.onRspRequestSearchedChildItemResult(&page);
    EXPECT_EQ(m_browser.calls, (std::vector<Call>{{"search", 0, 0}, {"onSearch", 0, 0}, {"searchpage", 0, 20},
                                                  {"onSearchPage", 0, 0}, {"searchpage", 20, 20}}));
    // The second result page is requested but never answered here, so 20 of the 25 slots are
    // filled.
    EXPECT_EQ(search->getChildRealSize(), 20u);
}

// The browser keeps plain pointers to its current and search parents. Anything that frees
// children, such as a search or a new count on a folder above, has to clear these pointers when
// they lead into the freed tree.
TEST_F(BrowserTest, ParentsAreLetGoWhenTheirTreeIsPruned)
{
    // The current parent lies below the folder that is searched.
    CDataMediaItem* folders = m_browser.getRootItem(MEDIA_ITEM_ROOT_AUDIO_FOLDER, 0);
    announce(folders, 2);
    CDataMediaItem* inner = folders->createChild(MEDIA_ITEM_AUDIO_FOLDER, 0);
    inner->setName(L"inner");
    announce(inner, 5);
    m_browser.searchChildItem(folders, L"x", false);
    EXPECT_EQ(m_browser.getCurrentParent(), nullptr);
    CData_Rsp_requestChildItems late;
    // The answer describes its parent by id, kind and name, so matching it means reading those
    // values from the current parent. With the folder freed, that pointer has to be null by now.
    late.m_uiParentID = 0;
    late.m_eParentType = MEDIA_ITEM_AUDIO_FOLDER;
    late.m_strParentName = L"inner";
    m_browser.onRspRequestChildItems(&late); // would read the freed folder

    // The search parent lies below the folder that is counted again.
    announce(folders, 1);
    CDataMediaItem* sub = folders->createChild(MEDIA_ITEM_AUDIO_FOLDER, 0);
    m_browser.searchChildItem(sub, L"y", false);
    // The new count replaces the children of the outer folder and frees sub, which was the search
    // parent.
    announce(folders, 1);
    EXPECT_EQ(m_browser.getSearchParent(), nullptr);
    CData_Rsp_searchChildItem lateSearch;
    m_browser.onRspSearchChildItem(&lateSearch);
}

class BrowserDeleteTest : public BrowserTest {
protected:
    void SetUp() override
    {
        BrowserTest::SetUp();
        // mkdtemp() writes the generated name back into its argument, so this has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/tavrel-browser-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        mkdir((m_dir + "/media").c_str(), 0755);
        mkdir((m_dir + "/other").c_str(), 0755);
        m_browser.setMediaRoot(String::convertFromMBCS((m_dir + "/media").c_str()));
    }
    void TearDown() override
    {
        std::string command = "rm -rf '" + m_dir + "'";
        ASSERT_EQ(system(command.c_str()), 0);
    }
    std::string touch(const std::string& relative)
    {
        std::string path = m_dir + "/" + relative;
        // The temporary stream is closed at the end of this statement, so the file is on disk
        // before the path is returned.
        std::ofstream(path) << "x";
        return path;
    }
    CDataAudioSong* song(unsigned int slot, const std::string& path, bool selected)
    {
        // The cast relies on createChild() making a CDataAudioSong for this item kind; changing
        // the kind here means changing the cast too.
        CDataAudioSong* s = static_cast<CDataAudioSong*>(m_root->createChild(MEDIA_ITEM_AUDIO_SONG, slot));
        s->setFilePath(String::convertFromMBCS(path.c_str()));
        s->setSelected(selected);
        return s;
    }
    static bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }
    std::string m_dir;
};

// Slots are removed along with their files, so the unselected song moves from index 1 to index 0
// and remains the same object. The prepare hook comes before everything else, and the hook with
// the deleted paths comes last.
TEST_F(BrowserDeleteTest, SelectedFilesGoAndTheRestStays)
{
    announce(m_root, 3);
    std::string a = touch("media/a.mp3");
    std::string b = touch("media/b.mp3");
    std::string c = touch("media/c.mp3");
    song(0, a, true);
    CDataAudioSong* kept = song(1, b, false);
    song(2, c, true);
    m_browser.deleteSelectedItemsFromDisk(m_root, MEDIA_TYPE_AUDIO);
    EXPECT_FALSE(exists(a));
    EXPECT_TRUE(exists(b));
    EXPECT_FALSE(exists(c));
    EXPECT_EQ(m_root->getChildSize(), 1u);
    EXPECT_EQ(m_root->getChildByIndex(0), kept);
    EXPECT_EQ(m_browser.deleted, (std::vector<std::string>{a, c}));
    EXPECT_EQ(m_browser.calls.front().what, "predelete");
    EXPECT_EQ(m_browser.calls.back().what, "deleted");
}

// Each path is selected like a normal song, so the location check alone has to stop it. The second
// and third begin with the media root's path as text, which is why comparing prefixes is not
// enough: the path has to be resolved first. A refused item also stays in the list.
TEST_F(BrowserDeleteTest, PathsOutsideTheMediaRootAreNeverDeleted)
{
    std::string outside = touch("other/precious.mp3");
    symlink(outside.c_str(), (m_dir + "/media/link.mp3").c_str());
    const std::string attempts[] = {
        outside,                                 // absolute, elsewhere
        m_dir + "/media/../other/precious.mp3",  // climbs out
        m_dir + "/media/link.mp3",               // a link that leads out
        m_dir + "/media",                        // the root itself
    };
    announce(m_root, 4);
    for (unsigned int i = 0; i < 4; ++i) {
        song(i, attempts[i], true);
    }
    m_browser.deleteSelectedItemsFromDisk(m_root, MEDIA_TYPE_AUDIO);
    EXPECT_TRUE(exists(outside));
    EXPECT_TRUE(exists(m_dir + "/media"));
    EXPECT_EQ(m_root->getChildSize(), 4u);
    EXPECT_TRUE(m_browser.deleted.empty());

    // Without a media root nothing is deleted at all.
    m_browser.setMediaRoot(String());
    m_root->deleteAllChild();
    announce(m_root, 1);
    std::string inside = touch("media/in.mp3");
    song(0, inside, true);
    m_browser.deleteSelectedItemsFromDisk(m_root, MEDIA_TYPE_AUDIO);
    EXPECT_TRUE(exists(inside));
}

// The folder is the current parent and sits inside the list being deleted from. Its two slots are
// still empty and it was given no path, yet it is removed from its parent, and the browser must
// drop its pointer to it.
TEST_F(BrowserDeleteTest, DeletingTheFolderBeingBrowsedLetsItGo)
{
    CDataMediaItem* folders = m_browser.getRootItem(MEDIA_ITEM_ROOT_AUDIO_FOLDER, 0);
    announce(folders, 1);
    CDataMediaItem* folder = folders->createChild(MEDIA_ITEM_AUDIO_FOLDER, 0);
    folder->setSelected(true);
    announce(folder, 2);
    m_browser.deleteSelectedItemsFromDisk(folders, MEDIA_TYPE_AUDIO);
    EXPECT_EQ(folders->getChildSize(), 0u);
    EXPECT_EQ(m_browser.getCurrentParent(), nullptr);
}

} // namespace
