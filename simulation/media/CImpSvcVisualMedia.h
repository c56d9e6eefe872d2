// The simulated video and image services: each browses the folder of its "MIMSEY_MEDIA" root
// (all files, or the folder tree from the root); the video player operations only log.
#pragma once

#include "features/media/image/CAbstSvcBaseImage.h"
#include "features/media/video/CAbstSvcBaseVideo.h"
#include "platform/framework/base/String.h"
#include "simulation/framework/SimulatedService.h"
#include "simulation/media/CMediaFolderModel.h"

namespace Tavrel {

// What tells the two services' browsing apart.
struct tagVisualMedia {
    const wchar_t* name;       // "CImpSvcVideo" or "CImpSvcImage", as the log lines name it
    const wchar_t* rootKey;    // its folder's "MIMSEY_MEDIA" key
    EMediaItemType allRoot;    // the root of all files
    EMediaItemType folderRoot; // the root of the folder tree
    EMediaItemType folderType;
    EMediaItemType fileType;
    bool logsSearch;           // whether a search is logged
    const wchar_t* syncLine;   // the sync's line, with the device type and the mode
};

// The browsing both services share: kinds, listings, the answer records and the log lines.
class CVisualMediaBrowsing {
public:
    explicit CVisualMediaBrowsing(const tagVisualMedia& media);
    // The count answer's record for a parent, after its listing; NULL without a parent.
    CData_Rsp_requestChildItemCount* count(CDataMediaItem* parent, unsigned int callerId);
    CData_Rsp_requestChildItems* page(CDataMediaItem* parent, unsigned int start, unsigned int count,
                                      unsigned int callerId);
    void logSearch() const;
    void logSync(EMediaDeviceType type, ESyncToMediaMode mode) const;
    unsigned int getListedCount() const { return m_model.getCount(); }

private:
    void listAll();

    tagVisualMedia m_media;
    String m_strRootPath;
    String m_strRootSetting;
    String m_strCurrentFolder;
    CMediaFolderModel m_model;
};

// Methods 0 to 5 of Interface (ISvcBaseVideo or ISvcBaseImage), the same for both services: a
// count or page request is answered inside the call through Proxy, which made the call; the others
// answer nothing.
template <class Interface, class Proxy>
class CVisualMediaService : public Interface {
public:
    virtual unsigned int setDeviceType(EMediaDeviceType, unsigned int) override { return 0; }
    // Lists the folder of the parent's kind and answers its count (response 1).
    virtual unsigned int requestChildItemCount(CDataMediaItem* parent, unsigned int callerId) override
    {
        answer(1, callerId, m_browsing.count(parent, callerId));
        return 0;
    }
    // Answers copies of the last listing's items from start on (response 2).
    virtual unsigned int requestChildItems(CDataMediaItem* parent, unsigned int start, unsigned int count,
                                           unsigned int callerId) override
    {
        answer(2, callerId, m_browsing.page(parent, start, count, callerId));
        return 0;
    }
    virtual unsigned int searchChildItem(CDataMediaItem*, const String&, bool, unsigned int) override
    {
        m_browsing.logSearch();
        return 0;
    }
    virtual unsigned int requestSearchedChildItemResult(CDataMediaItem*, unsigned int, unsigned int,
                                                        unsigned int) override
    {
        return 0;
    }
    virtual unsigned int syncToMediaServer(EMediaDeviceType type, const Array2<String>&, ESyncToMediaMode mode,
                                           unsigned int) override
    {
        m_browsing.logSync(type, mode);
        return 0;
    }

    unsigned int getListedCount() const { return m_browsing.getListedCount(); }

protected:
    explicit CVisualMediaService(const tagVisualMedia& media) : Interface(), m_browsing(media) {}
    virtual ~CVisualMediaService() {}

    CVisualMediaBrowsing m_browsing;

private:
    static void answer(unsigned int id, unsigned int callerId, Object* record)
    {
        if (record != NULL) {
            Proxy::getInstance()->dispatchMethodResponse(id, callerId, record); // freed by the framework
        }
    }
};

class CImpSvcVideo : public CVisualMediaService<ISvcBaseVideo, CAbstSvcBaseVideo>, public CAdapterSimulatorListener {
    TAVREL_IMPSVC_DECLARE(Video)

public:
    virtual unsigned int play(CDataMediaItem* item, unsigned int callerId) override;
    virtual unsigned int pause(unsigned int callerId) override;
    virtual unsigned int resume(unsigned int callerId) override;
    virtual unsigned int stop(unsigned int callerId) override;
    virtual unsigned int playNext(unsigned int callerId) override;
    virtual unsigned int playPrevious(unsigned int callerId) override;
    virtual unsigned int setSpeed(float speed, unsigned int callerId) override;
    virtual unsigned int playForward(unsigned int speed, unsigned int callerId) override;
    virtual unsigned int playBackward(unsigned int speed, unsigned int callerId) override;
    virtual unsigned int seekTo(unsigned int second, unsigned int callerId) override;

    TAVREL_DECLARE_ALLOCATOR("CImpSvcVideo")
};

class CImpSvcImage : public CVisualMediaService<ISvcBaseImage, CAbstSvcBaseImage>, public CAdapterSimulatorListener {
    TAVREL_IMPSVC_DECLARE(Image)

public:
    TAVREL_DECLARE_ALLOCATOR("CImpSvcImage")
};

} // namespace Tavrel
