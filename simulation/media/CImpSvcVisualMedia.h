// The simulated video and image services: each browses the folder of its "MIMSEY_MEDIA" root
// (all files, or the folder tree from the root); the video player operations only log.
#pragma once

#include "features/media/image/ISvcBaseImage.h"
#include "features/media/video/ISvcBaseVideo.h"
#include "platform/framework/base/String.h"
#include "simulation/framework/SimulatedService.h"
#include "simulation/media/CMediaFolderModel.h"

namespace Tavrel {

// The browsing both services share: kinds, listings and answers through the proxy.
class CVisualMediaBrowsing {
public:
    // name: "CImpSvcVideo" or "CImpSvcImage"; the kinds of the all-files root, the folder root,
    // a folder and a file.
    CVisualMediaBrowsing(const wchar_t* name, const wchar_t* rootKey, EMediaItemType allRoot, EMediaItemType folderRoot,
                         EMediaItemType folderType, EMediaItemType fileType);
    // The count answer's record for a parent, after its listing; NULL without a parent.
    CData_Rsp_requestChildItemCount* count(CDataMediaItem* parent, unsigned int callerId);
    CData_Rsp_requestChildItems* page(CDataMediaItem* parent, unsigned int start, unsigned int count,
                                      unsigned int callerId);
    unsigned int getListedCount() const { return m_model.getCount(); }

private:
    void listAll();

    const wchar_t* m_pName;
    EMediaItemType m_eAllRoot;
    EMediaItemType m_eFolderRoot;
    EMediaItemType m_eFolderType;
    EMediaItemType m_eFileType;
    String m_strRootPath;
    String m_strRootSetting;
    String m_strCurrentFolder;
    CMediaFolderModel m_model;
};

class CImpSvcVideo : public ISvcBaseVideo, public CAdapterSimulatorListener {
    TAVREL_IMPSVC_DECLARE(Video)

public:
    virtual unsigned int setDeviceType(EMediaDeviceType type, unsigned int callerId) override;
    virtual unsigned int requestChildItemCount(CDataMediaItem* parent, unsigned int callerId) override;
    virtual unsigned int requestChildItems(CDataMediaItem* parent, unsigned int start, unsigned int count,
                                           unsigned int callerId) override;
    virtual unsigned int searchChildItem(CDataMediaItem* parent, const String& keyword, bool flag,
                                         unsigned int callerId) override;
    virtual unsigned int requestSearchedChildItemResult(CDataMediaItem* parent, unsigned int start, unsigned int count,
                                                        unsigned int callerId) override;
    virtual unsigned int syncToMediaServer(EMediaDeviceType type, const Array2<String>& files, ESyncToMediaMode mode,
                                           unsigned int callerId) override;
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

    unsigned int getListedCount() const { return m_browsing.getListedCount(); }

    TAVREL_DECLARE_ALLOCATOR("CImpSvcVideo")

private:
    CVisualMediaBrowsing m_browsing;
};

class CImpSvcImage : public ISvcBaseImage, public CAdapterSimulatorListener {
    TAVREL_IMPSVC_DECLARE(Image)

public:
    virtual unsigned int setDeviceType(EMediaDeviceType type, unsigned int callerId) override;
    virtual unsigned int requestChildItemCount(CDataMediaItem* parent, unsigned int callerId) override;
    virtual unsigned int requestChildItems(CDataMediaItem* parent, unsigned int start, unsigned int count,
                                           unsigned int callerId) override;
    virtual unsigned int searchChildItem(CDataMediaItem* parent, const String& keyword, bool flag,
                                         unsigned int callerId) override;
    virtual unsigned int requestSearchedChildItemResult(CDataMediaItem* parent, unsigned int start, unsigned int count,
                                                        unsigned int callerId) override;
    virtual unsigned int syncToMediaServer(EMediaDeviceType type, const Array2<String>& files, ESyncToMediaMode mode,
                                           unsigned int callerId) override;

    unsigned int getListedCount() const { return m_browsing.getListedCount(); }

    TAVREL_DECLARE_ALLOCATOR("CImpSvcImage")

private:
    CVisualMediaBrowsing m_browsing;
};

} // namespace Tavrel
