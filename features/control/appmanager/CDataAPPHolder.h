// CDataAPPHolder: one slot of the launcher's layout: an empty slot, an application, a folder
// (whose children are its slots) or one of the two roots (home pages, shortcut pages). The tree
// follows the installed applications, carries out the user's drag operations and is kept as XML
// in the app manager's data. Page sizes and application look-ups come from the app-manager
// logic singleton.
#pragma once

#include "containers/Array.h"
#include "features/control/appmanager/APPManagerRecords.h"
#include "platform/framework/base/Object.h"
#include "platform/framework/base/String.h"

namespace Tavrel {

class CSXMLElement;

// Framework thread only.
class CDataAPPHolder : public Object {
public:
    enum EHolderType {
        HOLDER_TYPE_HOME_ROOT = 0,
        HOLDER_TYPE_SHORTCUT_ROOT = 1,
        HOLDER_TYPE_FOLDER = 2,
        HOLDER_TYPE_EMPTY = 3,
        HOLDER_TYPE_APP = 4
    };
    enum EHolderOperation {
        HOLDER_OPERATION_SWITCH = 1,
        HOLDER_OPERATION_MERGE = 2,
        HOLDER_OPERATION_MOVE_LEFT = 3,
        HOLDER_OPERATION_MOVE_RIGHT = 4
    };
    // Holder levels read from XML, the element itself being level 1; deeper "HolderItem"
    // elements are left out (the launcher's own trees are root, folder, item).
    static constexpr unsigned int MAX_PARSE_DEPTH = 32;

    // An empty slot without parent or children.
    CDataAPPHolder();
    // Deletes the children.
    virtual ~CDataAPPHolder();

    // Type 3, both names empty, children deleted; the parent stays.
    virtual void reset() override;

    // --- look-ups on the direct children ---
    unsigned int getAPPHolderCount() const { return m_aryChildren.getCount(); }
    // NULL when index is not below the count.
    CDataAPPHolder* getAPPHolderByIndex(unsigned int index) const { return m_aryChildren.getItem(index); }
    // The first child whose display name (m_strName) equals name; NULL when none.
    CDataAPPHolder* getAPPHolderByName(const String& name) const;
    // -1 when holder is not a child.
    int getAPPHolderIndex(CDataAPPHolder* holder) const;
    // The logic's application named by m_strAPPName; NULL when none (or no logic).
    CDataAPP* getAPP() const;
    // Depth first in the subtree at holder: the first application holder naming appName.
    static CDataAPPHolder* findAPPHolder(const String& appName, CDataAPPHolder* holder);
    // The first holder of the trailing run of empty children; NULL when there are no children
    // or the last one is not empty.
    CDataAPPHolder* findEmptyHolderFromTail() const;
    // True when holder is node or lies below it.
    static bool isInSubtree(const CDataAPPHolder* holder, const CDataAPPHolder* node);

    // --- changes ---
    // Appends count empty holders; false when memory ran out (those that fit are kept).
    bool appendAPPHolder(unsigned int count);
    // count times: deletes the child at first, while there is one.
    void deleteAPPHolder(unsigned int first, unsigned int count);
    // Deletes the first child that is holder; nothing when absent.
    void deleteAPPHolder(CDataAPPHolder* holder);
    // Drops the trailing partial page and every whole page that are all empty (roots and
    // folders; nothing when their page size is 0).
    void deleteRedundantHolder();
    // Shortcut root only: whole pages for count applications, the first count children made
    // the applications 0 to count-1 of apps.
    void fillHolderByAPP(unsigned int count, Array<CDataAPP>& apps);
    // Roots only: the home root gives each application no holder names a slot at the end of its
    // pages; both roots then drop what is no longer installed.
    void matchHolderWithAPPList(Array<CDataAPP>& apps);
    // Empties the application holders whose application is not in apps (folders recursively),
    // drops redundant pages, and leaves a root with one empty page at least.
    void removeUninstallAPP(Array<CDataAPP>& apps);

    // Operation 1 to 4 with this holder as the moved one. False for a NULL target, a target
    // that is not a folder, empty slot or application, an operation outside 1 to 4, and
    // whatever the operation refuses.
    bool moveTo(CDataAPPHolder* target, EHolderOperation operation);
    // The contents (type, names, children) change places. Refused (false) when one holder lies
    // inside the other: it would become its own ancestor.
    static bool switchAPPHolder(CDataAPPHolder* a, CDataAPPHolder* b);
    // Drops source onto target: into a folder's first trailing empty slot (a page is added when
    // it is full), or onto an application, which becomes a folder "Folder" holding both. False,
    // with nothing changed, when the folder size allows no page, or when target is source or
    // lies inside it.
    static bool mergeAPPHolder(CDataAPPHolder* source, CDataAPPHolder* target);
    // Inserts source's content at target's place, shifting the holders between target and the
    // nearest empty slot of target's parent (searched toward the front first for the left move,
    // toward the end first for the right one). False, with nothing changed, when target has no
    // parent, is not found in it, its parent holds no empty slot (source's own slot counts
    // when they share the parent), or target lies inside source.
    static bool moveToLeftHolder(CDataAPPHolder* source, CDataAPPHolder* target);
    static bool moveToRightHolder(CDataAPPHolder* source, CDataAPPHolder* target);
    // After an item was taken out of a folder: a folder whose only non-empty child is holder
    // becomes what holder was; returns the folder, or NULL when nothing changed.
    static CDataAPPHolder* adjustAPPHolderInFolder(CDataAPPHolder* holder);

    // --- XML: attributes "Name", "APPName", "Type", children "HolderItem" ---
    // Replaces this holder and its subtree with the element's.
    void parseFrom(CSXMLElement* element);
    void saveTo(CSXMLElement* element) const;

    CDataAPPHolder* m_pParent; // not owned: the holder whose child list holds this one
    unsigned int m_uiType;
    String m_strName;          // display name; "Folder" for a folder made by a merge
    String m_strAPPName;       // the application's m_strName in an application holder
    Array<CDataAPPHolder> m_aryChildren; // owning

    TAVREL_DECLARE_ALLOCATOR("CDataAPPHolder")

private:
    CDataAPPHolder(const CDataAPPHolder&);
    CDataAPPHolder& operator=(const CDataAPPHolder&);

    bool isEmptyHolder() const { return m_uiType == HOLDER_TYPE_EMPTY; }
    // Takes other's children over (other is left with none) and makes this their parent.
    void takeChildren(Array<CDataAPPHolder>& children);
    void setContent(unsigned int type, const String& name, const String& appName);
    // The page size of this root or folder, 0 for other types.
    unsigned int getPageSize() const;
    bool isPageEmpty(unsigned int first, unsigned int count) const;
    // Pads the children to whole pages of size (an empty list gets one page).
    bool padToPage(unsigned int size);
    static bool moveWithShifting(CDataAPPHolder* source, CDataAPPHolder* target, bool left);
    void parseFrom(CSXMLElement* element, unsigned int depth);
};

} // namespace Tavrel
