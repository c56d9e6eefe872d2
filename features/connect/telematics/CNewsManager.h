// CNewsManager: one paged list per news type (CDataNewsList) and the detail of the news item
// asked for last, with its images.
#pragma once

#include "containers/Compare.h"
#include "containers/Map.h"
#include "features/connect/telematics/CAbstSvcBaseTBoxService.h"
#include "platform/framework/service/IEventListener.h"

namespace Tavrel {

class CDataNewsList : public Object, public IEventListener {
public:
    explicit CDataNewsList(unsigned int type);
    virtual ~CDataNewsList();

    // Asks for the page that starts at the current count, while more pages follow.
    void requestNextPage();
    // clear, then the first page.
    void refresh();
    // Deletes every item; more pages follow again; event 60.
    void clear();
    CData_NewsItem* getNewsByID(const String& id) const;
    CData_NewsItem* getNewsByIndex(unsigned int index) const { return m_aryItem.getItem(index); }
    unsigned int getNewsCount() const { return m_aryItem.getCount(); }
    unsigned int getNewsType() const { return m_uiType; }
    bool hasMore() const { return m_bMore; }

    virtual void onDispatchEvent(Object* sender, unsigned int eventId, Object* record) override;

    TAVREL_DECLARE_ALLOCATOR("CDataNewsList")

protected:
    void onRspRequestNewsList(CData_Rsp_requestNewsList* record);

    unsigned int m_uiType;
    Array<CData_NewsItem> m_aryItem;
    bool m_bMore;
};

class CNewsManager : public Object, public IEventListener {
public:
    typedef Map<unsigned int, CDataNewsList, tagNumCompare<unsigned int>> MapNewsList;

    CNewsManager();
    // Every list stops listening on the proxy before it is deleted.
    virtual ~CNewsManager();
    static CNewsManager* createObject();

    void initialize();
    void unInitialize();

    // The list of the type, created (and listening on the proxy) on first use; NULL only when
    // memory runs out.
    CDataNewsList* getNewsList(unsigned int type);
    void requestNewsDetail(const String& id);
    CData_NewsDetail* getLastNewsDetail() { return &m_detail; }

    virtual void onDispatchEvent(Object* sender, unsigned int eventId, Object* record) override;

    TAVREL_DECLARE_ALLOCATOR("CNewsManager")

protected:
    void onRspRequestNewsDetail(CData_Rsp_requestNewsDetail* record);
    void onSigNewsImageUpdate(CData_Sig_newsImageUpdate* record);

    MapNewsList m_mapNewsList;
    String m_strRequestedID;
    CData_NewsDetail m_detail;
};

} // namespace Tavrel
