// The phone's lists: the paging scheme over the call history (geometry, one page in flight,
// three waiting, sync counts larger than the rows answered), the phone book's search, index keys
// and look-up by number, the favourites by contact id, and the messages with sending and drafts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/features/bluetoothphone/BTFixture.h"

namespace {

using namespace Tavrel;

// Makes the answer row for a list position. Its number is 1000 + row, so row 44 reads "1044" and a
// test can tell which answered row landed in which slot. CallHistoryByNumberSkipsEmptySlots relies
// on the ACTIVE status: it expects the stored row to show NONE instead.
CData_CallInfo* call(unsigned int row)
{
    CData_CallInfo* info = new CData_CallInfo();
    info->m_strPhoneNumber = String::toString(1000 + row);
    info->m_eCallStatus = BTPHONE_CALL_STATUS_ACTIVE;
    return info;
}

// Returns a new record that nobody holds yet. Put it into a page's rows, or delete it once it has
// been copied, as ContactModel and FavouritesByContactID do.
CData_ContactInfo* contact(unsigned int id, const wchar_t* name, std::initializer_list<const wchar_t*> numbers)
{
    CData_ContactInfo* info = new CData_ContactInfo();
    info->m_uiContactID = id;
    info->m_strName = name;
    for (const wchar_t* number : numbers) {
        info->m_aryPhoneNumbers.addItem(new CData_PhoneNumber(L"mobile", number));
    }
    return info;
}

class ListsTest : public TavrelTest::BTFixture {
protected:
    CCallHistoryManager& history() { return m_pPhoneLogic->m_callHistoryManager; }
    CPhoneBookManager& book() { return m_pPhoneLogic->m_phoneBookManager; }
    CFavoriteManager& favorites() { return m_pPhoneLogic->m_favoriteManager; }
    CSMSManager& messages() { return m_pPhoneLogic->m_smsManager; }

    // Signal 1012 both sizes the list and puts it in the state in which requests are answered, so
    // the history tests start here before they ask for rows.
    void syncHistory(unsigned int count) { phoneSignal(1012, new CData_SIG_callHistorySyncComplete(count)); }
    // A call-history page of count rows from start (rows past the list's size included).
    void historyPage(unsigned int start, unsigned int count)
    {
        // The rows are numbered from start, so a row's phone number shows the position the answer
        // claimed for it. A count of 0 gives an answer without rows. The answer counts only while
        // a page is in flight, so a test must make a request first.
        CData_Rsp_requestCallHistory* page = new CData_Rsp_requestCallHistory();
        page->m_uiStart = start;
        for (unsigned int i = 0; i < count; ++i) {
            page->m_aryRows.addItem(call(start + i));
        }
        m_pPhoneProxy->dispatchMethodResponse(22, 0, page);
        pump();
    }
    // Writes the paging state as text: the page in flight, -1 when there is none, then the waiting
    // pages in their stored order. "0 [2,1]" means that page 0 is out and page 1 is asked for
    // next, since pages are taken from the end.
    std::string pending()
    {
        const CPageRequestHelper& helper = history().getPageHelper();
        std::string out = std::to_string(helper.m_iRequestingPage) + " [";
        for (unsigned int i = 0; i < helper.m_aryPendingPage.getCount(); ++i) {
            out += (i > 0 ? "," : "") + std::to_string(helper.m_aryPendingPage.getItem(i));
        }
        return out + "]";
    }
    // The calls and events so far, then forgotten.
    std::vector<std::string> calls() { return m_phone.log.take(); }
    std::vector<unsigned int> events() { return m_events.takeIds(); }
};

// Checks how a range of rows becomes pages of 20. Rows 15 to 24 of 45 touch pages 0 and 1, so page
// 0 goes out and page 1 waits.
TEST_F(ListsTest, PageGeometry)
{
    struct tagCase {
        const char* name;
        unsigned int size;
        std::vector<unsigned int> loadedPages; // answered before the request
        unsigned int start, count;
        std::vector<unsigned int> events;
        std::vector<std::string> calls;
        std::string pending; // page in flight, then the waiting pages (the end served next)
    };
    // Event 21 appears where a list with rows has none loaded, 23 where loaded rows are served,
    // and 22 where nothing is missing from the whole list. A request always names a full page: row
    // 44 of 45 asks for "40 20", although five rows are left. In the last case rows 10 to 49 touch
    // pages 0, 1 and 2, and page 1 is already there, so 0 goes out and 2 waits.
    const tagCase cases[] = {
        {"two pages, nothing loaded: the first is asked for", 45, {}, 15, 10, {21}, {"requestCallHistory 0 20"}, "0 [1]"},
        {"a loaded page is served at once", 45, {0}, 0, 20, {23}, {}, "-1 []"},
        {"the count is cut to the list: only the last page", 45, {0}, 44, 10, {}, {"requestCallHistory 40 20"},
         "2 []"},
        {"at the end of the list: nothing", 45, {0}, 45, 1, {}, {}, "-1 []"},
        {"a count of 0: nothing", 45, {0}, 3, 0, {}, {}, "-1 []"},
        {"every row loaded: complete, nothing asked", 20, {0}, 0, 5, {22}, {}, "-1 []"},
        {"an empty list: complete", 0, {}, 0, 5, {22}, {}, "-1 []"},
        {"only the missing page of a range", 60, {1}, 10, 40, {}, {"requestCallHistory 0 20"}, "0 [2]"},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh phone, because loaded rows and waiting pages would carry over to
        // the next. gtest has already run SetUp once, so TearDown comes first, and the last SetUp
        // leaves a live fixture for gtest's own TearDown.
        TearDown();
        SetUp();
        syncHistory(c.size);
        for (unsigned int page : c.loadedPages) {
            // One row is enough to have its whole page asked for. The request cannot be left out:
            // an answer with nothing in flight is dropped and the page would stay empty.
            history().requestCallHistory(page * 20, 1);
            historyPage(page * 20, 20);
        }
        // Forgets what the loading caused, so that the expectations below cover the request under
        // test alone.
        calls();
        events();
        history().requestCallHistory(c.start, c.count);
        pump();
        EXPECT_EQ(events(), c.events);
        EXPECT_EQ(calls(), c.calls);
        EXPECT_EQ(pending(), c.pending);
    }
}

// Follows a list of 45 rows through its pages: 20 rows, then 25, then all 45, at which point the
// event changes from 23 to 22.
TEST_F(ListsTest, EachAnswerFillsItsRowsAndAsksForTheNextPage)
{
    syncHistory(45);
    history().requestCallHistory(15, 10);
    pump();
    calls();
    events();
    historyPage(0, 20);
    EXPECT_EQ(history().getCallHistoryRealSize(), 20u);
    EXPECT_EQ(events(), std::vector<unsigned int>{23});
    EXPECT_EQ(calls(), std::vector<std::string>{"requestCallHistory 20 20"});
    // Rows 40 to 59 are answered while page 1 is in flight. Rows 40 to 44 fit the list, which
    // makes 25 loaded rows, and the answer still ends the request for page 1 although rows 20 to
    // 39 never came.
    historyPage(40, 20); // rows go where the answer's start says, not where the page in flight is
    EXPECT_EQ(events(), std::vector<unsigned int>{23});
    EXPECT_EQ(pending(), "-1 []");
    EXPECT_EQ(history().getCallHistoryRealSize(), 25u);
    historyPage(20, 20); // nothing in flight: dropped
    EXPECT_EQ(history().getCallHistoryRealSize(), 25u);
    // Page 1 is still missing and no longer in flight, so the same page can be asked for again.
    // The single call below also shows that the two answers before it asked for nothing.
    history().requestCallHistory(20, 5);
    pump();
    EXPECT_EQ(calls(), std::vector<std::string>{"requestCallHistory 20 20"});
    historyPage(20, 20);
    EXPECT_EQ(events(), std::vector<unsigned int>{22});
    ASSERT_NE(history().getCallHistoryByIndex(44), nullptr);
    EXPECT_EQ(history().getCallHistoryByIndex(44)->getCallInfo().m_strPhoneNumber, L"1044");
}

// The size is what the phone announces and the real size is the number of rows loaded, so the two
// may differ for good. A reader of the list must expect NULL for a position below the size.
TEST_F(ListsTest, SyncCountsLargerThanTheRowsAnswered)
{
    // The phone announces more rows than it answers, and more than a list may hold.
    syncHistory(1000);
    EXPECT_EQ(history().getCallHistorySize(), 1000u);
    // Rows 90 to 119 touch pages 4 and 5, so the two answers must come in that order, each ending
    // the request in flight.
    history().requestCallHistory(90, 30);
    pump();
    historyPage(80, 20);  // page 4, asked for first
    historyPage(100, 0); // page 5: the phone has no such rows
    EXPECT_EQ(history().getCallHistoryRealSize(), 20u);
    EXPECT_EQ(history().getCallHistoryByIndex(100), nullptr);
    syncHistory(0xFFFFFFFFu);
    // The announced count is cut to the limit instead of being refused, so the list stays usable.
    EXPECT_EQ(history().getCallHistorySize(), BTPHONE_MAX_LIST_ROWS);
    // Rows beyond the size are skipped.
    syncHistory(5);
    history().requestCallHistory(0, 5);
    pump();
    // Twenty rows are answered for a list of five: rows 0 to 4 are kept. The real size of 5 also
    // shows that the 20 rows loaded under the old size are gone.
    historyPage(0, 20);
    EXPECT_EQ(history().getCallHistoryRealSize(), 5u);
    EXPECT_EQ(history().getCallHistoryByIndex(5), nullptr);
}

// The waiting list drops its oldest page when a fourth one comes. With page 0 in flight, asking
// for 1 to 5 leaves 3, 4 and 5; pages 1 and 2 are forgotten and would have to be requested again.
TEST_F(ListsTest, AtMostOnePageInFlightAndThreeWaiting)
{
    syncHistory(200);
    history().requestCallHistory(0, 1);
    pump();
    for (unsigned int page = 1; page <= 5; ++page) {
        history().requestCallHistory(page * 20, 1);
    }
    pump();
    EXPECT_EQ(calls(), std::vector<std::string>{"requestCallHistory 0 20"});
    EXPECT_EQ(pending(), "0 [3,4,5]");
    // The newest request is served first, so the answers must come in the order 0, 5, 4, 3. Every
    // answer but the last sends the next request, and the last one leaves nothing in flight.
    historyPage(0, 20);
    historyPage(100, 20);
    historyPage(80, 20);
    historyPage(60, 20);
    EXPECT_EQ(calls(),
              (std::vector<std::string>{"requestCallHistory 100 20", "requestCallHistory 80 20", "requestCallHistory 60 20"}));
    EXPECT_EQ(pending(), "-1 []");
}

// Outside the synchronised state, requests for rows and for the count are ignored: no call to the
// phone and no event, not even an error.
TEST_F(ListsTest, SyncStatesGateTheRequests)
{
    struct tagCase {
        const char* name;
        unsigned int signal;
        Object* (*record)();
        std::vector<unsigned int> events;
        // A state of 0 means that the case does not check the state: the comparison below then
        // sets the value against itself.
        int state;
    };
    const tagCase cases[] = {
        {"start", 1010, []() -> Object* { return NULL; }, {10}, 2},
        {"failed", 1013, []() -> Object* { return NULL; }, {13}, 3},
        {"progress", 1011,
         []() -> Object* {
             CData_Sig_syncProgress* p = new CData_Sig_syncProgress();
             p->m_progress = CData_SyncProgress(3, 9);
             return p;
         },
         {11}, 0},
    };
    // The cases share one fixture and build on each other, so their order matters: the progress
    // record arrives after the failed signal.
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        phoneSignal(c.signal, c.record());
        EXPECT_EQ(events(), c.events);
        EXPECT_EQ(history().getSyncState(), c.state == 0 ? history().getSyncState() : c.state);
        history().requestCallHistory(0, 20);
        history().requestCallHistoryCount();
        pump();
        EXPECT_TRUE(calls().empty());
        EXPECT_TRUE(events().empty());
    }
    EXPECT_EQ(history().getSyncProgress().m_uiValue2, 9u);
    // The completed synchronisation opens the gate and raises 12, then 20 for the count. After
    // that a count request raises 20 again, and the event is there without a pump.
    syncHistory(100);
    EXPECT_EQ(events(), (std::vector<unsigned int>{12, 20}));
    history().requestCallHistoryCount();
    EXPECT_EQ(events(), std::vector<unsigned int>{20});
}

// A completed synchronisation with the same size leaves the page in flight and the waiting pages
// alone. A count update drops them even when the count is unchanged, here 100 both times.
TEST_F(ListsTest, CompleteKeepsThePagesCountUpdateAndResyncClearThem)
{
    syncHistory(100);
    // Rows 0 to 59 are pages 0, 1 and 2. Page 0 goes out, and the others are stored as 2, 1 so
    // that page 1 is taken first from the end.
    history().requestCallHistory(0, 60);
    pump();
    syncHistory(100);
    EXPECT_EQ(pending(), "0 [2,1]");
    phoneSignal(1014, new CData_Sig_syncCountUpdate(100));
    EXPECT_EQ(events().back(), 20u);
    EXPECT_EQ(pending(), "-1 []");
    EXPECT_EQ(history().getCallHistorySize(), 100u);

    // Puts a page in flight again, so that the resync has a request to abandon. Its late answer
    // must not fill the emptied list.
    history().requestCallHistory(0, 1);
    pump();
    calls();
    history().resyncCallHistory();
    pump();
    EXPECT_EQ(calls(), std::vector<std::string>{"resyncCallHistory"});
    EXPECT_EQ(history().getCallHistorySize(), 0u);
    historyPage(0, 20); // the old request's answer
    EXPECT_EQ(history().getCallHistoryRealSize(), 0u);

    phoneSignal(1010, NULL);
    history().resyncCallHistory(); // while synchronising: nothing
    pump();
    EXPECT_TRUE(calls().empty());
}

// Loads page 2 alone, so the look-up has to step over 40 empty slots before it reaches row 41.
// "1001" would belong to row 1, which was never loaded, so there is no match.
TEST_F(ListsTest, CallHistoryByNumberSkipsEmptySlots)
{
    syncHistory(60);
    history().requestCallHistory(40, 1);
    pump();
    historyPage(40, 20);
    EXPECT_EQ(history().getCallHistoryByPhoneNumber(L"1041"), history().getCallHistoryByIndex(41));
    EXPECT_EQ(history().getCallHistoryByPhoneNumber(L"1001"), nullptr);
    // The call status of a row is its own.
    ASSERT_NE(history().getCallHistoryByIndex(41), nullptr);
    // The answered row came in as ACTIVE, yet the stored one shows NONE: the status is not taken
    // over from the answer.
    EXPECT_EQ(history().getCallHistoryByIndex(41)->getCallInfo().m_eCallStatus, BTPHONE_CALL_STATUS_NONE);
}

class PhoneBookTest : public ListsTest {
protected:
    void syncBook(unsigned int count) { phoneSignal(1022, new CData_SIG_phoneBookSyncComplete(count)); }
    // Answers the contacts page in flight with the given contacts from start.
    void contactsPage(unsigned int id, unsigned int start, std::vector<CData_ContactInfo*> rows)
    {
        // The id picks the concrete record: 32 for contacts, 34 for search results, anything else
        // for favourites, which the tests reach with 42. A new id needs its own branch here, or it
        // gets the favourites record.
        CData_Rsp_page<CData_ContactInfo>* page = NULL;
        if (id == 32) {
            page = new CData_Rsp_requestContact();
        } else if (id == 34) {
            page = new CData_Rsp_requestSearchedContactResult();
        } else {
            page = new CData_Rsp_requestFavorite();
        }
        page->m_uiStart = start;
        for (CData_ContactInfo* row : rows) {
            page->m_aryRows.addItem(row);
        }
        m_pPhoneProxy->dispatchMethodResponse(id, 0, page);
        pump();
    }
    // Keeps the keys in the order given and allows the same key twice, which the first case of
    // IndexKeys needs.
    CData_Rsp_requestPhoneContactIndexKeyTable* table(std::initializer_list<std::pair<const wchar_t*, unsigned int>> keys)
    {
        CData_Rsp_requestPhoneContactIndexKeyTable* record = new CData_Rsp_requestPhoneContactIndexKeyTable();
        for (const auto& key : keys) {
            record->m_aryKeys.addItem(new CData_IndexKey(key.first, key.second));
        }
        return record;
    }
};

TEST_F(PhoneBookTest, IndexKeys)
{
    struct tagCase {
        const char* name;
        bool synced;
        const wchar_t* key;
        unsigned int row;
        std::vector<unsigned int> events;
    };
    const tagCase cases[] = {
        {"the first entry of a key wins", true, L"B", 7, {45}},
        {"a key of no entry", true, L"Z", CPhoneBookManager::NO_ROW, {45}},
        {"an empty key", true, L"", CPhoneBookManager::NO_ROW, {45}},
        {"not synchronised: the table stays empty", false, L"A", CPhoneBookManager::NO_ROW, {}},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The table may be asked for before any synchronisation. It is the state at the time of
        // the answer that decides whether the table is kept.
        book().requestPhoneContactIndexKeyTable();
        pump();
        EXPECT_EQ(calls(), std::vector<std::string>{"requestPhoneContactIndexKeyTable"});
        if (c.synced) {
            syncBook(30);
        } else {
            phoneSignal(1023, NULL);
        }
        events();
        // B stands at rows 7 and 12, and the look-up gives 7. Event 45 reports a table that was
        // taken over, so it is missing in the unsynchronised case.
        phoneSignal(35, table({{L"A", 0}, {L"B", 7}, {L"B", 12}}));
        EXPECT_EQ(book().getFirstPhoneContactIndexByIndexKey(c.key), c.row);
        EXPECT_EQ(events(), c.events);
    }
    // A later table in another state empties the first.
    phoneSignal(1020, NULL);
    phoneSignal(35, table({{L"A", 0}}));
    EXPECT_EQ(book().getIndexKeyTableSize(), 0u);
}

// The exact look-up returns the first contact that has the number; the other one collects every
// loaded contact with a number that contains it. "5551000" is Ann's own number and also part of
// Bob's "0045551000", so it finds Ann exactly and both by substring.
TEST_F(PhoneBookTest, LookUpByNumber)
{
    syncBook(40);
    book().requestPhoneContact(0, 1);
    pump();
    contactsPage(32, 0,
                 {contact(1, L"Ann", {L"5551000", L"5552000"}), contact(2, L"Bob", {L"0045551000"}),
                  contact(3, L"Cy", {L"777"}), contact(4, L"Dee", {L"5552000"})});
    // Rows 20 on are not loaded: nothing there can match.
    struct tagCase {
        const char* number;
        std::string exact;     // name of getPhoneContactByPhoneNumber(number)
        std::string containing; // names of the substring look-up
    };
    const tagCase cases[] = {
        {"5552000", "Ann", "Ann Dee"},
        {"5551000", "Ann", "Ann Bob"},
        {"555", "", "Ann Bob Dee"},
        {"777", "Cy", "Cy"},
        {"999", "", ""},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.number);
        String number = String::convertFromMBCS(c.number);
        CDataContact* found = book().getPhoneContactByPhoneNumber(number);
        EXPECT_EQ(found != NULL ? found->getName().toUTF8() : "", c.exact);
        Array2<CDataContact*> result;
        // If the look-up did not empty the array first, this NULL would stay at index 0 and the
        // loop below would read a name through it.
        result.addItem(NULL); // emptied first
        book().getPhoneContactByPhoneNumber(number, result);
        std::string names;
        for (unsigned int i = 0; i < result.getCount(); ++i) {
            names += (i > 0 ? " " : "") + result.getItem(i)->getName().toUTF8();
        }
        EXPECT_EQ(names, c.containing);
    }
    // Cy is in the phone book, but the search results are a separate list, still empty here.
    EXPECT_EQ(book().getSearchedPhoneContactByPhoneNumber(L"777"), nullptr);
}

TEST_F(PhoneBookTest, SearchAndItsPages)
{
    book().searchPhoneContact(L"Ann"); // not synchronised: nothing
    pump();
    EXPECT_TRUE(calls().empty());
    syncBook(40);
    events();
    book().searchPhoneContact(L"Ann");
    pump();
    EXPECT_EQ(calls(), std::vector<std::string>{"searchContact Ann"});
    EXPECT_EQ(events(), std::vector<unsigned int>{51});
    // The answer to a search brings only the number of matches. The rows have to be requested page
    // by page, as for the other lists.
    phoneSignal(33, new CData_Rsp_searchContact(25));
    EXPECT_EQ(book().getSearchedPhoneContactSize(), 25u);
    EXPECT_EQ(events(), std::vector<unsigned int>{50});
    contactsPage(34, 0, {contact(9, L"Ann", {L"1"})}); // nothing in flight: dropped
    EXPECT_EQ(book().getSearchedPhoneContactRealSize(), 0u);
    book().requestSearchedPhoneContactResult(0, 25);
    pump();
    EXPECT_EQ(calls(), std::vector<std::string>{"requestSearchedContactResult 0 20"});
    // One row comes where 20 were asked for, and the next page is still requested. With 1 of 25
    // rows loaded the event is 52. Mind the ids: here 52 is served and 53 complete, while in the
    // call history 22 is complete and 23 served.
    contactsPage(34, 0, {contact(9, L"Ann", {L"1"})});
    EXPECT_EQ(events(), (std::vector<unsigned int>{51, 52}));
    EXPECT_EQ(calls(), std::vector<std::string>{"requestSearchedContactResult 20 20"});

    // A search answer of no match: the next request completes at once.
    phoneSignal(33, new CData_Rsp_searchContact(0));
    events();
    book().requestSearchedPhoneContactResult(0, 20);
    EXPECT_EQ(events(), std::vector<unsigned int>{53});

    // A count update empties the searched list; a resync empties both and the state.
    phoneSignal(33, new CData_Rsp_searchContact(5));
    phoneSignal(1024, new CData_Sig_syncCountUpdate(40));
    EXPECT_EQ(book().getSearchedPhoneContactSize(), 0u);
    book().resyncPhoneContact();
    pump();
    EXPECT_EQ(book().getSyncState(), 0);
    EXPECT_EQ(book().getPhoneContactSize(), 0u);
}

TEST_F(PhoneBookTest, ContactModel)
{
    CDataContact person;
    // Compares addresses: an absent field gives a reference to the shared STRING_NULL itself, not
    // to an equal empty string.
    EXPECT_EQ(&person.getField(L"absent"), &STRING_NULL);
    person.setField(L"zhiwei", L"developer");
    person.setField(L"address", L"1 Road");
    person.setField(L"zhiwei", L"manager");
    String name, value;
    // Setting zhiwei again replaces its value. The field is found at index 1 although it was first
    // set before address, so an index does not tell the order in which fields were first set.
    person.getFieldByIndex(1, name, value);
    EXPECT_EQ(name.toUTF8() + "=" + value.toUTF8(), "zhiwei=manager");
    // An index past the end empties the output strings: name still held "zhiwei" from the call
    // before.
    person.getFieldByIndex(5, name, value);
    EXPECT_TRUE(name.isEmpty());
    CData_PhoneNumber* first = person.createPhone();
    first->m_strNumber = L"12";
    CData_PhoneNumber* second = person.createPhone();
    second->m_strNumber = L"12";
    // When two records have the same number, the one added last is found. An empty number matches
    // nothing, and an index out of range deletes nothing.
    EXPECT_EQ(person.getPhoneByNumber(L"12"), second);
    EXPECT_EQ(person.getPhoneByNumber(L""), nullptr);
    person.deletePhoneByIndex(7);
    person.deletePhoneByIndex(0);
    EXPECT_EQ(person.getPhoneSize(), 1u);

    // The contact's deep copy replaces what the target held.
    CData_ContactInfo* source = contact(3, L"Cy", {L"777"});
    CDataContact copy;
    copy.setField(L"old", L"x");
    copy.createPhone();
    copy.syncPhoneContact(source);
    // Deleting the source before the comparison shows that the copy shares nothing with it. The
    // expected text has an empty field part and one number, so the old field and the blank phone
    // are both gone.
    delete source;
    EXPECT_EQ(TavrelTest::describe(copy.getContactInfoPtr()), "3/Cy//777;");
}

TEST_F(PhoneBookTest, FavouritesByContactID)
{
    phoneSignal(1032, new CData_SIG_favoriteSyncComplete(30));
    favorites().requestFavorite(0, 1);
    pump();
    contactsPage(42, 0, {contact(5, L"Ann", {}), contact(9, L"Bob", {}), contact(12, L"Cy", {})});
    // Row 1 and 2 of the answer: 5 is a loaded favourite only while row 0 holds it.
    calls();
    struct tagCase {
        const char* name;
        std::function<void()> act;
        std::vector<std::string> calls;
    };
    CData_ContactInfo* newInfo = contact(40, L"Dee", {L"44"});
    CDataContact fresh;
    fresh.syncPhoneContact(newInfo);
    delete newInfo;
    CDataContact known;
    // Known has an id and no name, so the add below can recognise it as a favourite by its id
    // alone.
    known.setContactID(9);
    Array2<unsigned int> some;
    some.addItem(5);
    some.addItem(7);
    some.addItem(12);
    Array2<unsigned int> none;
    none.addItem(77);
    const tagCase cases[] = {
        {"add a known favourite: nothing", [&]() { favorites().addToFavorite(&known); }, {}},
        {"add a new one: a copy goes", [&]() { favorites().addToFavorite(&fresh); }, {"addToFavorite 40/Dee//44;"}},
        {"remove a loaded favourite", [&]() { favorites().removeFavoriteByID(12); }, {"removeFavoriteByID 12"}},
        {"remove one never loaded: nothing", [&]() { favorites().removeFavoriteByID(77); }, {}},
        {"remove several: only the loaded ones", [&]() { favorites().removeFavoriteByArray(some); },
         {"removeFavoriteByArray [5,12]"}},
        {"remove several, none loaded: an empty array", [&]() { favorites().removeFavoriteByArray(none); },
         {"removeFavoriteByArray []"}},
        {"remove all with slots", [&]() { favorites().removeAllFavorite(); }, {"removeAllFavorite"}},
    };
    // The removals do not change the local rows, so the cases do not disturb each other: contact
    // 12 is removed in the third case and still counts as loaded in the fifth, which sends [5,12]
    // and leaves out 7.
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        pump();
        EXPECT_EQ(calls(), c.calls);
    }
    ASSERT_NE(favorites().getFavoriteByContactID(9), nullptr);
    EXPECT_EQ(favorites().getFavoriteByContactID(9)->getName(), L"Bob");
    // The row stays until the phone sizes the list again.
    EXPECT_NE(favorites().getFavoriteByContactID(12), nullptr);
    phoneSignal(1034, new CData_Sig_syncCountUpdate(0));
    EXPECT_EQ(favorites().getFavoriteByContactID(12), nullptr);
    // With a list of size 0 the call is not sent, unlike the last case above, where the list had
    // 30 slots.
    favorites().removeAllFavorite();
    pump();
    EXPECT_TRUE(calls().empty());
}

// Sending and drafting work on a copy. The item has type 3, the record that goes out carries other
// values and a stamp, and the item still has type 3 afterwards.
TEST_F(ListsTest, MessagesSendingAndDrafts)
{
    struct tagCase {
        const char* name;
        bool draft;
        const wchar_t* number;
        const wchar_t* content;
        unsigned int type;
        std::vector<std::string> calls;
    };
    const tagCase cases[] = {
        {"send", false, L"5550100", L"hi", 3, {"sendSMS 2/2/1/5550100/hi/stamped"}},
        {"draft", true, L"5550100", L"later", 3, {"saveDraftSMS 1/0/1/5550100/later/stamped"}},
        {"send without a number", false, L"", L"hi", 3, {}},
        {"send without a content", false, L"5550100", L"", 3, {}},
        {"draft without a content", true, L"5550100", L"", 3, {}},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        CDataSMSItem item;
        item.getSMSInfo().m_uiSMSType = c.type;
        item.getSMSInfo().m_strPhoneNumber = c.number;
        item.getSMSInfo().m_strContent = c.content;
        if (c.draft) {
            messages().saveDraftSMS(&item);
        } else {
            messages().sendSMS(&item);
        }
        pump();
        EXPECT_EQ(calls(), c.calls);
        EXPECT_EQ(item.getSMSType(), c.type);
        EXPECT_TRUE(events().empty());
    }
    messages().sendSMS(NULL);
    pump();
    EXPECT_TRUE(calls().empty());
}

TEST_F(ListsTest, MessageListAndSendStatus)
{
    phoneSignal(1042, new CData_SIG_SMSSyncComplete(30));
    EXPECT_EQ(events(), (std::vector<unsigned int>{82, 90}));
    // Rows 25 to 27 lie in page 1, so the request names rows 20 to 39, although the list ends at
    // 29.
    messages().requestSMSs(25, 3);
    pump();
    EXPECT_EQ(calls(), std::vector<std::string>{"requestSMS 20 20"});
    EXPECT_EQ(events(), std::vector<unsigned int>{91});
    CData_Rsp_requestSMS* page = new CData_Rsp_requestSMS();
    page->m_uiStart = 20;
    for (unsigned int i = 0; i < 10; ++i) {
        CData_SMSInfo* sms = new CData_SMSInfo();
        sms->m_strContent = String::toString(20 + i);
        page->m_aryRows.addItem(sms);
    }
    m_pPhoneProxy->dispatchMethodResponse(52, 0, page);
    pump();
    EXPECT_EQ(events(), std::vector<unsigned int>{93});
    ASSERT_NE(messages().getSMSByIndex(29), nullptr);
    EXPECT_EQ(messages().getSMSByIndex(29)->getContent(), L"29");

    // The answer to a draft changes nothing; a send status names the message's number.
    m_pPhoneProxy->dispatchMethodResponse(54, 0, new CData_SIG_SMSSyncComplete(1));
    pump();
    EXPECT_EQ(messages().getSMSSize(), 30u);
    std::string named;
    // The probe reads the payload as the event is delivered, because takeIds gives back the ids
    // alone. Event 101 carries a String, hence the cast.
    m_events.probe = [&named](unsigned int id, Object* payload) {
        if (id == 101 && payload != NULL) {
            named = static_cast<String*>(payload)->toUTF8();
        }
        return std::string();
    };
    CData_Sig_SMSSendStatus* sent = new CData_Sig_SMSSendStatus();
    sent->m_info.m_strPhoneNumber = L"5550100";
    phoneSignal(1045, sent);
    // A send status without a record raises nothing, so a single 101 is expected for the two
    // signals. That list also covers the draft's answer, which raised no event.
    phoneSignal(1045, NULL);
    EXPECT_EQ(events(), std::vector<unsigned int>{101});
    EXPECT_EQ(named, "5550100");
}

} // namespace
