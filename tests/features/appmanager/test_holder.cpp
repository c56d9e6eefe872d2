// The launcher's holder tree: following the application list, the drag operations with their
// refusals, folders dissolving, and the XML form, with the page sizes of a live app-manager logic.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/control/appmanager/CLogicBaseAPPManager.h"
#include "platform/framework/config/CSXMLElement.h"
#include "tests/containers/ContainerTestSupport.h"
#include "tests/features/appmanager/HolderNotation.h"
#include "tests/support/LeakCheck.h"

namespace {

using namespace Tavrel;
using TavrelTest::at;
using TavrelTest::badParent;
using TavrelTest::build;
using TavrelTest::describe;

// The holder operations take their page sizes from a live logic, so each test has one. The trees
// under test are mostly the logic's own home and shortcut roots.
class HolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Made before the logic and deleted after it, so that the logic's whole life lies inside
        // the scope.
        m_pScope = new TavrelTest::MemoryScope();
        m_pLogic = new CLogicBaseAPPManager();
    }
    void TearDown() override
    {
        delete m_pLogic;
        delete m_pScope;
    }
    void sizes(unsigned int home, unsigned int shortcut, unsigned int folder)
    {
        m_pLogic->m_uiHomePageHolderCount = home;
        m_pLogic->m_uiShortcutPageHolderCount = shortcut;
        m_pLogic->m_uiFolderPageHolderCount = folder;
    }
    // The logic's list holds exactly these applications.
    void install(const std::vector<std::string>& names)
    {
        m_pLogic->m_aryAPPList.clear();
        for (const std::string& name : names) {
            // The display name is the key followed by " name", the same form that build() gives
            // its holders, so trees from either source can be compared.
            String key = String::convertFromMBCS(name.c_str());
            m_pLogic->m_aryAPPList.addItem(new CDataAPP(CData_APP(key, L"", key + L" name"), 1));
        }
    }
    CDataAPPHolder& home() { return m_pLogic->m_objHomeRoot; }
    CDataAPPHolder& shortcut() { return m_pLogic->m_objShortcutRoot; }

    TavrelTest::MemoryScope* m_pScope = nullptr;
    CLogicBaseAPPManager* m_pLogic = nullptr;
};

// The page size is given to both roots, though a row uses only one of them; folders have pages of
// 4 in all rows.
struct MatchCase {
    const char* name;
    bool shortcutRoot;
    unsigned int pageSize;
    const char* before;
    std::vector<std::string> apps;
    const char* after;
};

// Holders of missing applications become empty, pages left wholly empty are dropped, and new
// applications go after the last used slot. In "P,_,Q,_" the new R takes slot 3, because slot 1 is
// a gap before Q. With six holders and pages of 4, T becomes the seventh, and one empty slot fills
// the second page to 8. A home root with nothing left gets a fresh page, but a folder may end as
// "{}".
TEST_F(HolderTest, MatchingFollowsTheApplicationList)
{
    const std::vector<MatchCase> cases = {
        {"new app takes the first slot of the trailing empties", false, 4, "P,_,Q,_", {"P", "Q", "R"}, "P,_,Q,R"},
        {"a full last page gets a new page", false, 4, "P,_,Q,R", {"P", "Q", "R", "S"}, "P,_,Q,R,S,_,_,_"},
        {"a partial page is padded first", false, 4, "P,_,Q,_,R,S", {"P", "Q", "R", "S", "T"},
         "P,_,Q,_,R,S,T,_"},
        {"an empty root gets one page", false, 4, "", {"P"}, "P,_,_,_"},
        {"home size 0 stops at the first missing app and removes nothing", false, 0, "P,X", {"P", "Q"}, "P,X"},
        {"an emptied second page is dropped", false, 4, "P,_,_,_,Q,_,_,_", {"P"}, "P,_,_,_"},
        {"every page empty: one fresh page", false, 4, "X,_,_,_,Y,_,_,_", {}, "_,_,_,_"},
        {"an empty page between two is dropped", false, 2, "P,_,X,_,Q,_", {"P", "Q"}, "P,_,Q,_"},
        {"folders are followed", false, 4, "P,{X,Y,_,_},_,_", {"P", "X"}, "P,{X,_,_,_},_,_"},
        {"a folder may be left without children", false, 4, "P,{X,_,_,_},_,_", {"P"}, "P,{},_,_"},
        {"an app inside a folder is not added again", false, 4, "{X,_,_,_},_,_,_", {"X"}, "{X,_,_,_},_,_,_"},
        {"the shortcut root gets no new apps", true, 2, "P,_", {"P", "Q"}, "P,_"},
        {"the shortcut root drops uninstalled apps", true, 2, "P,Q,R,_", {"P"}, "P,_"},
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        sizes(c.pageSize, c.pageSize, 4);
        install(c.apps);
        CDataAPPHolder& root = c.shortcutRoot ? shortcut() : home();
        ASSERT_TRUE(build(root, c.before));
        root.matchHolderWithAPPList(m_pLogic->m_aryAPPList);
        EXPECT_EQ(describe(root), c.after);
        // Dropping and adding pages must leave each remaining holder linked to its own parent.
        EXPECT_EQ(badParent(root), "");
    }
}

// The first count applications are placed in list order, and the last page is filled up with empty
// slots: 5 applications on pages of 4 give 8 holders. A count or page size of 0 creates nothing.
TEST_F(HolderTest, TheDefaultShortcutPageHoldsTheFirstApplications)
{
    struct tagCase {
        const char* name;
        unsigned int count, size;
        const char* after;
    };
    const tagCase cases[] = {
        {"part of a page", 3, 4, "A,B,C,_"},
        {"a whole page", 4, 4, "A,B,C,D"},
        {"one more than a page: a second page", 5, 4, "A,B,C,D,E,_,_,_"},
        {"nothing to place: no page", 0, 4, ""},
        {"pages of no holder: nothing", 3, 0, ""},
    };
    install({"A", "B", "C", "D", "E"});
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        sizes(4, c.size, 4);
        ASSERT_TRUE(build(shortcut(), ""));
        shortcut().fillHolderByAPP(c.count, m_pLogic->m_aryAPPList);
        EXPECT_EQ(describe(shortcut()), c.after);
        EXPECT_EQ(badParent(shortcut()), "");
    }
    // Repeats the first case because describe() shows application names only, and the display name
    // has to be copied too.
    sizes(4, 4, 4);
    ASSERT_TRUE(build(shortcut(), ""));
    shortcut().fillHolderByAPP(3, m_pLogic->m_aryAPPList);
    ASSERT_NE(shortcut().getAPPHolderByIndex(1), nullptr);
    EXPECT_EQ(shortcut().getAPPHolderByIndex(1)->m_strName, String(L"B name"));
    // Only the shortcut root takes a default page.
    home().fillHolderByAPP(3, m_pLogic->m_aryAPPList);
    EXPECT_EQ(describe(home()), "");
}

// The operation is kept as a number so that a row can pass one outside the range: 1 is switch, 2
// merge, 3 move left and 4 move right. Source and target are paths in the tree before the move.
struct MoveCase {
    const char* name;
    unsigned int folderSize;
    const char* before;
    int operation;
    const char* source;
    const char* target;
    bool ok;
    const char* after;
};

// A merge of two applications turns the target into a folder that holds the target's item first
// and the source's second, filled up to the folder page size, and leaves the source slot empty. A
// holder can't be switched with, merged into or moved to a place inside itself. A refused
// operation must leave the tree exactly as it was.
TEST_F(HolderTest, DragOperations)
{
    // Moves shift the holders between the target and the gap by one. In "_,P,Q,R", moving R left
    // onto Q uses the empty slot 0: P and Q step forward, R takes slot 2, and slot 3 becomes
    // empty. A move into a folder needs an empty slot there, while a merge into a full folder may
    // add a page, so {X,Y} with pages of 2 becomes {X,Y,P,_}.
    const std::vector<MoveCase> cases = {
        {"switch two apps", 4, "P,Q,R", 1, "0", "2", true, "R,Q,P"},
        {"switch an app with a folder", 4, "P,{X,Y}", 1, "0", "1", true, "{X,Y},P"},
        {"switch a folder with its own child is refused", 4, "{X,Y},Q", 1, "0", "0/1", false, "{X,Y},Q"},
        {"switch a child with its own folder is refused", 4, "{X,Y},Q", 1, "0/0", "0", false, "{X,Y},Q"},
        {"merge app onto app makes a folder", 4, "P,Q,_,_", 2, "0", "1", true, "_,{Q,P,_,_},_,_"},
        {"merge with folder size 1 changes nothing", 1, "P,Q", 2, "0", "1", false, "P,Q"},
        {"merge into a full folder adds a page", 2, "P,{X,Y}", 2, "0", "1", true, "_,{X,Y,P,_}"},
        {"merge into a full folder of size 0 is refused", 0, "P,{X,Y}", 2, "0", "1", false, "P,{X,Y}"},
        {"merge onto an empty slot changes nothing", 4, "P,_", 2, "0", "1", true, "P,_"},
        {"merge onto itself is refused", 4, "P,Q", 2, "0", "0", false, "P,Q"},
        {"merge a folder onto its own child is refused", 4, "{X,Y,_,_},_", 2, "0", "0/0", false, "{X,Y,_,_},_"},
        {"merge a folder's item onto the folder", 4, "{X,Y,_,_}", 2, "0/0", "0", true, "{_,Y,X,_}"},
        {"move left shifts toward the end", 4, "P,Q,R,S", 3, "3", "1", true, "P,S,Q,R"},
        {"move right shifts toward the front", 4, "P,Q,R,S", 4, "0", "2", true, "Q,R,P,S"},
        {"move left takes the nearest empty before", 4, "_,P,Q,R", 3, "3", "2", true, "P,Q,R,_"},
        {"move right takes the nearest empty after", 4, "P,Q,_,R", 4, "3", "0", true, "R,P,Q,_"},
        {"a move onto itself changes nothing", 4, "P,Q", 3, "0", "0", true, "P,Q"},
        {"move into a folder with room", 4, "P,{X,_}", 4, "0", "1/0", true, "_,{P,X}"},
        {"move into a full folder fails and keeps the source", 4, "P,{X,Y}", 3, "0", "1/0", false, "P,{X,Y}"},
        {"move right into a full folder fails and keeps the source", 4, "P,{X,Y}", 4, "0", "1/1", false, "P,{X,Y}"},
        {"move a folder onto its own child is refused", 4, "{X,_},Q", 3, "0", "0/0", false, "{X,_},Q"},
        {"an operation outside 1 to 4 is refused", 4, "P,Q", 5, "0", "1", false, "P,Q"},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        sizes(4, 4, c.folderSize);
        ASSERT_TRUE(build(home(), c.before));
        CDataAPPHolder* source = at(home(), c.source);
        CDataAPPHolder* target = at(home(), c.target);
        ASSERT_NE(source, nullptr);
        ASSERT_NE(target, nullptr);
        // The result is checked apart from the tree, since unchanged doesn't mean refused: a merge
        // onto an empty slot returns true, while one with folder size 1 returns false, and both
        // keep the tree.
        EXPECT_EQ(source->moveTo(target, static_cast<CDataAPPHolder::EHolderOperation>(c.operation)), c.ok);
        EXPECT_EQ(describe(home()), c.after);
        EXPECT_EQ(badParent(home()), "");
    }
}

// Covers what describe() leaves out. The new folder gets a display name but no application name,
// and the display names of both items move along with them.
TEST_F(HolderTest, AMergeNamesTheNewFolderAndKeepsTheDisplayNames)
{
    sizes(4, 4, 4);
    ASSERT_TRUE(build(home(), "P,Q"));
    ASSERT_TRUE(home().getAPPHolderByIndex(0)->moveTo(home().getAPPHolderByIndex(1), CDataAPPHolder::HOLDER_OPERATION_MERGE));
    CDataAPPHolder* folder = home().getAPPHolderByIndex(1);
    EXPECT_EQ(folder->m_strName, String(L"Folder"));
    EXPECT_TRUE(folder->m_strAPPName.isEmpty());
    ASSERT_NE(folder->getAPPHolderByIndex(0), nullptr);
    EXPECT_EQ(folder->getAPPHolderByIndex(0)->m_strName, String(L"Q name"));
    ASSERT_NE(folder->getAPPHolderByIndex(1), nullptr);
    EXPECT_EQ(folder->getAPPHolderByIndex(1)->m_strName, String(L"P name"));
}

// A target must have a parent, and a root has none. NULL is refused too, and after all refusals P
// is still in its slot.
TEST_F(HolderTest, RootsAndMissingTargetsAreNeverTargets)
{
    sizes(4, 4, 4);
    ASSERT_TRUE(build(home(), "P,_"));
    CDataAPPHolder* p = home().getAPPHolderByIndex(0);
    EXPECT_FALSE(p->moveTo(NULL, CDataAPPHolder::HOLDER_OPERATION_SWITCH));
    EXPECT_FALSE(p->moveTo(&home(), CDataAPPHolder::HOLDER_OPERATION_SWITCH));
    EXPECT_FALSE(p->moveTo(&shortcut(), CDataAPPHolder::HOLDER_OPERATION_MERGE));
    // A holder outside any tree has no parent to shift in.
    CDataAPPHolder loose;
    // Makes the target look like an ordinary application holder, so that the missing parent is
    // what sets it apart.
    loose.m_uiType = CDataAPPHolder::HOLDER_TYPE_APP;
    EXPECT_FALSE(p->moveTo(&loose, CDataAPPHolder::HOLDER_OPERATION_MOVE_LEFT));
    EXPECT_EQ(describe(home()), "P,_");
}

// The call takes an item and looks at the folder around it. With a single item left, the folder's
// own holder takes over that item, so its address and its place in the root stay the same and it
// is returned. With two items, or outside a folder, nothing changes and the result is NULL.
TEST_F(HolderTest, AFolderLeftWithOneItemBecomesThatItem)
{
    sizes(4, 4, 4);
    ASSERT_TRUE(build(home(), "{X,_,_},Q"));
    CDataAPPHolder* folder = home().getAPPHolderByIndex(0);
    // Afterwards the former child must not be used; its contents now live in the folder's holder.
    EXPECT_EQ(CDataAPPHolder::adjustAPPHolderInFolder(folder->getAPPHolderByIndex(0)), folder);
    EXPECT_EQ(describe(home()), "X,Q");
    EXPECT_EQ(folder->m_strName, String(L"X name"));

    ASSERT_TRUE(build(home(), "{X,Y},Q"));
    EXPECT_EQ(CDataAPPHolder::adjustAPPHolderInFolder(at(home(), "0/0")), nullptr);
    EXPECT_EQ(describe(home()), "{X,Y},Q");
    EXPECT_EQ(CDataAPPHolder::adjustAPPHolderInFolder(at(home(), "1")), nullptr); // not in a folder
    EXPECT_EQ(CDataAPPHolder::adjustAPPHolderInFolder(NULL), nullptr);
}

TEST_F(HolderTest, LookUps)
{
    sizes(4, 4, 4);
    install({"P"});
    ASSERT_TRUE(build(home(), "P,{X,Q},_,_"));
    // By display name, the first of two.
    at(home(), "1")->m_strName = L"P name";
    EXPECT_EQ(home().getAPPHolderByName(L"P name"), at(home(), "0"));
    EXPECT_EQ(home().getAPPHolderByName(L"nothing"), nullptr);
    // The index counts direct children only, so X inside the folder gives -1, whereas
    // findAPPHolder() also descends into folders and finds Q at 1/1.
    EXPECT_EQ(home().getAPPHolderIndex(at(home(), "2")), 2);
    EXPECT_EQ(home().getAPPHolderIndex(at(home(), "1/0")), -1);
    EXPECT_EQ(CDataAPPHolder::findAPPHolder(L"Q", &home()), at(home(), "1/1"));
    EXPECT_EQ(CDataAPPHolder::findAPPHolder(L"R", &home()), nullptr);
    // This is the first slot of the empty run at the end, not the last one. Without such a run the
    // answer is NULL, even if an empty slot lies further forward, as in "_,P" below.
    EXPECT_EQ(home().findEmptyHolderFromTail(), at(home(), "2"));
    // A holder stores just the application name and finds the application in the logic's list, so
    // a holder may exist for one that isn't installed.
    EXPECT_EQ(at(home(), "0")->getAPP(), m_pLogic->findAPP(L"P"));
    EXPECT_EQ(at(home(), "1/0")->getAPP(), nullptr); // X is not installed

    ASSERT_TRUE(build(home(), "_,_"));
    EXPECT_EQ(home().findEmptyHolderFromTail(), at(home(), "0"));
    ASSERT_TRUE(build(home(), "_,P"));
    EXPECT_EQ(home().findEmptyHolderFromTail(), nullptr);
}

// The tree has a folder within a folder and empty slots at two levels. The saved types are 0 for
// the root, 2 for a folder, 3 for an empty slot and 4 for an application.
TEST_F(HolderTest, XmlRoundTripKeepsTypesNamesOrderAndParents)
{
    sizes(4, 4, 4);
    ASSERT_TRUE(build(home(), "P,{X,{Y,_},_,_},_,_"));
    CSXMLElement element(L"HomeRoot");
    home().saveTo(&element);

    // The order of the attributes is part of the check, as they are read by position here and by
    // name further down.
    ASSERT_EQ(element.getAttributeCount(), 3u);
    EXPECT_EQ(element.getAttributeName(0), String(L"Name"));
    EXPECT_EQ(element.getAttributeName(1), String(L"APPName"));
    EXPECT_EQ(element.getAttributeName(2), String(L"Type"));
    EXPECT_EQ(element.getAttributeValue(2), String(L"0"));
    ASSERT_EQ(element.getChildCount(), 4u);
    CSXMLElement* first = element.getChild(0);
    EXPECT_EQ(first->getName(), String(L"HolderItem"));
    EXPECT_EQ(first->getAttributeString(L"Name"), String(L"P name"));
    EXPECT_EQ(first->getAttributeString(L"APPName"), String(L"P"));
    EXPECT_EQ(first->getAttributeUInt(L"Type"), 4u);
    EXPECT_EQ(element.getChild(1)->getAttributeString(L"Name"), String(L"Folder"));
    EXPECT_EQ(element.getChild(1)->getAttributeUInt(L"Type"), 2u);
    EXPECT_EQ(element.getChild(3)->getAttributeUInt(L"Type"), 3u);

    CDataAPPHolder copy;
    // The stale name and the two extra holders show that reading replaces the former contents
    // instead of adding to them.
    copy.m_strName = L"stale";
    copy.appendAPPHolder(2);
    copy.parseFrom(&element);
    EXPECT_EQ(describe(copy), "P,{X,{Y,_},_,_},_,_");
    EXPECT_EQ(copy.m_uiType, 0u);
    EXPECT_TRUE(copy.m_strName.isEmpty());
    EXPECT_EQ(badParent(copy), "");
    // describe() compares application names only, so a display name is checked on its own.
    EXPECT_EQ(at(copy, "0")->m_strName, String(L"P name"));
}

// Builds a chain of single-child folders twice as deep as the limit. Reading must cut it off at
// MAX_PARSE_DEPTH and keep the levels above.
TEST_F(HolderTest, NestingReadFromXmlIsBounded)
{
    CSXMLElement element(L"HomeRoot");
    element.setAttributeInt(L"Type", 0);
    CSXMLElement* walk = &element;
    for (unsigned int i = 0; i < 2 * CDataAPPHolder::MAX_PARSE_DEPTH; ++i) {
        walk = walk->addChild(L"HolderItem");
        ASSERT_NE(walk, nullptr);
        // Each level is a folder, a type that may hold children.
        walk->setAttributeInt(L"Type", 2);
    }
    CDataAPPHolder root;
    root.parseFrom(&element);
    // Starts at 1 because the root counts as a level, so the limit includes it.
    unsigned int levels = 1;
    for (CDataAPPHolder* holder = &root; holder->getAPPHolderCount() != 0; holder = holder->getAPPHolderByIndex(0)) {
        ++levels;
    }
    EXPECT_EQ(levels, CDataAPPHolder::MAX_PARSE_DEPTH);
}

// Each failure is confined to a block, so allocation works again before the tree is described or
// rebuilt. Appending and reading keep the holders that were finished, while a merge is either done
// completely or not at all.
TEST_F(HolderTest, RunningOutOfMemoryLeaksNothingAndLosesNothing)
{
    sizes(4, 4, 4);
    {
        CDataAPPHolder root;
        // The third holder fails, so two of the five stay and the call returns false.
        TavrelTest::FailAllocation fail(3, "CDataAPPHolder");
        EXPECT_FALSE(root.appendAPPHolder(5));
        EXPECT_EQ(root.getAPPHolderCount(), 2u);
    }
    {
        // The holder is made, the child list cannot grow to take it.
        CDataAPPHolder root;
        // With no class name each allocation counts. The first is the holder and the second the
        // list's growth, so the holder that found no place has to be freed again.
        TavrelTest::FailAllocation fail(2);
        EXPECT_FALSE(root.appendAPPHolder(3));
        EXPECT_EQ(root.getAPPHolderCount(), 0u);
    }
    ASSERT_TRUE(build(home(), "P,Q"));
    {
        // Merging two applications needs more than one new holder. When the second fails, Q must
        // still be an application and P must still be in its slot.
        TavrelTest::FailAllocation fail(2, "CDataAPPHolder");
        EXPECT_FALSE(at(home(), "0")->moveTo(at(home(), "1"), CDataAPPHolder::HOLDER_OPERATION_MERGE));
    }
    EXPECT_EQ(describe(home()), "P,Q");
    ASSERT_TRUE(build(home(), "P,{X,Y}"));
    {
        // {X,Y} has no empty slot, so the merge must add a page, and its first holder already
        // fails. P may leave its slot only once there is room for it.
        TavrelTest::FailAllocation fail(1, "CDataAPPHolder");
        EXPECT_FALSE(at(home(), "0")->moveTo(at(home(), "1"), CDataAPPHolder::HOLDER_OPERATION_MERGE));
    }
    EXPECT_EQ(describe(home()), "P,{X,Y}");

    CSXMLElement element(L"HomeRoot");
    ASSERT_TRUE(build(home(), "P,Q,R"));
    home().saveTo(&element);
    CDataAPPHolder copy;
    {
        // P gets its holder, the one for Q fails, and reading ends there, so the copy is a shorter
        // tree that is still valid.
        TavrelTest::FailAllocation fail(2, "CDataAPPHolder");
        copy.parseFrom(&element);
    }
    EXPECT_EQ(describe(copy), "P");
}

} // namespace
