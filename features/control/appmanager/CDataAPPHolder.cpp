// The launcher's holder tree: look-ups, following the application list, the drag operations and
// the XML form.
#include "features/control/appmanager/CDataAPPHolder.h"

#include "features/control/appmanager/CLogicBaseAPPManager.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/config/CSXMLElement.h"

namespace Tavrel {

namespace {

// Keeps the launcher's pages as a tree of holders, where a slot contains an application, a folder
// with slots of its own, or nothing. A parent owns its children and each child points back to it,
// so code that passes children on has to set m_pParent again. Rearranging mostly moves contents
// between slots, while the slots keep their places. Changes of the application list come in
// through matchHolderWithAPPList, which fills slots, clears those of uninstalled applications and
// drops empty pages. Drags come in through moveTo, and parseFrom and saveTo carry the tree to and
// from XML.
const wchar_t* const TAG = L"Tavrel";
const wchar_t* const ATTR_NAME = L"Name";
const wchar_t* const ATTR_APP_NAME = L"APPName";
const wchar_t* const ATTR_TYPE = L"Type";
const wchar_t* const ELEMENT_ITEM = L"HolderItem";

// Compares the key name, not the display name. An empty list gives false for every name, so
// removeUninstallAPP would then clear every application slot.
bool isInstalled(const String& name, Array<CDataAPP>& apps)
{
    for (unsigned int i = 0; i < apps.getCount(); ++i) {
        CDataAPP* app = apps.getItem(i);
        if (app != NULL && app->getName() == name) {
            return true;
        }
    }
    return false;
}

// A holder's content held aside while the holder itself is reused.
struct tagContent {
    // The children array owns its items like m_aryChildren, so swapping the two passes ownership
    // along, and children still held here at the end of the scope are deleted.
    tagContent() : uiType(CDataAPPHolder::HOLDER_TYPE_EMPTY), strName(), strAPPName(), aryChildren(true) {}
    unsigned int uiType;
    String strName;
    String strAPPName;
    Array<CDataAPPHolder> aryChildren;
};

} // namespace

CDataAPPHolder::CDataAPPHolder()
    : Object(), m_pParent(NULL), m_uiType(HOLDER_TYPE_EMPTY), m_strName(), m_strAPPName(), m_aryChildren(true)
{
}

CDataAPPHolder::~CDataAPPHolder() {}

// Empties the slot but leaves m_pParent alone, so the holder stays in its place in the tree. The
// children are deleted, so pointers to them must not be used afterwards.
void CDataAPPHolder::reset()
{
    m_uiType = HOLDER_TYPE_EMPTY;
    m_strName = String();
    m_strAPPName = String();
    m_aryChildren.clear();
}

// Looks at direct children only and compares the shown name; the first of several equal names
// wins. To find an application by its key anywhere below a holder, use findAPPHolder.
CDataAPPHolder* CDataAPPHolder::getAPPHolderByName(const String& name) const
{
    for (unsigned int i = 0; i < m_aryChildren.getCount(); ++i) {
        CDataAPPHolder* child = m_aryChildren.getItem(i);
        if (child != NULL && child->m_strName == name) {
            return child;
        }
    }
    return NULL;
}

int CDataAPPHolder::getAPPHolderIndex(CDataAPPHolder* holder) const
{
    for (unsigned int i = 0; i < m_aryChildren.getCount(); ++i) {
        if (m_aryChildren.getItem(i) == holder) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Looks the application up by its key on each call instead of keeping a pointer, so a changed
// application list cannot leave a stale one in the holder.
CDataAPP* CDataAPPHolder::getAPP() const
{
    CLogicBaseAPPManager* logic = CLogicBaseAPPManager::getInstance();
    return logic != NULL ? logic->findAPP(m_strAPPName) : NULL;
}

CDataAPPHolder* CDataAPPHolder::findAPPHolder(const String& appName, CDataAPPHolder* holder)
{
    if (holder == NULL) {
        return NULL;
    }
    // An application holder is a leaf: it either matches itself or ends this branch.
    if (holder->m_uiType == HOLDER_TYPE_APP) {
        return holder->m_strAPPName == appName ? holder : NULL;
    }
    // Relies on the order of the type values: the roots and the folder come first and are
    // searched, while types above the folder have no slots to look into.
    if (holder->m_uiType > HOLDER_TYPE_FOLDER) {
        return NULL;
    }
    for (unsigned int i = 0; i < holder->m_aryChildren.getCount(); ++i) {
        CDataAPPHolder* found = findAPPHolder(appName, holder->m_aryChildren.getItem(i));
        if (found != NULL) {
            return found;
        }
    }
    return NULL;
}

// Returns the first slot of the unbroken empty run at the end. With A, empty, B, empty, empty it
// is index 3; the gap at index 1 is passed over. NULL when the last slot is taken or there are no
// children.
CDataAPPHolder* CDataAPPHolder::findEmptyHolderFromTail() const
{
    CDataAPPHolder* first = NULL;
    for (unsigned int i = m_aryChildren.getCount(); i-- > 0;) {
        CDataAPPHolder* child = m_aryChildren.getItem(i);
        if (child == NULL || !child->isEmptyHolder()) {
            break;
        }
        first = child;
    }
    return first;
}

// Climbs from holder through the parents and tells whether it meets node, so a holder also counts
// as inside itself. The argument order matters: isInSubtree(target, source) asks whether target
// lies within source.
bool CDataAPPHolder::isInSubtree(const CDataAPPHolder* holder, const CDataAPPHolder* node)
{
    for (const CDataAPPHolder* walk = holder; walk != NULL; walk = walk->m_pParent) {
        if (walk == node) {
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Changes.

bool CDataAPPHolder::appendAPPHolder(unsigned int count)
{
    for (unsigned int i = 0; i < count; ++i) {
        CDataAPPHolder* holder = new CDataAPPHolder();
        // On failure the holders added before stay in place; a caller that needs all or nothing
        // has to remove them, as mergeAPPHolder does.
        if (holder == NULL || !m_aryChildren.addItem(holder)) {
            delete holder;
            CLog::error2(TAG, L"CDataAPPHolder::appendAPPHolder: out of memory, %u of %u added", i, count);
            return false;
        }
        holder->m_pParent = this;
    }
    return true;
}

void CDataAPPHolder::deleteAPPHolder(unsigned int first, unsigned int count)
{
    // The index stays at first because the following holders move up after each deletion. The
    // second condition ends the loop at the end of the array, so count may reach beyond it.
    for (unsigned int i = 0; i < count && first < m_aryChildren.getCount(); ++i) {
        m_aryChildren.deleteItem(first);
    }
}

void CDataAPPHolder::deleteAPPHolder(CDataAPPHolder* holder)
{
    m_aryChildren.deleteItem(holder);
}

// Gives the number of slots per page for this kind of holder, or 0 when it has no pages or the
// logic is not there. Callers that divide by it must rule out 0 first.
unsigned int CDataAPPHolder::getPageSize() const
{
    CLogicBaseAPPManager* logic = CLogicBaseAPPManager::getInstance();
    if (logic == NULL) {
        return 0;
    }
    switch (m_uiType) {
    case HOLDER_TYPE_HOME_ROOT:
        return logic->m_uiHomePageHolderCount;
    case HOLDER_TYPE_SHORTCUT_ROOT:
        return logic->m_uiShortcutPageHolderCount;
    case HOLDER_TYPE_FOLDER:
        return logic->m_uiFolderPageHolderCount;
    default:
        return 0;
    }
}

bool CDataAPPHolder::isPageEmpty(unsigned int first, unsigned int count) const
{
    for (unsigned int i = first; i < first + count; ++i) {
        CDataAPPHolder* child = m_aryChildren.getItem(i);
        // A missing child counts as not empty, so a range reaching past the end is never reported
        // as an empty page.
        if (child == NULL || !child->isEmptyHolder()) {
            return false;
        }
    }
    return true;
}

void CDataAPPHolder::deleteRedundantHolder()
{
    unsigned int size = getPageSize();
    if (size == 0) {
        return;
    }
    unsigned int count = m_aryChildren.getCount();
    // With 20 holders and a page size of 8 there are 2 full pages and a rest of 4, which starts at
    // index 16.
    unsigned int rest = count % size;
    unsigned int pages = count / size;
    // The incomplete last page goes first and the full pages follow from the back, so a deletion
    // never shifts a page still to be checked. All pages may disappear; removeUninstallAPP gives a
    // root a new one.
    if (rest != 0 && isPageEmpty(pages * size, rest)) {
        deleteAPPHolder(pages * size, rest);
    }
    for (unsigned int page = pages; page-- > 0;) {
        if (isPageEmpty(page * size, size)) {
            deleteAPPHolder(page * size, size);
        }
    }
}

// Touches neither children nor parent. When the type changes to or from a folder, the caller has
// to deal with the children itself.
void CDataAPPHolder::setContent(unsigned int type, const String& name, const String& appName)
{
    m_uiType = type;
    m_strName = name;
    m_strAPPName = appName;
}

void CDataAPPHolder::fillHolderByAPP(unsigned int count, Array<CDataAPP>& apps)
{
    if (m_uiType != HOLDER_TYPE_SHORTCUT_ROOT) {
        return;
    }
    unsigned int size = getPageSize();
    if (size == 0) {
        return;
    }
    // Rounds up to whole pages: 10 applications at 8 per page give 2 pages, so 16 holders.
    unsigned int pages = count / size + (count % size != 0 ? 1 : 0);
    appendAPPHolder(size * pages);
    // Filling starts at index 0 and therefore counts on a root that had no children before the
    // append. Where count exceeds the list, the remaining slots stay empty.
    for (unsigned int i = 0; i < count; ++i) {
        CDataAPPHolder* child = m_aryChildren.getItem(i);
        CDataAPP* app = apps.getItem(i);
        if (child != NULL && app != NULL) {
            child->setContent(HOLDER_TYPE_APP, app->getDisplayName(), app->getName());
        }
    }
}

// Brings the children to a multiple of size, which must not be 0. With size 8, 5 children get 3
// more, 16 get none, and an empty holder gets a whole page.
bool CDataAPPHolder::padToPage(unsigned int size)
{
    unsigned int rest = m_aryChildren.getCount() % size;
    if (m_aryChildren.getCount() == 0) {
        return appendAPPHolder(size);
    }
    return rest == 0 || appendAPPHolder(size - rest);
}

void CDataAPPHolder::matchHolderWithAPPList(Array<CDataAPP>& apps)
{
    if (m_uiType >= HOLDER_TYPE_FOLDER) {
        return;
    }
    // Only the home root takes in new applications; the shortcut root merely loses the uninstalled
    // ones below.
    if (m_uiType == HOLDER_TYPE_HOME_ROOT) {
        for (unsigned int i = 0; i < apps.getCount(); ++i) {
            CDataAPP* app = apps.getItem(i);
            // The search covers folders too, so an application the user has put into a folder does
            // not get a second slot on a page.
            if (app == NULL || findAPPHolder(app->getName(), this) != NULL) {
                continue;
            }
            unsigned int size = getPageSize();
            if (size == 0) {
                return;
            }
            // The result can be ignored: if memory ran out, the look-up below either finds a slot
            // anyway or ends in the NULL test.
            padToPage(size);
            CDataAPPHolder* slot = findEmptyHolderFromTail();
            // The last slot is taken, so a new page is added. With 8 of 8 slots in use, the ninth
            // application lands at index 8, and gaps further forward stay as they are.
            if (slot == NULL) {
                appendAPPHolder(size);
                slot = findEmptyHolderFromTail();
            }
            if (slot == NULL) {
                break; // out of memory: the rest waits for the next change of the list
            }
            slot->setContent(HOLDER_TYPE_APP, app->getDisplayName(), app->getName());
        }
    }
    // Runs after the filling, so slots freed here are not reused in this pass and pages that have
    // become empty are dropped once at the end.
    removeUninstallAPP(apps);
}

void CDataAPPHolder::removeUninstallAPP(Array<CDataAPP>& apps)
{
    unsigned int count = m_aryChildren.getCount();
    for (unsigned int i = 0; i < count; ++i) {
        CDataAPPHolder* child = m_aryChildren.getItem(i);
        if (child == NULL) {
            continue;
        }
        if (child->m_uiType == HOLDER_TYPE_APP && !isInstalled(child->m_strAPPName, apps)) {
            // The slot is emptied rather than deleted, so the other holders keep their positions
            // and the count read before the loop stays right.
            child->reset();
        } else if (child->m_uiType == HOLDER_TYPE_FOLDER) {
            child->removeUninstallAPP(apps);
        }
    }
    deleteRedundantHolder();
    // A root keeps at least one page of empty slots. A folder is not refilled and may be left
    // without children.
    if (m_aryChildren.getCount() == 0 && m_uiType <= HOLDER_TYPE_SHORTCUT_ROOT) {
        appendAPPHolder(getPageSize());
    }
}

// ---------------------------------------------------------------------------------------------
// Drag operations.

void CDataAPPHolder::takeChildren(Array<CDataAPPHolder>& children)
{
    // The former children are deleted before the swap, so the incoming ones must already be
    // detached from this holder. The caller's array is empty afterwards.
    m_aryChildren.clear();
    m_aryChildren.swapItems(children);
    for (unsigned int i = 0; i < m_aryChildren.getCount(); ++i) {
        CDataAPPHolder* child = m_aryChildren.getItem(i);
        if (child != NULL) {
            // The children still point to their former parent, and isInSubtree and
            // moveWithShifting rely on this link.
            child->m_pParent = this;
        }
    }
}

bool CDataAPPHolder::moveTo(CDataAPPHolder* target, EHolderOperation operation)
{
    // Relies on the order of the type values again: roots lie below the folder and are refused as
    // targets.
    if (target == NULL || target->m_uiType < HOLDER_TYPE_FOLDER || target->m_uiType > HOLDER_TYPE_APP) {
        return false;
    }
    switch (operation) {
    case HOLDER_OPERATION_SWITCH:
        return switchAPPHolder(this, target);
    case HOLDER_OPERATION_MERGE:
        return mergeAPPHolder(this, target);
    case HOLDER_OPERATION_MOVE_LEFT:
        return moveToLeftHolder(this, target);
    case HOLDER_OPERATION_MOVE_RIGHT:
        return moveToRightHolder(this, target);
    default:
        return false;
    }
}

// Exchanges the contents of two slots while both holders stay where they are. A pointer to a
// therefore shows b's former content afterwards.
bool CDataAPPHolder::switchAPPHolder(CDataAPPHolder* a, CDataAPPHolder* b)
{
    if (a == NULL || b == NULL) {
        return false;
    }
    if (a == b) {
        return true;
    }
    // Exchanging a folder with something inside it would hang the folder below itself and turn the
    // parent chain into a loop.
    if (isInSubtree(a, b) || isInSubtree(b, a)) {
        return false;
    }
    unsigned int type = a->m_uiType;
    String name = a->m_strName;
    String appName = a->m_strAPPName;
    a->setContent(b->m_uiType, b->m_strName, b->m_strAPPName);
    b->setContent(type, name, appName);
    a->m_aryChildren.swapItems(b->m_aryChildren);
    // The grandchildren changed owner with the swap, so their links are set again on both sides.
    for (unsigned int i = 0; i < a->m_aryChildren.getCount(); ++i) {
        a->m_aryChildren.getItem(i)->m_pParent = a;
    }
    for (unsigned int i = 0; i < b->m_aryChildren.getCount(); ++i) {
        b->m_aryChildren.getItem(i)->m_pParent = b;
    }
    return true;
}

bool CDataAPPHolder::mergeAPPHolder(CDataAPPHolder* source, CDataAPPHolder* target)
{
    // Refuses a drop onto itself as well as a folder dropped into its own content, since a holder
    // counts as part of its own subtree.
    if (source == NULL || target == NULL || isInSubtree(target, source)) {
        return false;
    }
    CLogicBaseAPPManager* logic = CLogicBaseAPPManager::getInstance();
    unsigned int folderSize = logic != NULL ? logic->m_uiFolderPageHolderCount : 0;
    if (target->m_uiType == HOLDER_TYPE_FOLDER) {
        CDataAPPHolder* slot = target->findEmptyHolderFromTail();
        if (slot == NULL) {
            if (folderSize == 0) {
                return false;
            }
            // The old count marks where the new slots begin, so a partly added page can be taken
            // off again. Passing the full folderSize is fine, as the deletion stops at the end.
            unsigned int before = target->getAPPHolderCount();
            if (!target->appendAPPHolder(folderSize)) {
                target->deleteAPPHolder(before, folderSize);
                return false;
            }
            slot = target->findEmptyHolderFromTail();
        }
        // Moving into the folder is an exchange with an empty slot, which leaves source's former
        // place empty.
        return switchAPPHolder(source, slot);
    }
    if (target->m_uiType == HOLDER_TYPE_APP) {
        // The new folder has to take both applications, so it needs at least two slots.
        if (folderSize < 2) {
            return false;
        }
        // The new folder's page is built aside, so that running out of memory changes nothing.
        CDataAPPHolder page;
        page.m_uiType = HOLDER_TYPE_FOLDER;
        if (!page.appendAPPHolder(folderSize)) {
            return false;
        }
        // Target's application is copied to slot 0 before target itself turns into the folder and
        // loses its name and key.
        page.getAPPHolderByIndex(0)->setContent(HOLDER_TYPE_APP, target->m_strName, target->m_strAPPName);
        target->setContent(HOLDER_TYPE_FOLDER, String(L"Folder"), String());
        target->takeChildren(page.m_aryChildren);
        // Slot 1 is still empty, so the exchange brings source in and empties its old place.
        // Dropping A onto B gives a folder holding B, then A.
        return switchAPPHolder(target->getAPPHolderByIndex(1), source);
    }
    return true;
}

// Puts source into target's place by shifting the holders between target and a free slot by one.
// With left set, the free slot is sought at or before target first and after it only then;
// otherwise the other way round. For A, B, C, D, empty with A moved onto C, left gives B, C, A, D,
// empty and right gives empty, B, A, C, D.
bool CDataAPPHolder::moveWithShifting(CDataAPPHolder* source, CDataAPPHolder* target, bool left)
{
    if (source == NULL || target == NULL || (source != target && isInSubtree(target, source))) {
        return false;
    }
    CDataAPPHolder* parent = target->m_pParent;
    if (parent == NULL) {
        return false;
    }
    int index = parent->getAPPHolderIndex(target);
    if (index < 0) {
        return false;
    }
    // The empty slot is looked for before source is emptied: source's own slot counts as empty,
    // and a move that cannot be made leaves source as it was.
    unsigned int count = parent->getAPPHolderCount();
    unsigned int i = static_cast<unsigned int>(index);
    auto isFree = [parent, source](unsigned int k) {
        CDataAPPHolder* child = parent->getAPPHolderByIndex(k);
        return child != NULL && (child->isEmptyHolder() || child == source);
    };
    int found = -1;
    if (left) {
        // Starts at i itself, since k is lowered before its first use, and goes down to 0 without
        // the unsigned index wrapping into the loop.
        for (unsigned int k = i + 1; k-- > 0 && found < 0;) {
            found = isFree(k) ? static_cast<int>(k) : -1;
        }
        for (unsigned int k = i; k < count && found < 0; ++k) {
            found = isFree(k) ? static_cast<int>(k) : -1;
        }
    } else {
        for (unsigned int k = i; k < count && found < 0; ++k) {
            found = isFree(k) ? static_cast<int>(k) : -1;
        }
        for (unsigned int k = i + 1; k-- > 0 && found < 0;) {
            found = isFree(k) ? static_cast<int>(k) : -1;
        }
    }
    if (found < 0) {
        return false;
    }

    tagContent content;
    content.uiType = source->m_uiType;
    content.strName = source->m_strName;
    content.strAPPName = source->m_strAPPName;
    // The children are swapped out first, because the reset of source would delete them.
    content.aryChildren.swapItems(source->m_aryChildren);
    source->reset();

    unsigned int j = static_cast<unsigned int>(found);
    // Neighbouring exchanges carry the empty slot step by step to i, so the holders passed on the
    // way keep their order.
    if (j < i) {
        for (unsigned int k = j; k < i; ++k) {
            switchAPPHolder(parent->getAPPHolderByIndex(k), parent->getAPPHolderByIndex(k + 1));
        }
    } else if (j > i) {
        for (unsigned int k = j; k > i; --k) {
            switchAPPHolder(parent->getAPPHolderByIndex(k), parent->getAPPHolderByIndex(k - 1));
        }
    }
    target->reset();
    // After the shift, target is still the slot at i but its old content sits next door, so it can
    // take over source's. If source and target are the same, the content simply returns to its
    // place.
    target->setContent(content.uiType, content.strName, content.strAPPName);
    target->takeChildren(content.aryChildren);
    return true;
}

bool CDataAPPHolder::moveToLeftHolder(CDataAPPHolder* source, CDataAPPHolder* target)
{
    return moveWithShifting(source, target, true);
}

bool CDataAPPHolder::moveToRightHolder(CDataAPPHolder* source, CDataAPPHolder* target)
{
    return moveWithShifting(source, target, false);
}

// Dissolves a folder in which holder is the last one in use, by giving the folder's slot holder's
// content. Returns that slot, or NULL when nothing was changed. After success holder is deleted,
// so the caller has to go on with the returned pointer.
CDataAPPHolder* CDataAPPHolder::adjustAPPHolderInFolder(CDataAPPHolder* holder)
{
    if (holder == NULL || holder->m_pParent == NULL || holder->m_pParent->m_uiType != HOLDER_TYPE_FOLDER) {
        return NULL;
    }
    CDataAPPHolder* folder = holder->m_pParent;
    for (unsigned int i = 0; i < folder->getAPPHolderCount(); ++i) {
        CDataAPPHolder* child = folder->getAPPHolderByIndex(i);
        if (child != holder && child != NULL && !child->isEmptyHolder()) {
            return NULL;
        }
    }
    tagContent content;
    content.uiType = holder->m_uiType;
    content.strName = holder->m_strName;
    content.strAPPName = holder->m_strAPPName;
    // Moved aside first, since holder is destroyed together with the folder's other slots.
    content.aryChildren.swapItems(holder->m_aryChildren);
    folder->setContent(content.uiType, content.strName, content.strAPPName);
    folder->takeChildren(content.aryChildren); // deletes the former children, holder among them
    return folder;
}

// ---------------------------------------------------------------------------------------------
// XML.

void CDataAPPHolder::parseFrom(CSXMLElement* element)
{
    parseFrom(element, 1);
}

void CDataAPPHolder::parseFrom(CSXMLElement* element, unsigned int depth)
{
    // Comes before the NULL test, so a missing element leaves an empty holder rather than the old
    // content.
    reset();
    if (element == NULL) {
        return;
    }
    m_strName = element->getAttributeString(ATTR_NAME);
    m_strAPPName = element->getAttributeString(ATTR_APP_NAME);
    m_uiType = element->getAttributeUInt(ATTR_TYPE);
    for (unsigned int i = 0; i < element->getChildCount(); ++i) {
        CSXMLElement* item = element->getChild(i);
        if (item == NULL || item->getName() != ELEMENT_ITEM) {
            continue;
        }
        // Bounds the recursion, as the depth comes from the XML. What has been read up to this
        // level is kept.
        if (depth >= MAX_PARSE_DEPTH) {
            CLog::warning2(TAG, L"CDataAPPHolder::parseFrom: holders nested deeper than %u are left out",
                           MAX_PARSE_DEPTH);
            return;
        }
        CDataAPPHolder* holder = new CDataAPPHolder();
        if (holder == NULL || !m_aryChildren.addItem(holder)) {
            delete holder;
            CLog::error2(TAG, L"CDataAPPHolder::parseFrom: out of memory, the rest is not read");
            return;
        }
        holder->m_pParent = this;
        // The nested call starts with a reset, which does not touch the parent link set just
        // before.
        holder->parseFrom(item, depth + 1);
    }
}

// Writes the attributes that parseFrom reads. Empty slots are written too, because a holder's
// position is given only by its order among the items.
void CDataAPPHolder::saveTo(CSXMLElement* element) const
{
    if (element == NULL) {
        return;
    }
    element->setAttributeString(ATTR_NAME, m_strName);
    element->setAttributeString(ATTR_APP_NAME, m_strAPPName);
    element->setAttributeInt(ATTR_TYPE, static_cast<int>(m_uiType));
    for (unsigned int i = 0; i < m_aryChildren.getCount(); ++i) {
        CSXMLElement* item = element->addChild(ELEMENT_ITEM);
        if (item == NULL) {
            CLog::error2(TAG, L"CDataAPPHolder::saveTo: out of memory, the rest is not written");
            // What was written before stays in the element, so the XML may hold only part of the
            // tree.
            return;
        }
        m_aryChildren.getItem(i)->saveTo(item);
    }
}

} // namespace Tavrel
