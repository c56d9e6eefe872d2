// The media item tree: the factory by kind, child slots with empty entries, the property keys of
// browse answers, cloning and the searches.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <utime.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "features/media/common/CDataMediaItem.h"
#include "platform/framework/base/Memory.h"
#include "tests/support/LeakCheck.h"

namespace {

using namespace Tavrel;

// Drives the media item tree through its public calls and compares what can be read back with
// fixed expectations. The wide checks are tables: a loop takes the rows in order, and the slot
// table runs on one shared parent, so its rows build on each other. The slot tests keep two
// numbers apart, the slots a parent has and the slots that are loaded, and recount() works out the
// second without the parent's own counter. Parents own the children in their slots, while items
// from the factory or from clone() belong to the test, which deletes them.
struct FactoryCase {
    int kind;
    const char* className; // NULL: no item
};

TEST(MediaItem, FactoryMakesTheClassOfEachKindAndNothingElse)
{
    // Declared before the other locals, so it is destroyed after them, when the items they own are
    // already gone.
    TavrelTest::MemoryScope scope;
    // The kinds are plain numbers, so a renumbered enumerator shows up here. The NULL rows probe
    // the gaps around the ranges in use: 0 and 12 beside 1 to 11, then 21, 40, 60 and 100.
    const FactoryCase cases[] = {
        {1, "CDataAudioSong"},      {2, "CDataAudioArtist"},  {3, "CDataAudioAlbum"},   {4, "CDataAudioGenres"},
        {5, "CDataAudioComposer"},  {6, "CDataAudioYear"},    {7, "CDataAudioBook"},    {8, "CDataAudioPodCast"},
        {9, "CDataAudioPlayList"},  {10, "CDataAudioFavorite"}, {11, "CDataAudioFolder"}, {50, "CDataVideoFile"},
        {51, "CDataVideoFolder"},   {70, "CDataImageFile"},   {71, "CDataImageFolder"}, {90, "CDataDiskFile"},
        {91, "CDataDiskFolder"},    {0, NULL},                {12, NULL},               {21, NULL},
        {40, NULL},                 {60, NULL},               {100, NULL},
    };
    for (const FactoryCase& c : cases) {
        CDataMediaItem* item = CDataMediaItem::createMediaItem(static_cast<EMediaItemType>(c.kind));
        // This branch has to leave the row early, because the checks below it need an item.
        if (c.className == NULL) {
            EXPECT_EQ(item, nullptr) << c.kind;
            continue;
        }
        ASSERT_NE(item, nullptr) << c.kind;
        EXPECT_EQ(item->getType(), c.kind);
        // The live count is kept under the class name, so this proves which class was built, where
        // getType() alone would only repeat the number. The count is 1 because each row deletes
        // its item before the next one starts.
        EXPECT_EQ(Memory::getLiveCount(c.className), 1) << c.className;
        delete item;
    }
}

TEST(MediaItem, SlotsHoldAnnouncedAndLoadedChildren)
{
    TavrelTest::MemoryScope scope;
    CDataMediaItem parent(MEDIA_ITEM_AUDIO_FOLDER);
    parent.createChild(MEDIA_ITEM_AUDIO_SONG);
    parent.createChild(MEDIA_ITEM_AUDIO_SONG);
    parent.createChild(MEDIA_ITEM_AUDIO_SONG);
    EXPECT_EQ(Memory::getLiveCount("CDataAudioSong"), 3);
    // Announcing a count throws the old children away: the three songs are destroyed and five
    // empty slots take their place, so the size is 5 and the loaded count 0.
    parent.initChildren(5);
    EXPECT_EQ(Memory::getLiveCount("CDataAudioSong"), 0);
    EXPECT_EQ(parent.getChildSize(), 5u);
    EXPECT_EQ(parent.getChildRealSize(), 0u);
    EXPECT_EQ(parent.getChildByIndex(0), nullptr);

    // Slots run from 0 to 4 here. An index past them is refused rather than growing the array, and
    // a kind without a class leaves its slot empty.
    EXPECT_EQ(parent.createChild(MEDIA_ITEM_AUDIO_SONG, 7), nullptr);
    EXPECT_EQ(parent.createChild(static_cast<EMediaItemType>(40), 0), nullptr);
    EXPECT_EQ(parent.getChildByIndex(0), nullptr);
    CDataMediaItem* song = parent.createChild(MEDIA_ITEM_AUDIO_SONG, 2);
    ASSERT_NE(song, nullptr);
    // createChild() sets the parent itself; the caller does not have to.
    EXPECT_EQ(song->getParent(), &parent);
    // A filled slot keeps its item, whatever kind is asked for.
    EXPECT_EQ(parent.createChild(MEDIA_ITEM_VIDEO_FILE, 2), song);
    EXPECT_EQ(parent.getChildRealSize(), 1u);
}

// An empty slot has a position like a loaded one, so deleting shifts both sorts alike.
TEST(MediaItem, DeletingAChildMovesTheLaterSlotsUp)
{
    TavrelTest::MemoryScope scope;
    CDataMediaItem parent(MEDIA_ITEM_AUDIO_FOLDER);
    parent.initChildren(4);
    CDataMediaItem* a = parent.createChild(MEDIA_ITEM_AUDIO_SONG, 0);
    CDataMediaItem* b = parent.createChild(MEDIA_ITEM_AUDIO_SONG, 1);
    CDataMediaItem* d = parent.createChild(MEDIA_ITEM_AUDIO_SONG, 3);
    // The slots go from [a, b, -, d] to [a, -, d]: d moves from 3 to 2 and the empty slot moves
    // with it.
    parent.deleteChild(b);
    EXPECT_EQ(parent.getChildSize(), 3u);
    EXPECT_EQ(parent.getChildByIndex(0), a);
    EXPECT_EQ(parent.getChildByIndex(1), nullptr);
    EXPECT_EQ(parent.getChildByIndex(2), d);
    // This item lives on the stack, so deleteChild() may destroy only what it finds among its own
    // slots.
    CDataAudioSong stranger;
    parent.deleteChild(&stranger);
    parent.deleteChildByIndex(9);
    EXPECT_EQ(parent.getChildSize(), 3u);
    // Deleting an empty slot still shortens the array, here to [a, d].
    parent.deleteChildByIndex(1);
    EXPECT_EQ(parent.getChildByIndex(1), d);
    // Unlike initChildren(), this leaves no slots behind.
    parent.deleteAllChild();
    EXPECT_EQ(parent.getChildSize(), 0u);
}

// The loaded slots counted one by one, without handing the array out.
unsigned int recount(CDataMediaItem& item)
{
    // getChildSize() includes the empty slots, so [a, -, d] takes three rounds and gives 2.
    unsigned int n = 0;
    for (unsigned int i = 0; i < item.getChildSize(); ++i) {
        if (item.getChildByIndex(i) != NULL) {
            ++n;
        }
    }
    return n;
}

// One operation on the shared parent, with the totals expected after it and all the steps before
// it. Inserting or moving a step changes the numbers of the steps that follow.
struct SlotStep {
    const char* what;
    std::function<void(CDataMediaItem&)> run;
    unsigned int slots;
    unsigned int loaded;
};

TEST(MediaItem, LoadedCountFollowsEverySlotChange)
{
    TavrelTest::MemoryScope scope;
    CDataAudioSong stranger;
    // The pointer is good for the two add steps only. The later "announce 6" destroys the
    // children, this one included.
    CDataMediaItem* adopted = new CDataAudioSong(); // the parent takes it over
    const EMediaItemType noClass = static_cast<EMediaItemType>(40);
    // After "fill 5" the slots are [a, -, b, -, -, c], and the appended album makes seven with
    // four loaded. The deletes then give [a, b, -, -, c, d], [b, -, -, c, d] and, by pointer, [-,
    // -, c, d]. The steps between them that name a wrong index, a stranger or NULL must leave both
    // numbers alone.
    const SlotStep steps[] = {
        {"append", [](CDataMediaItem& p) { p.createChild(MEDIA_ITEM_AUDIO_SONG); }, 1, 1},
        {"append a kind without class", [&](CDataMediaItem& p) { p.createChild(noClass); }, 1, 1},
        {"add", [&](CDataMediaItem& p) { p.addChild(adopted); }, 2, 2},
        {"add the same again", [&](CDataMediaItem& p) { p.addChild(adopted); }, 2, 2},
        {"add NULL", [](CDataMediaItem& p) { p.addChild(NULL); }, 2, 2},
        {"announce 6", [](CDataMediaItem& p) { p.initChildren(6); }, 6, 0},
        {"fill 2", [](CDataMediaItem& p) { p.createChild(MEDIA_ITEM_AUDIO_SONG, 2); }, 6, 1},
        {"fill 2 again", [](CDataMediaItem& p) { p.createChild(MEDIA_ITEM_VIDEO_FILE, 2); }, 6, 1},
        {"fill past the slots", [](CDataMediaItem& p) { p.createChild(MEDIA_ITEM_AUDIO_SONG, 6); }, 6, 1},
        {"fill a kind without class", [&](CDataMediaItem& p) { p.createChild(noClass, 0); }, 6, 1},
        {"fill 0", [](CDataMediaItem& p) { p.createChild(MEDIA_ITEM_AUDIO_SONG, 0); }, 6, 2},
        {"fill 5", [](CDataMediaItem& p) { p.createChild(MEDIA_ITEM_AUDIO_SONG, 5); }, 6, 3},
        {"append beside empty slots", [](CDataMediaItem& p) { p.createChild(MEDIA_ITEM_AUDIO_ALBUM); }, 7, 4},
        // [a, -, b, -, -, c, d]
        {"delete an empty slot", [](CDataMediaItem& p) { p.deleteChildByIndex(1); }, 6, 4},
        {"delete a loaded slot", [](CDataMediaItem& p) { p.deleteChildByIndex(0); }, 5, 3},
        {"delete past the slots", [](CDataMediaItem& p) { p.deleteChildByIndex(5); }, 5, 3},
        {"delete by pointer", [](CDataMediaItem& p) { p.deleteChild(p.getChildByIndex(0)); }, 4, 2},
        {"delete a stranger", [&](CDataMediaItem& p) { p.deleteChild(&stranger); }, 4, 2},
        {"delete NULL", [](CDataMediaItem& p) { p.deleteChild(NULL); }, 4, 2},
        {"announce again", [](CDataMediaItem& p) { p.initChildren(3); }, 3, 0},
        {"fill 1", [](CDataMediaItem& p) { p.createChild(MEDIA_ITEM_AUDIO_SONG, 1); }, 3, 1},
        {"delete all", [](CDataMediaItem& p) { p.deleteAllChild(); }, 0, 0},
        {"append after delete all", [](CDataMediaItem& p) { p.createChild(MEDIA_ITEM_AUDIO_SONG); }, 1, 1},
    };
    // Declared last, so the parent goes first at the end, while the stranger and the steps still
    // exist.
    CDataMediaItem parent(MEDIA_ITEM_AUDIO_FOLDER);
    for (const SlotStep& step : steps) {
        SCOPED_TRACE(step.what);
        step.run(parent);
        EXPECT_EQ(parent.getChildSize(), step.slots);
        // The slots are checked against the table first and the parent's own count against the
        // slots second, so a failure tells whether the slots or the count went wrong.
        EXPECT_EQ(recount(parent), step.loaded);
        EXPECT_EQ(parent.getChildRealSize(), recount(parent));
    }
}

// Whatever allocation fails, the parent's count must agree with its slots. The test leaves open
// whether the child was added, since that depends on which allocation failed.
TEST(MediaItem, LoadedCountHoldsWhenStorageFails)
{
    TavrelTest::MemoryScope scope;
    // Each allocation in turn fails: the item's own, then the slot block's.
    for (unsigned int nth = 1; nth <= 3; ++nth) {
        SCOPED_TRACE(nth);
        CDataMediaItem parent(MEDIA_ITEM_AUDIO_FOLDER);
        Memory::failAllocation(nth);
        parent.createChild(MEDIA_ITEM_AUDIO_SONG);
        // Zero switches the failure off again, so that it hits the call under test and not the
        // checks or the next setup.
        Memory::failAllocation(0);
        EXPECT_EQ(parent.getChildRealSize(), recount(parent));

        CDataMediaItem adopter(MEDIA_ITEM_AUDIO_FOLDER);
        // Made before the failure is armed, so that the allocations counted are those of
        // addChild().
        CDataMediaItem* song = new CDataAudioSong();
        Memory::failAllocation(nth);
        adopter.addChild(song);
        Memory::failAllocation(0);
        EXPECT_EQ(adopter.getChildRealSize(), recount(adopter));
        // An index below zero means the adopter did not take the song, so it still belongs to the
        // test. If it was taken, the adopter deletes it, and a delete here would be a second one.
        if (adopter.getChildIndex(song) < 0) {
            delete song;
        }
    }
    // Announcing a count without storage leaves no slots and nothing loaded.
    CDataMediaItem parent(MEDIA_ITEM_AUDIO_FOLDER);
    // Two loaded children make sure that there is something to lose when the announcement fails.
    parent.createChild(MEDIA_ITEM_AUDIO_SONG);
    parent.createChild(MEDIA_ITEM_AUDIO_SONG);
    Memory::failAllocation(1);
    parent.initChildren(40);
    Memory::failAllocation(0);
    // Neither the two old children nor the 40 announced slots remain.
    EXPECT_EQ(parent.getChildSize(), 0u);
    EXPECT_EQ(parent.getChildRealSize(), 0u);
}

// getChildren() hands out the parent's own array, so a caller can change slots without going
// through the parent. The loaded count has to follow those changes as well, which a number updated
// only in the parent's methods would not do.
TEST(MediaItem, LoadedCountSeesChangesMadeThroughTheChildArray)
{
    TavrelTest::MemoryScope scope;
    CDataMediaItem parent(MEDIA_ITEM_AUDIO_FOLDER);
    parent.initChildren(3);
    parent.createChild(MEDIA_ITEM_AUDIO_SONG, 0);
    Array<CDataMediaItem>& slots = parent.getChildren();
    // The slots are now [a, -, b].
    slots.setItem(2, new CDataAudioSong());
    EXPECT_EQ(parent.getChildRealSize(), 2u);
    // Appending gives [a, -, b, c], and emptying slot 0 then leaves [-, -, b, c], so the count is
    // 2 again with different slots behind it.
    slots.addItem(new CDataAudioSong());
    slots.setItem(0, NULL);
    EXPECT_EQ(parent.getChildRealSize(), 2u);
    // The member operations stay right after the array was handed out.
    parent.createChild(MEDIA_ITEM_AUDIO_SONG, 1);
    // With slot 1 filled the array was [-, s, b, c]; dropping the last slot leaves [-, s, b].
    parent.deleteChildByIndex(3);
    EXPECT_EQ(parent.getChildRealSize(), recount(parent));
    EXPECT_EQ(parent.getChildRealSize(), 2u);
    slots.clear();
    EXPECT_EQ(parent.getChildRealSize(), 0u);
}

// One property as a browse answer carries it, with key and value as text. Numbers and flags are
// compared as text too, so one table serves all fields.
struct PropertyCase {
    int kind;
    const char* key;
    const char* value;
    const char* expect; // what the probe reads back
};

std::string probe(CDataMediaItem* item, const std::string& key)
{
    if (key == "name") return item->getName().toUTF8();
    if (key == "filesize") return std::to_string(item->getFileSize());
    if (CDataAudioSong* s = dynamic_cast<CDataAudioSong*>(item)) {
        if (key == "artist") return s->getArtist().toUTF8();
        if (key == "album") return s->getAlbum().toUTF8();
        if (key == "genres") return s->getGenres().toUTF8();
        if (key == "composer") return s->getComposer().toUTF8();
        if (key == "year") return s->getYear().toUTF8();
        if (key == "songpath") return s->getFilePath().toUTF8();
        if (key == "coverpath") return s->getCoverImagePath().toUTF8();
        if (key == "totaltime") return std::to_string(s->getTotalTime());
        if (key == "favorite") return s->getFavorite() ? "true" : "false";
    }
    if (CDataAudioAlbum* a = dynamic_cast<CDataAudioAlbum*>(item)) {
        if (key == "coverpath") return a->getCoverPath().toUTF8();
    }
    if (CDataAudioFolder* f = dynamic_cast<CDataAudioFolder*>(item)) {
        if (key == "folderpath") return f->getFolderPath().toUTF8();
    }
    if (CDataVideoFolder* f = dynamic_cast<CDataVideoFolder*>(item)) {
        if (key == "folderpath") return f->getFolderPath().toUTF8();
    }
    if (CDataVideoFile* v = dynamic_cast<CDataVideoFile*>(item)) {
        if (key == "videopath") return v->getVideoPath().toUTF8();
        if (key == "thumbnailpath") return v->getThumbnailPath().toUTF8();
    }
    if (CDataImageFile* i = dynamic_cast<CDataImageFile*>(item)) {
        if (key == "thumbnailpath") return i->getThumbnailPath().toUTF8();
    }
    if (CDataDiskFile* d = dynamic_cast<CDataDiskFile*>(item)) {
        if (key == "filepath") return d->getFilePath().toUTF8();
    }
    if (CDataDiskFolder* f = dynamic_cast<CDataDiskFolder*>(item)) {
        if (key == "folderpath") return f->getFolderPath().toUTF8();
    }
    return "<none>";
}

TEST(MediaItem, PropertyKeysFillTheFieldsOfTheirKind)
{
    TavrelTest::MemoryScope scope;
    // Text that is not a number gives a file size of 0, and the favourite flag takes the exact
    // word "true": "TRUE" and "1" both read as false. The last row gives an artist item a key that
    // belongs to songs.
    const PropertyCase cases[] = {
        {1, "name", "Song", "Song"},        {1, "filesize", "4096", "4096"},   {1, "filesize", "junk", "0"},
        {1, "artist", "A", "A"},            {1, "album", "B", "B"},            {1, "genres", "G", "G"},
        {1, "composer", "C", "C"},          {1, "year", "1999", "1999"},       {1, "songpath", "/m/s.mp3", "/m/s.mp3"},
        {1, "coverpath", "/m/c.png", "/m/c.png"}, {1, "totaltime", "108", "108"}, {1, "favorite", "true", "true"},
        {1, "favorite", "TRUE", "false"},   {1, "favorite", "1", "false"},     {3, "coverpath", "/a.png", "/a.png"},
        {11, "folderpath", "/m", "/m"},     {51, "folderpath", "/v", "/v"},    {50, "videopath", "/v.mp4", "/v.mp4"},
        {50, "thumbnailpath", "/t", "/t"},  {70, "thumbnailpath", "/t", "/t"}, {90, "filepath", "/f", "/f"},
        {91, "folderpath", "/d", "/d"},     {2, "name", "Artist", "Artist"},   {2, "artist", "x", "<none>"},
    };
    for (const PropertyCase& c : cases) {
        // A fresh item for each row keeps a value set by one row from satisfying another.
        CDataMediaItem* item = CDataMediaItem::createMediaItem(static_cast<EMediaItemType>(c.kind));
        ASSERT_NE(item, nullptr);
        item->setProperty(String::convertFromMBCS(c.key), String::convertFromMBCS(c.value));
        EXPECT_EQ(probe(item, c.key), c.expect) << c.kind << " " << c.key << "=" << c.value;
        // Unknown keys change nothing.
        item->setProperty(L"unknown", L"x");
        // The name may be filled only where the row itself set it.
        EXPECT_TRUE(item->getName().isEmpty() || std::string(c.key) == "name");
        delete item;
    }
}

TEST(MediaItem, ImagePathReadsTheFilesModifyTime)
{
    // An array and not a string literal, since mkstemp() writes the final name over the X
    // characters.
    char path[] = "/tmp/tavrel-media-item-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    // A fixed time in the past cannot be mistaken for the moment the file was created.
    struct utimbuf times = {1600000000, 1600000000};
    ASSERT_EQ(utime(path, &times), 0);
    CDataImageFile image;
    image.setProperty(L"imagepath", String::convertFromMBCS(path));
    EXPECT_EQ(image.getImagePath().toUTF8(), path);
    EXPECT_EQ(image.getLastModifyTime(), 1600000000);
    unlink(path);
    // For a file that is not there the time drops to 0; the earlier 1600000000 must not survive
    // the change of path.
    image.setImagePath(L"/nonexistent/tavrel.png");
    EXPECT_EQ(image.getLastModifyTime(), 0);
}

TEST(MediaItem, ClonesCopyEveryFieldButNoChildren)
{
    TavrelTest::MemoryScope scope;
    CDataAudioFolder folder;
    CDataAudioSong song;
    // This sets the song's pointer only. The folder does not list the song, so it will not try to
    // delete this stack object.
    song.setParent(&folder);
    song.setID(7);
    song.setName(L"Song");
    song.setFileSize(99);
    song.setSelected(true);
    // The text fields all get different values, so two fields swapped by the copy would show.
    song.setArtist(L"A");
    song.setAlbum(L"B");
    song.setGenres(L"G");
    song.setComposer(L"C");
    song.setYear(L"Y");
    song.setFilePath(L"/s");
    song.setCoverImagePath(L"/c");
    song.setTotalTime(200);
    song.setFavorite(true);
    // Even empty slots must not be copied, which the size of 0 on the clone checks.
    song.initChildren(2);
    CDataMediaItem* copy = song.clone();
    ASSERT_NE(copy, nullptr);
    CDataAudioSong* s = dynamic_cast<CDataAudioSong*>(copy);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getParent(), &folder);
    EXPECT_EQ(s->getID(), 7u);
    EXPECT_TRUE(s->getName() == L"Song" && s->getArtist() == L"A" && s->getAlbum() == L"B" && s->getGenres() == L"G" &&
                s->getComposer() == L"C" && s->getYear() == L"Y" && s->getFilePath() == L"/s" &&
                s->getCoverImagePath() == L"/c");
    EXPECT_EQ(s->getFileSize(), 99u);
    EXPECT_TRUE(s->getSelected());
    EXPECT_EQ(s->getTotalTime(), 200u);
    EXPECT_TRUE(s->getFavorite());
    EXPECT_EQ(s->getChildSize(), 0u);
    // The clone points to the same parent, but the parent does not know it. It therefore belongs
    // to the caller, who deletes it.
    EXPECT_EQ(folder.getChildIndex(s), -1);
    delete copy;

    folder.setFolderPath(L"/music");
    folder.createChild(MEDIA_ITEM_AUDIO_SONG);
    CDataMediaItem* folderCopy = folder.clone();
    EXPECT_EQ(static_cast<CDataAudioFolder*>(folderCopy)->getFolderPath(), String(L"/music"));
    EXPECT_EQ(folderCopy->getChildSize(), 0u);
    delete folderCopy;

    // A group gets its kind and ID from the constructor instead of from its class, so its clone
    // has to carry both.
    CDataMediaGroup root(MEDIA_ITEM_ROOT_VIDEO_FOLDER, 3);
    CDataMediaItem* rootCopy = root.clone();
    EXPECT_EQ(rootCopy->getType(), MEDIA_ITEM_ROOT_VIDEO_FOLDER);
    EXPECT_EQ(rootCopy->getID(), 3u);
    delete rootCopy;
    CDataMediaItem base;
    // A plain base item has nothing to clone into, so callers must be ready for NULL.
    EXPECT_EQ(base.clone(), nullptr);
}

TEST(MediaItem, SearchesGoDepthFirstAndSkipEmptySlots)
{
    TavrelTest::MemoryScope scope;
    CDataMediaGroup root(MEDIA_ITEM_ROOT_AUDIO_FOLDER, 0);
    root.initChildren(3);
    // The tree becomes root [f [-, s2], -, s1], with an empty slot before a loaded one on both
    // levels.
    CDataMediaItem* f = root.createChild(MEDIA_ITEM_AUDIO_FOLDER, 0);
    CDataMediaItem* s1 = root.createChild(MEDIA_ITEM_AUDIO_SONG, 2);
    s1->setID(5);
    s1->setName(L"x");
    f->initChildren(2);
    CDataMediaItem* s2 = f->createChild(MEDIA_ITEM_AUDIO_SONG, 1);
    // The same ID and name as s1, so that both songs match one search and the order of the results
    // can be seen.
    s2->setID(5);
    s2->setName(L"x");

    Array2<CDataMediaItem*> found;
    // The folder in slot 0 is searched to its end before slot 2 is reached, so s2 comes before s1.
    root.findSameItem(MEDIA_ITEM_AUDIO_SONG, 5, L"x", found);
    ASSERT_EQ(found.getCount(), 2u);
    EXPECT_EQ(found.getItem(0), s2);
    EXPECT_EQ(found.getItem(1), s1);

    Array2<CDataMediaItem*> flat;
    // Without the deep flag only direct children count, which leaves s1.
    root.findItem(MEDIA_ITEM_AUDIO_SONG, false, flat);
    ASSERT_EQ(flat.getCount(), 1u);
    Array2<CDataMediaItem*> deep;
    root.findItem(MEDIA_ITEM_AUDIO_SONG, true, deep);
    ASSERT_EQ(deep.getCount(), 2u);
    // findItem() gives the opposite order to findSameItem() on this tree: the direct child s1
    // first, then s2 from inside the folder.
    EXPECT_EQ(deep.getItem(0), s1);
    EXPECT_EQ(deep.getItem(1), s2);
    Array2<CDataMediaItem*> self;
    // The search starts below the item it is called on, so the folder does not find itself.
    f->findItem(MEDIA_ITEM_AUDIO_FOLDER, true, self);
    EXPECT_EQ(self.getCount(), 0u);
    EXPECT_TRUE(root.isAncestorOf(s2));
    EXPECT_FALSE(s2->isAncestorOf(&root));
    EXPECT_FALSE(root.isAncestorOf(&root));
}

} // namespace
