// The records the media features share: the browse answers and their items (built by the media
// services, read by the browsers), the browser-error signal, the argument records of the media
// proxies (which carry clones of the caller's items) and their packing kinds.
#pragma once

#include <tuple>

#include "containers/Array.h"
#include "containers/Array2.h"
#include "containers/Compare.h"
#include "containers/Map.h"
#include "features/framework/FeaturePattern.h"
#include "features/media/common/CDataMediaItem.h"
#include "features/media/common/MediaTypes.h"
#include "platform/framework/base/Object.h"
#include "platform/framework/base/String.h"
#include "platform/framework/service/CBaseData.h"

// The browse rows (ids 0 to 5) that the video, audio and image method tables begin with, in the
// tables' form M(X, id, method, packing kind, argument types before the caller id...). Items travel
// as clones owned by their records; a NULL item sends nothing.
#define TAVREL_METHODS_MEDIA_BROWSE(M, X)                                                                       \
    M(X, 0, setDeviceType, Value(unsigned int), EMediaDeviceType)                                               \
    M(X, 1, requestChildItemCount, Clone(CDataMediaItem), CDataMediaItem*)                                      \
    M(X, 2, requestChildItems, Kind(::Tavrel::Pack::ItemInv<CData_Inv_requestChildItems>), CDataMediaItem*,     \
      unsigned int, unsigned int)                                                                               \
    M(X, 3, searchChildItem, Kind(::Tavrel::Pack::ItemInv<CData_Inv_searchChildItem>), CDataMediaItem*,         \
      const String&, bool)                                                                                      \
    M(X, 4, requestSearchedChildItemResult, Kind(::Tavrel::Pack::ItemInv<CData_Inv_requestSearchedChildItemResult>), \
      CDataMediaItem*, unsigned int, unsigned int)                                                              \
    M(X, 5, syncToMediaServer, Inv(CData_Inv_syncToMediaServer), EMediaDeviceType, const Array2<String>&,       \
      ESyncToMediaMode)

namespace Tavrel {

// Property name -> text of one answered item; owns its value Strings.
typedef Map<String, String, tagStringCompare> MapMediaProperty;

// One item of a browse answer: id, kind and properties for CDataMediaItem::setProperty.
class CData_MediaItem : public Object {
public:
    CData_MediaItem() : m_uiID(0), m_eType(MEDIA_ITEM_NONE), m_mapProperty(), m_strName() {}
    virtual ~CData_MediaItem() {}

    // Adds (or keeps the first of) a property; false when memory runs out.
    bool addProperty(const String& key, const String& value)
    {
        String* copy = new String(value);
        if (copy == NULL) {
            return false;
        }
        if (!m_mapProperty.addItem(key, copy)) { // the key is there already, or no memory
            delete copy;
        }
        return true;
    }

    unsigned int m_uiID;
    EMediaItemType m_eType;
    MapMediaProperty m_mapProperty;
    String m_strName; // left empty: readers take the "name" property

    TAVREL_DECLARE_ALLOCATOR("CData_MediaItem")
};

// Response of requestChildItemCount: the parent named by kind, id and name, and its child count.
class CData_Rsp_requestChildItemCount : public CBaseData {
public:
    CData_Rsp_requestChildItemCount() : m_uiParentID(0), m_eParentType(MEDIA_ITEM_NONE), m_strParentName(), m_uiCount(0) {}
    virtual ~CData_Rsp_requestChildItemCount() {}

    void setParent(const CDataMediaItem* parent)
    {
        m_uiParentID = parent->getID();
        m_eParentType = parent->getType();
        m_strParentName = parent->getName();
    }

    unsigned int m_uiParentID;
    EMediaItemType m_eParentType;
    String m_strParentName;
    unsigned int m_uiCount;

    TAVREL_DECLARE_ALLOCATOR("CData_Rsp_requestChildItemCount")
};

// Response of requestChildItems: the parent, the start index and the items from it on.
class CData_Rsp_requestChildItems : public CBaseData {
public:
    CData_Rsp_requestChildItems() : m_uiParentID(0), m_eParentType(MEDIA_ITEM_NONE), m_strParentName(), m_uiStartIndex(0), m_aryItems() {}
    virtual ~CData_Rsp_requestChildItems() {}

    void setParent(const CDataMediaItem* parent)
    {
        m_uiParentID = parent->getID();
        m_eParentType = parent->getType();
        m_strParentName = parent->getName();
    }

    unsigned int m_uiParentID;
    EMediaItemType m_eParentType;
    String m_strParentName;
    unsigned int m_uiStartIndex;
    Array<CData_MediaItem> m_aryItems; // owned

    TAVREL_DECLARE_ALLOCATOR("CData_Rsp_requestChildItems")
};

// The search answers have the browse answers' layout.
class CData_Rsp_searchChildItem : public CData_Rsp_requestChildItemCount {
public:
    TAVREL_DECLARE_ALLOCATOR("CData_Rsp_searchChildItem")
};
class CData_Rsp_requestSearchedChildItemResult : public CData_Rsp_requestChildItems {
public:
    TAVREL_DECLARE_ALLOCATOR("CData_Rsp_requestSearchedChildItemResult")
};

// Signal 2007 of the media services.
class CData_Sig_Media_browserError : public CBaseData {
public:
    CData_Sig_Media_browserError() : m_eMediaType(MEDIA_TYPE_NONE), m_uiErrorCode(0) {}
    virtual ~CData_Sig_Media_browserError() {}

    EMediaType m_eMediaType;
    unsigned int m_uiErrorCode;

    TAVREL_DECLARE_ALLOCATOR("CData_Sig_Media_browserError")
};

// --- argument records of the media proxies; each owns the item clones it holds ---

class CData_Inv_requestChildItems : public Object {
public:
    CData_Inv_requestChildItems() : m_pItem(NULL), m_uiStart(0), m_uiCount(0) {}
    virtual ~CData_Inv_requestChildItems() { delete m_pItem; }
    CDataMediaItem* m_pItem; // owned: the clone
    unsigned int m_uiStart;
    unsigned int m_uiCount;
    TAVREL_INV_FIELDS(m_pItem, m_uiStart, m_uiCount)
    bool cloneItems() { return (m_pItem = m_pItem != NULL ? m_pItem->clone() : NULL) != NULL; }
    TAVREL_DECLARE_ALLOCATOR("CData_Inv_requestChildItems")
};

class CData_Inv_requestSearchedChildItemResult : public CData_Inv_requestChildItems {
public:
    TAVREL_DECLARE_ALLOCATOR("CData_Inv_requestSearchedChildItemResult")
};

class CData_Inv_searchChildItem : public Object {
public:
    CData_Inv_searchChildItem() : m_pItem(NULL), m_strKeyword(), m_bFlag(false) {}
    virtual ~CData_Inv_searchChildItem() { delete m_pItem; }
    CDataMediaItem* m_pItem; // owned: the clone
    String m_strKeyword;
    bool m_bFlag;
    TAVREL_INV_FIELDS(m_pItem, m_strKeyword, m_bFlag)
    bool cloneItems() { return (m_pItem = m_pItem != NULL ? m_pItem->clone() : NULL) != NULL; }
    TAVREL_DECLARE_ALLOCATOR("CData_Inv_searchChildItem")
};

// Members in this order (device, mode, files), filled from the arguments (device, files, mode).
class CData_Inv_syncToMediaServer : public Object {
public:
    CData_Inv_syncToMediaServer() : m_eDeviceType(MEDIA_DEVICE_NONE), m_eMode(SYNC_FILES_DELETED), m_aryFiles() {}
    virtual ~CData_Inv_syncToMediaServer() {}
    EMediaDeviceType m_eDeviceType;
    ESyncToMediaMode m_eMode;
    Array2<String> m_aryFiles;
    TAVREL_INV_FIELDS(m_eDeviceType, m_aryFiles, m_eMode)
    TAVREL_DECLARE_ALLOCATOR("CData_Inv_syncToMediaServer")
};

namespace Pack {

// The arguments into the members of a new R (its tie(), in argument order), then R::cloneItems
// replaces the caller's item pointers with clones (on failure it leaves only clones, or NULL, for
// the destructor). A NULL item, or a clone that cannot be made, sends nothing.
template <class R>
struct ItemInv {
    template <class... A>
    static bool pack(Object*& out, const A&... args)
    {
        out = NULL;
        R* record = new R(); // freed by the framework after dispatch
        if (record == NULL) {
            return false;
        }
        record->tie() = std::forward_as_tuple(args...);
        if (!record->cloneItems()) {
            delete record;
            return false;
        }
        out = record;
        return true;
    }
    template <class... P, class F>
    static void unpack(Object* record, F&& fn)
    {
        if (record != NULL) {
            std::apply(fn, static_cast<R*>(record)->tie());
        }
    }
};

// An item's clone, or NULL for a NULL item (which is still sent).
struct NullableClone {
    static bool pack(Object*& out, const CDataMediaItem* item)
    {
        out = item != NULL ? item->clone() : NULL;
        return item == NULL || out != NULL;
    }
    template <class P1, class F>
    static void unpack(Object* record, F&& fn)
    {
        fn(static_cast<CDataMediaItem*>(record));
    }
};

} // namespace Pack
} // namespace Tavrel
