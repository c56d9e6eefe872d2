// The media item tree the media browsers fill from their services: CDataMediaItem with its child
// slots (an empty slot is a child announced but not loaded), the item classes by kind, the
// factory, cloning, and the property keys of a browse answer.
#pragma once

#include "containers/Array.h"
#include "containers/Array2.h"
#include "features/media/common/MediaTypes.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/base/Object.h"
#include "platform/framework/base/String.h"

namespace Tavrel {

class CDataMediaItem : public Object {
public:
    explicit CDataMediaItem(EMediaItemType type = MEDIA_ITEM_NONE);
    virtual ~CDataMediaItem();

    // A new item of the same class with cloneTo applied; the base gives NULL. A clone has no
    // children and names the source's parent without being its child.
    virtual CDataMediaItem* clone() const;
    // Parent, kind, id, name, file size and selected mark, then each class its own fields.
    virtual void cloneTo(CDataMediaItem* target) const;
    // One property of a browse answer ("name", "filesize" and the class's own keys).
    virtual void setProperty(const String& key, const String& value);
    // Song, video and image file delete the file at their path; every other kind does nothing.
    virtual void deleteFile();
    // Song, video and image file append their path (also an empty one).
    virtual void addFilePathToList(Array2<String>& list);

    // The item of a class for kinds 1-11, 50, 51, 70, 71, 90 and 91; NULL for any other kind.
    static CDataMediaItem* createMediaItem(EMediaItemType type);

    // --- child slots ---
    // Deletes every child and leaves count empty slots (none when storage cannot be had).
    void initChildren(unsigned int count);
    unsigned int getChildSize() const { return m_aryChildren.getCount(); }
    // The slots that hold an item: kept as slots are filled and emptied, counted afresh only
    // once getChildren has handed the array out.
    unsigned int getChildRealSize();
    CDataMediaItem* getChildByIndex(unsigned int index);
    // Fills slot index (an item already there is returned unchanged); NULL past the slots or for
    // a kind without class.
    CDataMediaItem* createChild(EMediaItemType type, unsigned int index);
    // Appends a new child of that kind.
    CDataMediaItem* createChild(EMediaItemType type);
    // Appends item unless it already is a child; its parent is not changed.
    void addChild(CDataMediaItem* item);
    void deleteChild(CDataMediaItem* item);
    void deleteChildByIndex(unsigned int index);
    void deleteAllChild();
    CDataMediaItem* getChildByName(const String& name);
    CDataMediaItem* getChildByID(unsigned int id);
    int getChildIndex(CDataMediaItem* item);
    // The array itself: changes made through it are not seen by the loaded count, which is then
    // counted slot by slot from here on.
    Array<CDataMediaItem>& getChildren()
    {
        m_bChildrenHandedOut = true;
        return m_aryChildren;
    }
    bool selectAllChildren();
    bool cancelSelectAllChildren();
    // True when item is a descendant of this item (not the item itself); walks item's parents.
    bool isAncestorOf(const CDataMediaItem* item) const;

    // --- identity and search ---
    bool isSameItem(EMediaItemType type, unsigned int id, const String& name) const;
    bool isSameItem(CDataMediaItem* item) const;
    // This item when it is the same, then every loaded child, depth first.
    void findSameItem(EMediaItemType type, unsigned int id, const String& name, Array2<CDataMediaItem*>& result);
    void findSameItem(CDataMediaItem* item, Array2<CDataMediaItem*>& result);
    // The loaded direct children of that kind, then (recursive) each child's; never this item.
    void findItem(EMediaItemType type, bool recursive, Array2<CDataMediaItem*>& result);

    void setParent(CDataMediaItem* parent) { m_pParent = parent; }
    CDataMediaItem* getParent() const { return m_pParent; }
    void setType(EMediaItemType type) { m_eType = type; }
    EMediaItemType getType() const { return m_eType; }
    void setID(unsigned int id) { m_uiID = id; }
    unsigned int getID() const { return m_uiID; }
    void setName(const String& name) { m_strName = name; }
    const String& getName() const { return m_strName; }
    void setFileSize(unsigned int size) { m_uiFileSize = size; }
    unsigned int getFileSize() const { return m_uiFileSize; }
    void setSelected(bool selected) { m_bSelected = selected; }
    bool getSelected() const { return m_bSelected; }

    TAVREL_DECLARE_ALLOCATOR("CDataMediaItem")

protected:
    // The base keys "name" and "filesize"; true when the key was one of them.
    bool setBaseProperty(const String& key, const String& value);

    CDataMediaItem* m_pParent; // not owned: the item whose child this is
    EMediaItemType m_eType;
    unsigned int m_uiID;
    String m_strName;
    unsigned int m_uiFileSize;
    bool m_bSelected;
    Array<CDataMediaItem> m_aryChildren; // owned slots; NULL: announced, not loaded

private:
    unsigned int countLoadedChildren() const;

    unsigned int m_uiLoadedChildren; // slots of m_aryChildren that hold an item
    bool m_bChildrenHandedOut;       // getChildren gave the array out: m_uiLoadedChildren unused
};

// Kinds without fields of their own: artist, genre, composer, year, book, podcast, play list,
// favourites list.
#define TAVREL_PLAIN_MEDIA_ITEM(Class, kind)                                                   \
    class Class : public CDataMediaItem {                                                      \
    public:                                                                                    \
        Class() : CDataMediaItem(kind) {}                                                      \
        virtual CDataMediaItem* clone() const override                                         \
        {                                                                                      \
            Class* item = new Class();                                                         \
            cloneTo(item);                                                                     \
            return item;                                                                       \
        }                                                                                      \
        TAVREL_DECLARE_ALLOCATOR(#Class)                                                       \
    };

TAVREL_PLAIN_MEDIA_ITEM(CDataAudioArtist, MEDIA_ITEM_AUDIO_ARTIST)
TAVREL_PLAIN_MEDIA_ITEM(CDataAudioGenres, MEDIA_ITEM_AUDIO_GENRES)
TAVREL_PLAIN_MEDIA_ITEM(CDataAudioComposer, MEDIA_ITEM_AUDIO_COMPOSER)
TAVREL_PLAIN_MEDIA_ITEM(CDataAudioYear, MEDIA_ITEM_AUDIO_YEAR)
TAVREL_PLAIN_MEDIA_ITEM(CDataAudioBook, MEDIA_ITEM_AUDIO_BOOK)
TAVREL_PLAIN_MEDIA_ITEM(CDataAudioPodCast, MEDIA_ITEM_AUDIO_PODCAST)
TAVREL_PLAIN_MEDIA_ITEM(CDataAudioPlayList, MEDIA_ITEM_AUDIO_PLAYLIST)
TAVREL_PLAIN_MEDIA_ITEM(CDataAudioFavorite, MEDIA_ITEM_AUDIO_FAVORITE)

// A browser root (21-31, 60, 61, 80, 81, 100, 101); made only by the browsers.
class CDataMediaGroup : public CDataMediaItem {
public:
    CDataMediaGroup(EMediaItemType type, unsigned int id) : CDataMediaItem(type) { m_uiID = id; }
    virtual CDataMediaItem* clone() const override;
    TAVREL_DECLARE_ALLOCATOR("CDataMediaGroup")
};

class CDataAudioSong : public CDataMediaItem {
public:
    CDataAudioSong() : CDataMediaItem(MEDIA_ITEM_AUDIO_SONG), m_uiTotalTime(0), m_bFavorite(false) {}
    virtual CDataMediaItem* clone() const override;
    virtual void cloneTo(CDataMediaItem* target) const override;
    virtual void setProperty(const String& key, const String& value) override;
    virtual void deleteFile() override;
    virtual void addFilePathToList(Array2<String>& list) override;

    void setArtist(const String& v) { m_strArtist = v; }
    const String& getArtist() const { return m_strArtist; }
    void setAlbum(const String& v) { m_strAlbum = v; }
    const String& getAlbum() const { return m_strAlbum; }
    void setGenres(const String& v) { m_strGenres = v; }
    const String& getGenres() const { return m_strGenres; }
    void setComposer(const String& v) { m_strComposer = v; }
    const String& getComposer() const { return m_strComposer; }
    void setYear(const String& v) { m_strYear = v; }
    const String& getYear() const { return m_strYear; }
    void setFilePath(const String& v) { m_strFilePath = v; }
    const String& getFilePath() const { return m_strFilePath; }
    void setCoverImagePath(const String& v) { m_strCoverImagePath = v; }
    const String& getCoverImagePath() const { return m_strCoverImagePath; }
    void setTotalTime(unsigned int v) { m_uiTotalTime = v; }
    unsigned int getTotalTime() const { return m_uiTotalTime; }
    void setFavorite(bool v) { m_bFavorite = v; }
    bool getFavorite() const { return m_bFavorite; }

    TAVREL_DECLARE_ALLOCATOR("CDataAudioSong")

protected:
    String m_strArtist;
    String m_strAlbum;
    String m_strGenres;
    String m_strComposer;
    String m_strYear;
    String m_strFilePath;
    String m_strCoverImagePath;
    unsigned int m_uiTotalTime; // seconds
    bool m_bFavorite;
};

class CDataAudioAlbum : public CDataMediaItem {
public:
    CDataAudioAlbum() : CDataMediaItem(MEDIA_ITEM_AUDIO_ALBUM) {}
    virtual CDataMediaItem* clone() const override;
    virtual void cloneTo(CDataMediaItem* target) const override;
    virtual void setProperty(const String& key, const String& value) override;
    void setCoverPath(const String& v) { m_strCoverPath = v; }
    const String& getCoverPath() const { return m_strCoverPath; }
    TAVREL_DECLARE_ALLOCATOR("CDataAudioAlbum")

protected:
    String m_strCoverPath;
};

// The four folder kinds: music 11, video 51, image 71, disk 91; "folderpath" sets the path.
#define TAVREL_FOLDER_MEDIA_ITEM(Class, kind)                                                  \
    class Class : public CDataMediaItem {                                                      \
    public:                                                                                    \
        Class() : CDataMediaItem(kind) {}                                                      \
        virtual CDataMediaItem* clone() const override;                                        \
        virtual void cloneTo(CDataMediaItem* target) const override;                           \
        virtual void setProperty(const String& key, const String& value) override;             \
        void setFolderPath(const String& v) { m_strFolderPath = v; }                           \
        const String& getFolderPath() const { return m_strFolderPath; }                        \
        TAVREL_DECLARE_ALLOCATOR(#Class)                                                       \
                                                                                               \
    protected:                                                                                 \
        String m_strFolderPath;                                                                \
    };

TAVREL_FOLDER_MEDIA_ITEM(CDataAudioFolder, MEDIA_ITEM_AUDIO_FOLDER)
TAVREL_FOLDER_MEDIA_ITEM(CDataVideoFolder, MEDIA_ITEM_VIDEO_FOLDER)
TAVREL_FOLDER_MEDIA_ITEM(CDataImageFolder, MEDIA_ITEM_IMAGE_FOLDER)
TAVREL_FOLDER_MEDIA_ITEM(CDataDiskFolder, MEDIA_ITEM_DISK_FOLDER)

class CDataVideoFile : public CDataMediaItem {
public:
    CDataVideoFile() : CDataMediaItem(MEDIA_ITEM_VIDEO_FILE) {}
    virtual CDataMediaItem* clone() const override;
    virtual void cloneTo(CDataMediaItem* target) const override;
    virtual void setProperty(const String& key, const String& value) override;
    virtual void deleteFile() override;
    virtual void addFilePathToList(Array2<String>& list) override;
    void setVideoPath(const String& v) { m_strVideoPath = v; }
    const String& getVideoPath() const { return m_strVideoPath; }
    void setThumbnailPath(const String& v) { m_strThumbnailPath = v; }
    const String& getThumbnailPath() const { return m_strThumbnailPath; }
    TAVREL_DECLARE_ALLOCATOR("CDataVideoFile")

protected:
    String m_strVideoPath;
    String m_strThumbnailPath;
};

class CDataImageFile : public CDataMediaItem {
public:
    CDataImageFile() : CDataMediaItem(MEDIA_ITEM_IMAGE_FILE), m_llLastModifyTime(0) {}
    virtual CDataMediaItem* clone() const override;
    virtual void cloneTo(CDataMediaItem* target) const override;
    virtual void setProperty(const String& key, const String& value) override;
    virtual void deleteFile() override;
    virtual void addFilePathToList(Array2<String>& list) override;
    // Stores the path, then reads the file's last modify time.
    void setImagePath(const String& v);
    const String& getImagePath() const { return m_strImagePath; }
    long long getLastModifyTime() const { return m_llLastModifyTime; }
    void setThumbnailPath(const String& v) { m_strThumbnailPath = v; }
    const String& getThumbnailPath() const { return m_strThumbnailPath; }
    TAVREL_DECLARE_ALLOCATOR("CDataImageFile")

protected:
    String m_strImagePath;
    long long m_llLastModifyTime;
    String m_strThumbnailPath;
};

class CDataDiskFile : public CDataMediaItem {
public:
    CDataDiskFile() : CDataMediaItem(MEDIA_ITEM_DISK_FILE) {}
    virtual CDataMediaItem* clone() const override;
    virtual void cloneTo(CDataMediaItem* target) const override;
    virtual void setProperty(const String& key, const String& value) override;
    void setFilePath(const String& v) { m_strFilePath = v; }
    const String& getFilePath() const { return m_strFilePath; }
    TAVREL_DECLARE_ALLOCATOR("CDataDiskFile")

protected:
    String m_strFilePath;
};

} // namespace Tavrel
