// Render tree: which change calls which notify operation, absolute positions, the non-owning
// child and filter lists, and the cache-data slots that the front releases.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/framework/render/RenderTree.h"
#include "tests/support/LeakCheck.h"

using namespace Tavrel;

namespace {

// Counts the notify calls it gets; allocated through the memory manager like an engine's.
class CRecordingCacheData : public CRenderCacheData {
public:
    CRecordingCacheData() : size(0), merge(0), content(0), filter(0), children(0) {}
    // The counter is shared by all instances, so a test that reads it sets it to 0 first.
    virtual ~CRecordingCacheData() { ++s_destroyed; }

    virtual void notifySizePropertyChanged() { ++size; }
    virtual void notifyMergePropertyChanged() { ++merge; }
    virtual void notifyContentPropertyChanged() { ++content; }
    virtual void notifyFilterPropertyChanged() { ++filter; }
    virtual void notifyChildrenChanged() { ++children; }

    // Joins the five counters into one string, so "00110" means one content call and one filter
    // call. The positions can be read only while each count stays below ten.
    std::string counts() const
    {
        return std::to_string(size) + std::to_string(merge) + std::to_string(content) + std::to_string(filter) +
               std::to_string(children);
    }

    int size, merge, content, filter, children;
    static int s_destroyed;

    // The name under which Memory::getLiveCount finds these objects in the ownership test.
    TAVREL_DECLARE_ALLOCATOR("CRecordingCacheData")
};
int CRecordingCacheData::s_destroyed = 0;

// The item takes over the data. The returned pointer is only for reading the counters and dangles
// once the data is replaced, released or destroyed with its item.
CRecordingCacheData* attach(CRenderItem* item)
{
    CRecordingCacheData* data = new CRecordingCacheData();
    item->setCacheData(data);
    return data;
}

// The same for a filter record, which has a slot of its own besides that of its group.
CRecordingCacheData* attach(CRenderBaseFilter* filter)
{
    CRecordingCacheData* data = new CRecordingCacheData();
    filter->setCacheData(data);
    return data;
}

// One item of each kind in a group, every one with recording cache data, plus a parent above.
struct tagTree {
    // Links everything first and attaches the data last. The calls caused by addChild and
    // addFilter thus find empty slots, and each counter starts at 0 when a case makes its change.
    tagTree()
    {
        outer.addChild(&group);
        group.addChild(&text);
        group.addChild(&image);
        group.addChild(&canvas);
        group.addChild(&effect);
        group.addChild(&viewport);
        group.addFilter(&reflection);
        group.addFilter(&ripple);
        outerData = attach(&outer);
        groupData = attach(&group);
        textData = attach(&text);
        imageData = attach(&image);
        canvasData = attach(&canvas);
        effectData = attach(&effect);
        viewportData = attach(&viewport);
        reflectionData = attach(&reflection);
        rippleData = attach(&ripple);
    }

    // Members are destroyed in reverse order, so the filters and children go before group, and
    // group before outer. Each has to unlink itself from an owner that is still alive.
    CRenderGroup outer;
    CRenderGroup group;
    CRenderText text;
    CRenderImage image;
    CRenderCanvas canvas;
    CRenderEffect effect;
    CRenderViewport viewport;
    CRenderFltReflection reflection;
    CRenderFltWaterRipple ripple;
    CRenderText spare;  // not in the tree
    // These pointers own nothing; the data belongs to the slots of the items above.
    CRecordingCacheData* outerData;
    CRecordingCacheData* groupData;
    CRecordingCacheData* textData;
    CRecordingCacheData* imageData;
    CRecordingCacheData* canvasData;
    CRecordingCacheData* effectData;
    CRecordingCacheData* viewportData;
    CRecordingCacheData* reflectionData;
    CRecordingCacheData* rippleData;
};

struct tagNotifyCase {
    const char* name;
    std::function<void(tagTree&)> change;
    // Picks the data out of the tree at run time, because each case builds a tree of its own after
    // the table has been filled. When it returns the group's data, expected and groupExpected read
    // the same counters and must be equal.
    std::function<CRecordingCacheData*(tagTree&)> target;
    const char* expected;       // size, merge, content, filter, children of the target
    const char* groupExpected;  // the same of the group (the target's parent or owner)
    int outerContent;           // content calls on the group's parent
};

CPoint point(int x, int y)
{
    return CPoint(x, y);
}

} // namespace

// Runs each change on a fresh tree and compares three levels: the target, its group and the
// group's parent.
TEST(RenderTreeNotify, EachSetterCallsItsNotifyOperation)
{
    Array2<CPoint> line;
    line.addItem(point(0, 0));
    line.addItem(point(10, 10));
    // A single point makes no line, so this list serves the case where addPolyline must notify
    // nobody.
    Array2<CPoint> dot;
    dot.addItem(point(1, 1));
    // Lives outside the loop, so it outlasts each tree that is handed its address.
    CRenderUserShader shader(3);

    auto text = [](tagTree& t) { return t.textData; };
    auto image = [](tagTree& t) { return t.imageData; };
    auto canvas = [](tagTree& t) { return t.canvasData; };
    auto effect = [](tagTree& t) { return t.effectData; };
    auto viewport = [](tagTree& t) { return t.viewportData; };
    auto group = [](tagTree& t) { return t.groupData; };
    auto reflection = [](tagTree& t) { return t.reflectionData; };
    auto ripple = [](tagTree& t) { return t.rippleData; };

    // A change calls its own operation on the target and a content call on the levels above it.
    // Setting a width gives "10000" on the text, "00100" on the group and one content call on
    // outer. A filter record differs: it gets a filter call, and its group gets content and
    // filter, "00110". Setting a value that is already there leaves all counters at zero.
    const tagNotifyCase cases[] = {
        // Every item: size, position, background.
        {"width", [](tagTree& t) { t.text.setWidth(100); }, text, "10000", "00100", 1},
        {"size", [](tagTree& t) { t.image.setSize(10, 20); }, image, "10000", "00100", 1},
        {"same size", [](tagTree& t) { t.image.setSize(0, 0); }, image, "00000", "00000", 0},
        {"position", [](tagTree& t) { t.canvas.setPosition(5, 6); }, canvas, "01000", "00100", 1},
        {"x", [](tagTree& t) { t.text.setX(5); }, text, "01000", "00100", 1},
        {"background", [](tagTree& t) { t.text.setBackgroundColor(0xFF102030); }, text, "01000", "00100", 1},
        {"text by its owner", [](tagTree& t) { t.text.notifyContentChanged(); }, text, "00100", "00100", 1},
        // Text: every setter is content (the engines cache the laid-out, coloured glyphs).
        {"text", [](tagTree& t) { t.text.setText(L"Radio"); }, text, "00100", "00100", 1},
        {"font size", [](tagTree& t) { t.text.setFontSize(24); }, text, "00100", "00100", 1},
        {"text colour", [](tagTree& t) { t.text.setColor(0xFFFF0000); }, text, "00100", "00100", 1},
        {"wrap mode", [](tagTree& t) { t.text.setWrapMode(CRenderText::WRAP_WORD); }, text, "00100", "00100", 1},
        // Image.
        {"image name", [](tagTree& t) { t.image.setImage(L"/a.png", -1); }, image, "00100", "00100", 1},
        {"same image name", [](tagTree& t) { t.image.setImage(L"", -1); }, image, "00000", "00000", 0},
        {"layout", [](tagTree& t) { t.image.setLayout(CRenderImage::LAYOUT_FIT); }, image, "00100", "00100", 1},
        {"offset", [](tagTree& t) { t.image.setOffset(1, 2); }, image, "00100", "00100", 1},
        {"stream",
         [](tagTree& t) {
             // Static, so the pixels outlive the lambda while the image that was given them is
             // still in use.
             static const unsigned char pixels[4] = {1, 2, 3, 4};
             t.image.setImageStream(pixels, 1, 1);
         },
         image, "00100", "00100", 1},
        {"stream dirty", [](tagTree& t) { t.image.setImageStreamDirty(true); }, image, "00100", "00100", 1},
        {"stream uploaded", [](tagTree& t) { t.image.setImageStreamDirty(false); }, image, "00000", "00000", 0},
        {"source rectangle", [](tagTree& t) { t.image.setSourceRect(CRectangle(0, 0, 4, 4)); }, image, "00100",
         "00100", 1},
        // Canvas.
        {"polyline", [&line](tagTree& t) { t.canvas.addPolyline(line, 0xFFFFFFFF, false); }, canvas, "00100",
         "00100", 1},
        {"one point is no polyline", [&dot](tagTree& t) { t.canvas.addPolyline(dot, 0xFFFFFFFF, false); }, canvas,
         "00000", "00000", 0},
        {"sector", [](tagTree& t) { t.canvas.addSector(5, 5, 3, 0.0f, 1.0f, 0xFF00FF00); }, canvas, "00100", "00100",
         1},
        {"clear elements", [](tagTree& t) { t.canvas.clearElements(); }, canvas, "00100", "00100", 1},
        // Effect and viewport records.
        {"colour ripple", [](tagTree& t) { t.effect.setColorRipple(CRenderEffect::tagColorRipple()); }, effect,
         "00100", "00100", 1},
        {"user shader", [&shader](tagTree& t) { t.effect.setUserShader(&shader); }, effect, "00100", "00100", 1},
        {"cut-out", [](tagTree& t) { t.viewport.setCutOut(); }, viewport, "00100", "00100", 1},
        {"waver", [](tagTree& t) { t.viewport.setWaver(CRenderViewport::tagWaver()); }, viewport, "00100", "00100",
         1},
        // Group.
        {"opacity", [](tagTree& t) { t.group.setOpacity(100); }, group, "01000", "01000", 1},
        {"opacity clamped to the same", [](tagTree& t) { t.group.setOpacity(300); }, group, "00000", "00000", 0},
        {"rotation", [](tagTree& t) { t.group.setRotation(0.5f, CRenderGroup::AXIS_Y); }, group, "01000", "01000",
         1},
        {"scale", [](tagTree& t) { t.group.setScale(2.0f, 2.0f); }, group, "01000", "01000", 1},
        {"pivot", [](tagTree& t) { t.group.setPivotOffset(3, 4); }, group, "01000", "01000", 1},
        {"group background", [](tagTree& t) { t.group.setBackgroundColor(0xFF000000); }, group, "01100", "01100",
         1},
        {"cache switch", [](tagTree& t) { t.group.setCache(true); }, group, "00100", "00100", 1},
        {"layer switch", [](tagTree& t) { t.group.setLayer(true); }, group, "00100", "00100", 1},
        {"child added", [](tagTree& t) { t.group.addChild(&t.spare); }, group, "00001", "00001", 1},
        {"child removed", [](tagTree& t) { t.group.removeChild(&t.canvas); }, group, "00001", "00001", 1},
        {"filter added", [](tagTree& t) { t.group.addFilter(NULL); }, group, "00110", "00110", 1},
        {"filter removed", [](tagTree& t) { t.group.removeFilter(&t.ripple); }, group, "00110", "00110", 1},
        // Filter records: their own slot, then the group.
        {"reflection height", [](tagTree& t) { t.reflection.setReflectionHeight(20); }, reflection, "00010",
         "00110", 1},
        {"mask-style image", [](tagTree& t) { t.reflection.setImage(L"/g.png", -1); }, reflection, "00010", "00110",
         1},
        {"ripple damping", [](tagTree& t) { t.ripple.setDamping(5); }, ripple, "00010", "00110", 1},
        {"ripple touch", [](tagTree& t) { t.ripple.setCursor(CCursor(1, 5, 5, 0, 0, 0, 0)); }, ripple, "00010",
         "00000", 0},
    };

    for (const tagNotifyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the tree, so the tree and its cache data are gone by the time the scope
        // ends.
        TavrelTest::MemoryScope scope;
        {
            // A new tree for each case, so neither the counters nor a moved child can carry over
            // into the next one.
            tagTree tree;
            c.change(tree);
            // The expected side is a C string and counts() returns a std::string, so the text is
            // compared and not the pointers.
            EXPECT_EQ(c.expected, c.target(tree)->counts());
            EXPECT_EQ(c.groupExpected, tree.groupData->counts());
            EXPECT_EQ(c.outerContent, tree.outerData->content);
            // A sibling hears nothing.
            if (c.target(tree) != tree.textData) {
                // This holds for changes to the group as well: notifications travel up to the
                // ancestors and do not come down to the children.
                EXPECT_EQ("00000", tree.textData->counts());
            }
        }
    }
}

TEST(RenderTreeNotify, AChangeDeepInsideReachesEveryAncestorWithCacheData)
{
    TavrelTest::MemoryScope scope;
    // The image is declared after the groups and so destroyed before them; within the groups,
    // inner goes first and root last.
    CRenderGroup root, middle, inner;
    CRenderImage image;
    root.addChild(&middle);
    middle.addChild(&inner);
    inner.addChild(&image);
    // Attached after the tree is linked, so the addChild calls above leave no trace in the
    // counters.
    CRecordingCacheData* rootData = attach(&root);
    CRecordingCacheData* innerData = attach(&inner);
    // middle is a plain group without cache data: the walk goes past it.
    image.setImage(L"/cover.png");
    EXPECT_EQ("00100", innerData->counts());
    // One content call and no more, although root is three levels above the image.
    EXPECT_EQ("00100", rootData->counts());
    EXPECT_EQ(NULL, middle.getCacheData());
}

TEST(RenderTreeNotify, NothingHappensWithoutCacheData)
{
    // Setters that would notify must cope with empty slots at both levels, and must not fill them.
    TavrelTest::MemoryScope scope;
    CRenderGroup group;
    CRenderText text;
    group.addChild(&text);
    text.setSize(10, 10);
    group.setOpacity(3);
    EXPECT_EQ(NULL, text.getCacheData());
    EXPECT_EQ(NULL, group.getCacheData());
}

TEST(RenderTreeNotify, AFilterRecordMovedToAnotherGroupReportsThere)
{
    TavrelTest::MemoryScope scope;
    CRenderGroup first, second;
    CRenderFltMask mask;
    first.addFilter(&mask);
    // Adding the mask to a second group takes it out of the first, so a record is never in two
    // lists at once.
    second.addFilter(&mask);
    EXPECT_EQ(0u, first.getFilterCount());
    EXPECT_EQ(&second, mask.getGroup());
    // Attached only after the move, so the counters show the setImage call alone. The first group
    // stays at zero because the mask no longer points to it.
    CRecordingCacheData* firstData = attach(&first);
    CRecordingCacheData* secondData = attach(&second);
    mask.setImage(L"/mask.png", -1);
    EXPECT_EQ("00000", firstData->counts());
    EXPECT_EQ("00110", secondData->counts());
}

TEST(RenderTreePosition, ChildrenArePlacedRelativeToTheirGroup)
{
    TavrelTest::MemoryScope scope;
    CRenderGroup root, group;
    CRenderText text;
    root.setPosition(10, 20);
    group.setPosition(100, 200);
    text.setPosition(1, 2);
    group.addChild(&text);
    // The group has no parent yet, so the sum has two terms: 100 + 1 and 200 + 2.
    EXPECT_EQ(101, text.getX());
    EXPECT_EQ(202, text.getY());
    root.addChild(&group);
    // Root now adds its own 10 and 20, giving 111 and 222, although no setter of the text was
    // called in between.
    EXPECT_EQ(111, text.getX());
    EXPECT_EQ(222, text.getY());
    // The local position is kept apart from the absolute one and does not change when an ancestor
    // does.
    EXPECT_EQ(1, text.getLocalX());
    root.removeChild(&group);
    // Removing the group takes root's share away again, so the text is back at 101.
    EXPECT_EQ(101, text.getX());
    EXPECT_EQ(NULL, group.getParent());
}

TEST(RenderTreeGroup, WrappersNeedExactlyOneChildOfTheirKind)
{
    TavrelTest::MemoryScope scope;
    CRenderGroup group;
    CRenderViewport viewport;
    CRenderImage image;
    // An empty group wraps nothing.
    EXPECT_FALSE(group.isRenderViewportWrapper());
    group.addChild(&viewport);
    EXPECT_TRUE(group.isRenderViewportWrapper());
    EXPECT_FALSE(group.isRenderImageWrapper());
    group.addChild(&image);
    // A second child is enough to end the wrapper state, even though the viewport is still there.
    EXPECT_FALSE(group.isRenderViewportWrapper());
    group.removeChild(&viewport);
    // The answer follows the current children: with the viewport gone, the image is the only child
    // left.
    EXPECT_TRUE(group.isRenderImageWrapper());
}

TEST(RenderTreeGroup, AddChildRefusesCyclesAndMovesFromTheOldParent)
{
    TavrelTest::MemoryScope scope;
    CRenderGroup a, b, c;
    CRenderText text;
    EXPECT_TRUE(a.addChild(&b));
    EXPECT_TRUE(b.addChild(&c));
    // The chain is a, b, c. Taking a under c would close a loop, and a walk up through the parents
    // would never end.
    EXPECT_FALSE(c.addChild(&a));  // a is an ancestor of c
    EXPECT_FALSE(a.addChild(&a));
    EXPECT_FALSE(a.addChild(NULL));
    EXPECT_TRUE(a.addChild(&text));
    EXPECT_TRUE(c.addChild(&text));
    // The text has left a when c took it, so only b remains there.
    EXPECT_EQ(1u, a.getChildCount());
    EXPECT_EQ(&c, text.getParent());
    // Adding a child again moves it to the end, once.
    CRenderText last;
    c.addChild(&last);
    // c holds text, then last. Adding text again gives last, then text, with the count still at 2.
    c.addChild(&text);
    ASSERT_EQ(2u, c.getChildCount());
    EXPECT_EQ(&text, c.getChild(1));
    // The text belongs to c by now, so a has nothing to remove and answers false.
    EXPECT_FALSE(a.removeChild(&text));
}

// Groups hold their children and filters without owning them, so each object is deleted by hand
// exactly once. Each destructor must clear the links on the other side, or a later delete would
// follow a dangling pointer.
TEST(RenderTreeOwnership, TheBuilderOwnsTheItemsInAnyDestructionOrder)
{
    struct tagOrder {
        const char* name;
        bool groupFirst;
    };
    const tagOrder orders[] = {{"children first", false}, {"group first", true}};
    for (const tagOrder& order : orders) {
        SCOPED_TRACE(order.name);
        TavrelTest::MemoryScope scope;
        CRenderGroup* root = new CRenderGroup();
        CRenderGroup* row = new CRenderGroup();
        CRenderText* label = new CRenderText();
        CRenderImage* cover = new CRenderImage();
        CRenderFltReflection* reflection = new CRenderFltReflection();
        CRenderFltMask* mask = new CRenderFltMask();
        ASSERT_TRUE(root->addChild(row));
        ASSERT_TRUE(row->addChild(label));
        ASSERT_TRUE(root->addChild(cover));
        ASSERT_TRUE(row->addFilter(reflection));
        ASSERT_TRUE(row->addFilter(mask));
        label->setText(L"Play");
        attach(label);
        attach(row);
        attach(reflection);
        // One each for label, row and reflection; the other three items have empty slots.
        EXPECT_EQ(3L, Memory::getLiveCount("CRecordingCacheData"));
        if (order.groupFirst) {
            // Deleting root clears the parent of its direct children, row and cover, but frees
            // neither. The label still hangs under row until row goes too.
            delete root;
            EXPECT_EQ(NULL, row->getParent());
            EXPECT_EQ(NULL, cover->getParent());
            delete row;
            EXPECT_EQ(NULL, label->getParent());
            EXPECT_EQ(NULL, reflection->getGroup());
            delete label;
            delete cover;
            delete reflection;
            delete mask;
        } else {
            // The other direction: a dying child takes itself out of its parent's list, so row is
            // left with no entry for the label.
            delete label;
            EXPECT_EQ(0u, row->getChildCount());
            delete mask;
            // Only the mask is out; the reflection stays until its own delete.
            EXPECT_EQ(1u, row->getFilterCount());
            delete reflection;
            EXPECT_EQ(0u, row->getFilterCount());
            delete cover;
            delete row;
            EXPECT_EQ(0u, root->getChildCount());
            delete root;
        }
        // The slots own the cache data, so it went with the items in either order.
        EXPECT_EQ(0L, Memory::getLiveCount("CRecordingCacheData"));
    }
}

TEST(RenderTreeCanvas, ElementsAreOwnedAndNeedClearIsSetByClearing)
{
    TavrelTest::MemoryScope scope;
    CRenderCanvas canvas;
    Array2<CPoint> points;
    points.addItem(CPoint(0, 0));
    points.addItem(CPoint(5, 0));
    points.addItem(CPoint(5, 5));
    ASSERT_TRUE(canvas.addPolyline(points, 0xFF00FF00, true));
    ASSERT_TRUE(canvas.addSector(1, 2, 3, 0.5f, 1.5f, 0xFFFF0000));
    ASSERT_EQ(2u, canvas.getElementCount());
    // Borrowed from the canvas. clearElements ends the element's life, so line must not be used
    // after that call.
    const CRenderCanvasElement* line = canvas.getElement(0);
    EXPECT_EQ(CRenderCanvasElement::TYPE_POLYLINE, line->getType());
    EXPECT_TRUE(line->isPending());
    EXPECT_EQ(3u, line->getPoints().getCount());
    EXPECT_TRUE(line->isDashed());
    EXPECT_EQ(3u, canvas.getElement(1)->getRadius());
    // An index equal to the count is past the end and gives NULL.
    EXPECT_EQ(NULL, canvas.getElement(2));
    EXPECT_FALSE(canvas.needClear());
    canvas.clearElements();
    EXPECT_EQ(0u, canvas.getElementCount());
    // Emptying the list raises a flag, since the list itself no longer shows that something was
    // there. The flag stays up until resetClear.
    EXPECT_TRUE(canvas.needClear());
    canvas.resetClear();
    EXPECT_FALSE(canvas.needClear());
}

TEST(RenderTreeRecords, TypedGettersAnswerOnlyForTheirContent)
{
    TavrelTest::MemoryScope scope;
    CRenderEffect effect;
    EXPECT_FALSE(effect.hasContent());
    CRenderEffect::tagArcProgressBar bar;
    bar.iValue = 40;
    effect.setArcProgressBar(bar);
    EXPECT_EQ(CRenderEffect::CONTENT_ARC_PROGRESSBAR, effect.getContentType());
    ASSERT_NE(nullptr, effect.getArcProgressBar());
    EXPECT_EQ(40, effect.getArcProgressBar()->iValue);
    // The effect holds one kind of content at a time, so the getter of another kind gives null and
    // not an empty record.
    EXPECT_EQ(nullptr, effect.getColorRipple());
    // A null shader does not leave the progress bar in place: it replaces it and the effect ends
    // up without content.
    effect.setUserShader(NULL);
    EXPECT_FALSE(effect.hasContent());

    CRenderViewport viewport;
    viewport.setCopyBeneath();
    EXPECT_EQ(CRenderViewport::CONTENT_COPY_BENEATH, viewport.getContentType());
    EXPECT_EQ(nullptr, viewport.getWaver());
    viewport.clearContent();
    EXPECT_FALSE(viewport.hasContent());

    CRenderFltWaterRipple ripple;
    EXPECT_TRUE(ripple.setCursor(CCursor(7, 10, 20, 0, 0, 0, 0)));
    EXPECT_TRUE(ripple.setCursor(CCursor(8, 1, 1, 0, 0, 0, 0)));
    // Cursors are keyed by id. This second call for id 7 overwrites the entry at index 0, so x
    // goes from 10 to 30 and the count stays 2.
    EXPECT_TRUE(ripple.setCursor(CCursor(7, 30, 40, 0, 0, 1, 0)));
    ASSERT_EQ(2u, ripple.getCursorCnt());
    EXPECT_EQ(30, ripple.getCursorByIndex(0).getX());
    EXPECT_EQ(7u, ripple.getCursorByIndex(0).getId());
    // An index past the end gives a placeholder cursor with x at -1, so the call needs no bounds
    // check before it.
    EXPECT_EQ(-1, ripple.getCursorByIndex(5).getX());
    EXPECT_TRUE(ripple.removeCursor(7));
    // The id is already gone, so the second removal reports false.
    EXPECT_FALSE(ripple.removeCursor(7));
    // Removing closes the gap: cursor 8 moves from index 1 to index 0.
    EXPECT_EQ(8u, ripple.getCursorByIndex(0).getId());
}

TEST(RenderCacheSlot, ReleaseAllEmptiesEverySlotAndRunsTheDataDestructors)
{
    TavrelTest::MemoryScope scope;
    // Slots elsewhere may already hold data, so the counts below are taken relative to this
    // number.
    unsigned int before = CRenderCacheSlot::getHeldCount();
    CRecordingCacheData::s_destroyed = 0;
    {
        CRenderGroup group;
        CRenderText text;
        CRenderFltMask mask;
        group.addChild(&text);
        group.addFilter(&mask);
        attach(&group);
        attach(&text);
        attach(&mask);
        EXPECT_EQ(before + 3, CRenderCacheSlot::getHeldCount());
        // Replacing the data drops the old one; the slot is counted once.
        attach(&text);
        // One destroyed and three still held: the text's slot was filled before, so replacing its
        // data adds nothing to the count.
        EXPECT_EQ(1, CRecordingCacheData::s_destroyed);
        EXPECT_EQ(before + 3, CRenderCacheSlot::getHeldCount());

        // Returns how many slots it emptied, including those that were already filled before this
        // test.
        EXPECT_EQ(before + 3, CRenderCacheSlot::releaseAll());
        EXPECT_EQ(0u, CRenderCacheSlot::getHeldCount());
        // The one replaced earlier plus the three released now.
        EXPECT_EQ(4, CRecordingCacheData::s_destroyed);
        EXPECT_EQ(NULL, group.getCacheData());
        EXPECT_EQ(NULL, text.getCacheData());
        EXPECT_EQ(NULL, mask.getCacheData());
        // The items go on; an engine attaches new data on the next draw.
        attach(&text);
    }
    // The fifth is the text's new data, destroyed with the text at the end of the block.
    EXPECT_EQ(5, CRecordingCacheData::s_destroyed);
    EXPECT_EQ(0u, CRenderCacheSlot::getHeldCount());
}
