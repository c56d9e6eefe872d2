// The media item tree: child slots, search, cloning and the browse answers' property keys.
#include "features/media/common/CDataMediaItem.h"

#include <cwchar>

#include "platform/framework/io/CFile.h"

namespace Tavrel {

namespace {

// Keys compare exactly; the length turns most of them away before a character is read.
template <size_t N>
bool isKey(const String& key, const wchar_t (&text)[N])
{
    // N counts the literal's closing zero: L"name" has N = 5, so the key must be 4 characters long
    // and all 4 must match. "names" fails on length, "Name" on its first character.
    return key.length() == N - 1 && std::wmemcmp(key.getBuffer(), text, N - 1) == 0;
}

} // namespace

CDataMediaItem::CDataMediaItem(EMediaItemType type)
    : Object(), m_pParent(NULL), m_eType(type), m_uiID(0), m_strName(), m_uiFileSize(0), m_bSelected(false),
      m_aryChildren(), m_uiLoadedChildren(0), m_bChildrenHandedOut(false)
{
}

CDataMediaItem::~CDataMediaItem() {}

CDataMediaItem* CDataMediaItem::clone() const
{
    return NULL;
}

// Slots, loaded count and handed-out mark are left out, so the target keeps its own children.
// Copying the slots would give two items ownership of the same children.
void CDataMediaItem::cloneTo(CDataMediaItem* target) const
{
    if (target == NULL) {
        return;
    }
    target->m_pParent = m_pParent;
    target->m_eType = m_eType;
    target->m_uiID = m_uiID;
    target->m_strName = m_strName;
    target->m_uiFileSize = m_uiFileSize;
    target->m_bSelected = m_bSelected;
}

// The result tells whether the key was used. The derived classes try their own keys first and come
// here last, so a key nobody knows is dropped without a sign.
bool CDataMediaItem::setBaseProperty(const String& key, const String& value)
{
    if (isKey(key, L"name")) {
        m_strName = value;
        return true;
    }
    if (isKey(key, L"filesize")) {
        m_uiFileSize = String::toUInt(value);
        return true;
    }
    return false;
}

void CDataMediaItem::setProperty(const String& key, const String& value)
{
    setBaseProperty(key, value);
}

void CDataMediaItem::deleteFile() {}

void CDataMediaItem::addFilePathToList(Array2<String>&) {}

// A new item class needs a case here, or both createChild forms return NULL for its kind and add
// nothing.
CDataMediaItem* CDataMediaItem::createMediaItem(EMediaItemType type)
{
    switch (type) {
    case MEDIA_ITEM_AUDIO_SONG: return new CDataAudioSong();
    case MEDIA_ITEM_AUDIO_ARTIST: return new CDataAudioArtist();
    case MEDIA_ITEM_AUDIO_ALBUM: return new CDataAudioAlbum();
    case MEDIA_ITEM_AUDIO_GENRES: return new CDataAudioGenres();
    case MEDIA_ITEM_AUDIO_COMPOSER: return new CDataAudioComposer();
    case MEDIA_ITEM_AUDIO_YEAR: return new CDataAudioYear();
    case MEDIA_ITEM_AUDIO_BOOK: return new CDataAudioBook();
    case MEDIA_ITEM_AUDIO_PODCAST: return new CDataAudioPodCast();
    case MEDIA_ITEM_AUDIO_PLAYLIST: return new CDataAudioPlayList();
    case MEDIA_ITEM_AUDIO_FAVORITE: return new CDataAudioFavorite();
    case MEDIA_ITEM_AUDIO_FOLDER: return new CDataAudioFolder();
    case MEDIA_ITEM_VIDEO_FILE: return new CDataVideoFile();
    case MEDIA_ITEM_VIDEO_FOLDER: return new CDataVideoFolder();
    case MEDIA_ITEM_IMAGE_FILE: return new CDataImageFile();
    case MEDIA_ITEM_IMAGE_FOLDER: return new CDataImageFolder();
    case MEDIA_ITEM_DISK_FILE: return new CDataDiskFile();
    case MEDIA_ITEM_DISK_FOLDER: return new CDataDiskFolder();
    default: return NULL;
    }
}

// --- child slots ---

void CDataMediaItem::initChildren(unsigned int count)
{
    m_aryChildren.clear();
    // A failed resize ends with no slots at all, so getChildSize gives 0 and createChild with an
    // index returns NULL for every index.
    if (!m_aryChildren.resize(count)) {
        m_aryChildren.clear();
    }
    m_uiLoadedChildren = 0;
}

unsigned int CDataMediaItem::countLoadedChildren() const
{
    unsigned int n = 0;
    for (unsigned int i = 0; i < m_aryChildren.getCount(); ++i) {
        if (m_aryChildren.getItem(i) != NULL) {
            ++n;
        }
    }
    return n;
}

unsigned int CDataMediaItem::getChildRealSize()
{
    // Nothing sets the mark back, not even initChildren or deleteAllChild, because a caller may
    // still hold the array reference and change slots through it. Until then the stored count
    // saves a walk over the slots.
    return m_bChildrenHandedOut ? countLoadedChildren() : m_uiLoadedChildren;
}

CDataMediaItem* CDataMediaItem::getChildByIndex(unsigned int index)
{
    return m_aryChildren.getItem(index);
}

CDataMediaItem* CDataMediaItem::createChild(EMediaItemType type, unsigned int index)
{
    // Slots are not added here: after initChildren(3), indexes 0 to 2 can be filled and index 3
    // gives NULL.
    if (index >= m_aryChildren.getCount()) {
        return NULL;
    }
    CDataMediaItem* present = m_aryChildren.getItem(index);
    // An item already in the slot wins even when its kind differs from type, and the count stays
    // as it is. Asking twice for the same index therefore never replaces a child that others may
    // point to.
    if (present != NULL) {
        return present;
    }
    CDataMediaItem* item = createMediaItem(type);
    if (item == NULL) {
        return NULL;
    }
    item->m_pParent = this;
    m_aryChildren.setItem(index, item);
    ++m_uiLoadedChildren;
    return item;
}

CDataMediaItem* CDataMediaItem::createChild(EMediaItemType type)
{
    CDataMediaItem* item = createMediaItem(type);
    if (item == NULL) {
        return NULL;
    }
    item->m_pParent = this;
    // The new child goes behind all slots, empty ones included: after initChildren(3) it gets
    // index 3. If the array cannot take it, nobody owns it yet, so it is deleted here.
    if (!m_aryChildren.addItem(item)) {
        delete item;
        return NULL;
    }
    ++m_uiLoadedChildren;
    return item;
}

void CDataMediaItem::addChild(CDataMediaItem* item)
{
    // The array owns its items, so the same pointer in two slots would be deleted twice. NULL is
    // refused because it marks a slot that is announced but not loaded.
    if (item == NULL || getChildIndex(item) >= 0) {
        return;
    }
    // From here on the array owns the item. Its parent is still the old one, so isAncestorOf does
    // not see it below this item until setParent is called.
    if (m_aryChildren.addItem(item)) {
        ++m_uiLoadedChildren;
    }
}

void CDataMediaItem::deleteChild(CDataMediaItem* item)
{
    // The match is by pointer, so a clone of a child deletes nothing. After a hit the caller's
    // pointer must not be used again, as the child goes with its slot.
    int index = getChildIndex(item);
    if (index >= 0) {
        deleteChildByIndex(static_cast<unsigned int>(index));
    }
}

void CDataMediaItem::deleteChildByIndex(unsigned int index)
{
    // Read before the deletion, since afterwards the slot can no longer tell whether it held an
    // item. With 5 slots and 3 loaded, deleting a loaded one gives a count of 2, while deleting an
    // empty one leaves 3.
    bool loaded = m_aryChildren.getItem(index) != NULL;
    if (m_aryChildren.deleteItem(index) && loaded) {
        --m_uiLoadedChildren;
    }
}

// Leaves no slots either, so new children can only be appended until initChildren announces slots
// again.
void CDataMediaItem::deleteAllChild()
{
    m_aryChildren.clear();
    m_uiLoadedChildren = 0;
}

// Looks at direct children only and returns the first match in slot order. NULL can also mean that
// the child is announced but not loaded yet.
CDataMediaItem* CDataMediaItem::getChildByName(const String& name)
{
    for (unsigned int i = 0; i < m_aryChildren.getCount(); ++i) {
        CDataMediaItem* child = m_aryChildren.getItem(i);
        if (child != NULL && child->m_strName == name) {
            return child;
        }
    }
    return NULL;
}

CDataMediaItem* CDataMediaItem::getChildByID(unsigned int id)
{
    for (unsigned int i = 0; i < m_aryChildren.getCount(); ++i) {
        CDataMediaItem* child = m_aryChildren.getItem(i);
        if (child != NULL && child->m_uiID == id) {
            return child;
        }
    }
    return NULL;
}

int CDataMediaItem::getChildIndex(CDataMediaItem* item)
{
    // Empty slots hold NULL, so without this check a NULL item would match the first of them, and
    // deleteChild(NULL) would remove an announced slot.
    if (item == NULL) {
        return -1;
    }
    for (unsigned int i = 0; i < m_aryChildren.getCount(); ++i) {
        if (m_aryChildren.getItem(i) == item) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Marks only the children loaded at this moment, one level deep; one loaded later starts
// unselected. The result is true even when there was nothing to mark.
bool CDataMediaItem::selectAllChildren()
{
    for (unsigned int i = 0; i < m_aryChildren.getCount(); ++i) {
        CDataMediaItem* child = m_aryChildren.getItem(i);
        if (child != NULL) {
            child->m_bSelected = true;
        }
    }
    return true;
}

bool CDataMediaItem::cancelSelectAllChildren()
{
    for (unsigned int i = 0; i < m_aryChildren.getCount(); ++i) {
        CDataMediaItem* child = m_aryChildren.getItem(i);
        if (child != NULL) {
            child->m_bSelected = false;
        }
    }
    return true;
}

bool CDataMediaItem::isAncestorOf(const CDataMediaItem* item) const
{
    // Starting at the parent keeps the item itself out. Only parent pointers are followed, so a
    // clone of a child also counts as a descendant although it is in no slot. Every parent on the
    // way up must still exist.
    for (const CDataMediaItem* p = item != NULL ? item->m_pParent : NULL; p != NULL; p = p->m_pParent) {
        if (p == this) {
            return true;
        }
    }
    return false;
}

// --- identity and search ---

bool CDataMediaItem::isSameItem(EMediaItemType type, unsigned int id, const String& name) const
{
    // Compares values, not pointers, so an item and its clone are the same until one of them gets
    // another kind, id or name. The id alone does not decide.
    return m_eType == type && m_uiID == id && m_strName == name;
}

bool CDataMediaItem::isSameItem(CDataMediaItem* item) const
{
    return item != NULL && isSameItem(item->m_eType, item->m_uiID, item->m_strName);
}

// Hits are added to what result already holds, so the caller clears it if needed. The pointers
// remain owned by the tree and end with their items. Children that are not loaded cannot be found.
void CDataMediaItem::findSameItem(EMediaItemType type, unsigned int id, const String& name,
                                  Array2<CDataMediaItem*>& result)
{
    if (isSameItem(type, id, name)) {
        result.addItem(this);
    }
    for (unsigned int i = 0; i < m_aryChildren.getCount(); ++i) {
        CDataMediaItem* child = m_aryChildren.getItem(i);
        if (child != NULL) {
            child->findSameItem(type, id, name, result);
        }
    }
}

void CDataMediaItem::findSameItem(CDataMediaItem* item, Array2<CDataMediaItem*>& result)
{
    if (item != NULL) {
        findSameItem(item->m_eType, item->m_uiID, item->m_strName, result);
    }
}

void CDataMediaItem::findItem(EMediaItemType type, bool recursive, Array2<CDataMediaItem*>& result)
{
    for (unsigned int i = 0; i < m_aryChildren.getCount(); ++i) {
        CDataMediaItem* child = m_aryChildren.getItem(i);
        if (child != NULL && child->m_eType == type) {
            result.addItem(child);
        }
    }
    if (!recursive) {
        return;
    }
    // A second pass puts direct hits ahead of deeper ones. For an album holding song s1, followed
    // by a song s2 beside it, a search for songs gives s2 and then s1. Children of the wanted kind
    // are searched too.
    for (unsigned int i = 0; i < m_aryChildren.getCount(); ++i) {
        CDataMediaItem* child = m_aryChildren.getItem(i);
        if (child != NULL) {
            child->findItem(type, true, result);
        }
    }
}

// --- the classes ---

#define TAVREL_CLONE_AS(Class)                  \
    CDataMediaItem* Class::clone() const        \
    {                                           \
        Class* item = new Class();              \
        if (item != NULL) {                     \
            cloneTo(item);                      \
        }                                       \
        return item;                            \
    }

// Written out because the constructor needs kind and id, while the clone macro calls a constructor
// without arguments.
CDataMediaItem* CDataMediaGroup::clone() const
{
    CDataMediaGroup* item = new CDataMediaGroup(m_eType, m_uiID);
    if (item != NULL) {
        cloneTo(item);
    }
    return item;
}

TAVREL_CLONE_AS(CDataAudioSong)

void CDataAudioSong::cloneTo(CDataMediaItem* target) const
{
    CDataMediaItem::cloneTo(target);
    // The cast gives NULL for a target of another class, and also for a NULL target. The base
    // fields are copied by then, so a target of another class still receives those.
    CDataAudioSong* song = dynamic_cast<CDataAudioSong*>(target);
    if (song == NULL) {
        return;
    }
    song->m_strArtist = m_strArtist;
    song->m_strAlbum = m_strAlbum;
    song->m_strGenres = m_strGenres;
    song->m_strComposer = m_strComposer;
    song->m_strYear = m_strYear;
    song->m_strFilePath = m_strFilePath;
    song->m_strCoverImagePath = m_strCoverImagePath;
    song->m_uiTotalTime = m_uiTotalTime;
    song->m_bFavorite = m_bFavorite;
}

void CDataAudioSong::setProperty(const String& key, const String& value)
{
    if (isKey(key, L"artist")) {
        m_strArtist = value;
    } else if (isKey(key, L"album")) {
        m_strAlbum = value;
    } else if (isKey(key, L"genres")) {
        m_strGenres = value;
    } else if (isKey(key, L"composer")) {
        m_strComposer = value;
    } else if (isKey(key, L"year")) {
        m_strYear = value;
    } else if (isKey(key, L"songpath")) {
        m_strFilePath = value;
    } else if (isKey(key, L"coverpath")) {
        m_strCoverImagePath = value;
    } else if (isKey(key, L"totaltime")) {
        m_uiTotalTime = String::toUInt(value);
    } else if (isKey(key, L"favorite")) {
        // Any other value clears the mark, "1" included; the text is not read as a number.
        m_bFavorite = value == L"true";
    } else {
        // "name" and "filesize" arrive here, as does any key this class does not know.
        setBaseProperty(key, value);
    }
}

void CDataAudioSong::deleteFile()
{
    // Only the file goes: the item stays in the tree and keeps its path, and the caller gets no
    // result.
    if (!m_strFilePath.isEmpty()) {
        CFile::deleteFile(m_strFilePath);
    }
}

void CDataAudioSong::addFilePathToList(Array2<String>& list)
{
    // Each call adds exactly one entry, so whoever reads the list must expect empty strings.
    list.addItem(m_strFilePath);
}

TAVREL_CLONE_AS(CDataAudioAlbum)

void CDataAudioAlbum::cloneTo(CDataMediaItem* target) const
{
    CDataMediaItem::cloneTo(target);
    CDataAudioAlbum* album = dynamic_cast<CDataAudioAlbum*>(target);
    if (album != NULL) {
        album->m_strCoverPath = m_strCoverPath;
    }
}

void CDataAudioAlbum::setProperty(const String& key, const String& value)
{
    // The same key fills the cover image path in a song; the item's class decides which field it
    // reaches.
    if (isKey(key, L"coverpath")) {
        m_strCoverPath = value;
    } else {
        setBaseProperty(key, value);
    }
}

// Supplies the bodies for the members that TAVREL_FOLDER_MEDIA_ITEM declares in the header, so a
// new folder kind needs both macros and a case in createMediaItem. Folders do not override
// deleteFile, so calling it on one leaves the files below alone.
#define TAVREL_FOLDER_MEDIA_ITEM_DEFINE(Class)                                \
    TAVREL_CLONE_AS(Class)                                                    \
    void Class::cloneTo(CDataMediaItem* target) const                         \
    {                                                                         \
        CDataMediaItem::cloneTo(target);                                      \
        Class* folder = dynamic_cast<Class*>(target);                         \
        if (folder != NULL) {                                                 \
            folder->m_strFolderPath = m_strFolderPath;                        \
        }                                                                     \
    }                                                                         \
    void Class::setProperty(const String& key, const String& value)           \
    {                                                                         \
        if (isKey(key, L"folderpath")) {                                           \
            m_strFolderPath = value;                                          \
        } else {                                                              \
            setBaseProperty(key, value);                                      \
        }                                                                     \
    }

TAVREL_FOLDER_MEDIA_ITEM_DEFINE(CDataAudioFolder)
TAVREL_FOLDER_MEDIA_ITEM_DEFINE(CDataVideoFolder)
TAVREL_FOLDER_MEDIA_ITEM_DEFINE(CDataImageFolder)
TAVREL_FOLDER_MEDIA_ITEM_DEFINE(CDataDiskFolder)

TAVREL_CLONE_AS(CDataVideoFile)

void CDataVideoFile::cloneTo(CDataMediaItem* target) const
{
    CDataMediaItem::cloneTo(target);
    CDataVideoFile* video = dynamic_cast<CDataVideoFile*>(target);
    if (video != NULL) {
        video->m_strVideoPath = m_strVideoPath;
        video->m_strThumbnailPath = m_strThumbnailPath;
    }
}

void CDataVideoFile::setProperty(const String& key, const String& value)
{
    if (isKey(key, L"videopath")) {
        m_strVideoPath = value;
    } else if (isKey(key, L"thumbnailpath")) {
        m_strThumbnailPath = value;
    } else {
        setBaseProperty(key, value);
    }
}

void CDataVideoFile::deleteFile()
{
    if (!m_strVideoPath.isEmpty()) {
        // The thumbnail file is left in place.
        CFile::deleteFile(m_strVideoPath);
    }
}

void CDataVideoFile::addFilePathToList(Array2<String>& list)
{
    list.addItem(m_strVideoPath);
}

TAVREL_CLONE_AS(CDataImageFile)

void CDataImageFile::cloneTo(CDataMediaItem* target) const
{
    CDataMediaItem::cloneTo(target);
    CDataImageFile* image = dynamic_cast<CDataImageFile*>(target);
    if (image != NULL) {
        image->m_strImagePath = m_strImagePath;
        // The time is copied along with the path instead of calling setImagePath, so cloning reads
        // nothing from the disk and the clone keeps the time its source had.
        image->m_llLastModifyTime = m_llLastModifyTime;
        image->m_strThumbnailPath = m_strThumbnailPath;
    }
}

void CDataImageFile::setImagePath(const String& v)
{
    m_strImagePath = v;
    // Read once, when the path is set. A later change to the file does not show in
    // getLastModifyTime until the path is set again.
    m_llLastModifyTime = CFile::getLastModifyTime(v);
}

void CDataImageFile::setProperty(const String& key, const String& value)
{
    if (isKey(key, L"imagepath")) {
        // Goes through the setter so that path and modify time stay a pair; a plain assignment
        // would leave the time of the earlier path.
        setImagePath(value);
    } else if (isKey(key, L"thumbnailpath")) {
        m_strThumbnailPath = value;
    } else {
        setBaseProperty(key, value);
    }
}

void CDataImageFile::deleteFile()
{
    if (!m_strImagePath.isEmpty()) {
        CFile::deleteFile(m_strImagePath);
    }
}

void CDataImageFile::addFilePathToList(Array2<String>& list)
{
    list.addItem(m_strImagePath);
}

TAVREL_CLONE_AS(CDataDiskFile)

void CDataDiskFile::cloneTo(CDataMediaItem* target) const
{
    CDataMediaItem::cloneTo(target);
    CDataDiskFile* file = dynamic_cast<CDataDiskFile*>(target);
    if (file != NULL) {
        file->m_strFilePath = m_strFilePath;
    }
}

void CDataDiskFile::setProperty(const String& key, const String& value)
{
    // This key belongs to disk files alone; a song takes its path from "songpath". Disk files
    // override neither deleteFile nor addFilePathToList, so the path is only stored and cloned
    // here.
    if (isKey(key, L"filepath")) {
        m_strFilePath = value;
    } else {
        setBaseProperty(key, value);
    }
}

} // namespace Tavrel
