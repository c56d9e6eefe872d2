// The paging scheme that every phone list follows: a slot per row the phone reported (empty until
// its page arrives), pages of 20 rows asked for one at a time, at most three more waiting, and
// the synchronisation signals that size the list. A manager holds, per list, a CBTPhoneList and
// (per manager) a CBTPhoneListSync; the events are the owning logic's.
#pragma once

#include <stdint.h>

#include "containers/Array.h"
#include "features/connect/bluetoothphone/BTPhoneRecords.h"
#include "features/framework/CPageRequestHelper.h"
#include "platform/framework/service/CBaseLogic.h"

namespace Tavrel {

// The logic events of one list's paging.
struct tagBTPhoneListEvents {
    unsigned int loadingBegins;
    unsigned int listComplete;
    unsigned int pageServed;
};

// The logic events of a synchronisation: start, progress, complete, failed, then count.
struct tagBTPhoneSyncEvents {
    unsigned int start;
    unsigned int progress;
    unsigned int complete;
    unsigned int failed;
    unsigned int count;
};

// Sync states.
enum {
    BTPHONE_SYNC_NONE = 0,
    BTPHONE_SYNC_RUNNING = 2,
    BTPHONE_SYNC_FAILED = 3,
    BTPHONE_SYNC_DONE = 4
};

static const unsigned int BTPHONE_PAGE_ROWS = 20;

// Raises an event of the owning logic (none without one).
inline void raiseBTPhoneEvent(CBaseLogic* logic, unsigned int id, Object* payload = NULL)
{
    if (logic != NULL) {
        logic->dispatchEvent(id, payload);
    }
}

// Framework thread only. Row is the list's row object, made in an empty slot when its row arrives.
template <class Row>
class CBTPhoneList {
public:
    CBTPhoneList() : m_aryRows(), m_helper() { m_helper.m_uiMaxCount = 3; }

    unsigned int getSize() const { return m_aryRows.getCount(); }
    unsigned int getRealSize() const
    {
        unsigned int loaded = 0;
        for (unsigned int i = 0; i < m_aryRows.getCount(); ++i) {
            if (m_aryRows.getItem(i) != NULL) {
                ++loaded;
            }
        }
        return loaded;
    }
    Row* getByIndex(unsigned int index) const { return m_aryRows.getItem(index); }
    // The row in slot index, made when the slot is empty; NULL past the size (or out of memory).
    Row* createRow(unsigned int index)
    {
        if (index >= m_aryRows.getCount()) {
            return NULL;
        }
        Row* row = m_aryRows.getItem(index);
        if (row == NULL) {
            row = new Row();
            if (row != NULL && !m_aryRows.setItem(index, row)) {
                delete row;
                row = NULL;
            }
        }
        return row;
    }
    // Every row deleted, no slot left.
    void clearRows() { m_aryRows.clear(); }
    // Every row deleted, then count empty slots (at most BTPHONE_MAX_LIST_ROWS; none when the
    // slots cannot be had).
    void initRows(unsigned int count)
    {
        m_aryRows.clear();
        if (!m_aryRows.resize(count < BTPHONE_MAX_LIST_ROWS ? count : BTPHONE_MAX_LIST_ROWS)) {
            m_aryRows.clear();
        }
    }

    // The rows start .. start + count - 1 are wanted (the caller has checked the sync state).
    // ask(start, count) sends one page request to the service.
    template <class Ask>
    void requestPage(CBaseLogic* logic, unsigned int start, unsigned int count, const tagBTPhoneListEvents& events,
                     Ask ask)
    {
        unsigned int size = getSize();
        unsigned int real = getRealSize();
        if (real == size) {
            raiseBTPhoneEvent(logic, events.listComplete);
            return;
        }
        if (count == 0 || start >= size) {
            return;
        }
        if (count > size - start) {
            count = size - start;
        }
        if (real == 0) {
            raiseBTPhoneEvent(logic, events.loadingBegins);
        }
        unsigned int first = start / BTPHONE_PAGE_ROWS;
        unsigned int last = (start + count - 1) / BTPHONE_PAGE_ROWS;
        bool queued = false;
        for (unsigned int p = last + 1; p-- > first;) {
            uint64_t row = uint64_t(p) * BTPHONE_PAGE_ROWS;
            bool loaded = row < size && m_aryRows.getItem(static_cast<unsigned int>(row)) != NULL;
            if (!loaded && static_cast<int>(p) != m_helper.m_iRequestingPage) {
                m_helper.addPendingRequest(p, true);
                queued = true;
            }
        }
        if (m_helper.m_iRequestingPage == -1 && m_helper.m_aryPendingPage.getCount() > 0) {
            askNext(ask);
        }
        if (!queued) {
            raiseBTPhoneEvent(logic, events.pageServed);
        }
    }

    // A page answer (the caller has checked the sync state): taken only with a page in flight;
    // its rows go where its start row says, rows past the size are skipped. sync(row, info)
    // copies one row record into its row object.
    template <class Info, class Ask, class Sync>
    void takePage(CBaseLogic* logic, unsigned int start, Array<Info>& rows, const tagBTPhoneListEvents& events,
                  Ask ask, Sync sync)
    {
        if (m_helper.m_iRequestingPage == -1) {
            return;
        }
        for (unsigned int i = 0; i < rows.getCount(); ++i) {
            uint64_t slot = uint64_t(start) + i;
            if (slot >= getSize()) {
                break;
            }
            Info* info = rows.getItem(i);
            Row* row = info != NULL ? createRow(static_cast<unsigned int>(slot)) : NULL;
            if (row != NULL) {
                sync(row, info);
            }
        }
        raiseBTPhoneEvent(logic, getRealSize() == getSize() ? events.listComplete : events.pageServed);
        if (m_helper.m_aryPendingPage.getCount() > 0) {
            askNext(ask);
        } else {
            m_helper.m_iRequestingPage = -1;
        }
    }

    Array<Row> m_aryRows; // owning; a slot per row
    CPageRequestHelper m_helper;

private:
    template <class Ask>
    void askNext(Ask ask)
    {
        int page = m_helper.popPendingRequest(true);
        if (page >= 0) {
            ask(static_cast<unsigned int>(page) * BTPHONE_PAGE_ROWS, BTPHONE_PAGE_ROWS);
        }
    }
};

// The synchronisation state of a manager's list (or lists) and its five signals.
class CBTPhoneListSync {
public:
    CBTPhoneListSync() : m_iSyncState(BTPHONE_SYNC_NONE), m_syncProgress() {}

    bool isSynced() const { return m_iSyncState == BTPHONE_SYNC_DONE; }

    void onStart(CBaseLogic* logic, const tagBTPhoneSyncEvents& events)
    {
        m_iSyncState = BTPHONE_SYNC_RUNNING;
        raiseBTPhoneEvent(logic, events.start);
    }
    void onProgress(CBaseLogic* logic, const tagBTPhoneSyncEvents& events, CData_Sig_syncProgress* record)
    {
        if (record == NULL) {
            return;
        }
        m_syncProgress.m_uiValue1 = record->m_progress.m_uiValue1;
        m_syncProgress.m_uiValue2 = record->m_progress.m_uiValue2;
        raiseBTPhoneEvent(logic, events.progress);
    }
    // The list is sized to the count; the page in flight and the pending pages stay.
    template <class Row>
    void onComplete(CBaseLogic* logic, const tagBTPhoneSyncEvents& events, CData_BTPhoneCount* record,
                    CBTPhoneList<Row>& list)
    {
        m_iSyncState = BTPHONE_SYNC_DONE;
        list.initRows(record != NULL ? record->m_uiCount : 0);
        raiseBTPhoneEvent(logic, events.complete);
        raiseBTPhoneEvent(logic, events.count);
    }
    void onFailed(CBaseLogic* logic, const tagBTPhoneSyncEvents& events)
    {
        m_iSyncState = BTPHONE_SYNC_FAILED;
        raiseBTPhoneEvent(logic, events.failed);
    }
    // Sized again, with nothing in flight or pending; the event is the caller's.
    template <class Row>
    void onCountUpdate(CData_BTPhoneCount* record, CBTPhoneList<Row>& list)
    {
        list.initRows(record != NULL ? record->m_uiCount : 0);
        list.m_helper.clear();
    }

    // The five sync signals at base .. base + 4 (start, progress, complete, failed, count
    // update); false, nothing done, for any other id. A count update runs resized() (the
    // caller's own clearing) before the count event.
    template <class Row, class Resized>
    bool onSignal(CBaseLogic* logic, const tagBTPhoneSyncEvents& events, unsigned int base, unsigned int id,
                  Object* data, CBTPhoneList<Row>& list, Resized resized)
    {
        switch (id - base) {
        case 0:
            onStart(logic, events);
            return true;
        case 1:
            onProgress(logic, events, static_cast<CData_Sig_syncProgress*>(data));
            return true;
        case 2:
            onComplete(logic, events, static_cast<CData_BTPhoneCount*>(data), list);
            return true;
        case 3:
            onFailed(logic, events);
            return true;
        case 4:
            onCountUpdate(static_cast<CData_BTPhoneCount*>(data), list);
            resized();
            raiseBTPhoneEvent(logic, events.count);
            return true;
        default:
            return false;
        }
    }
    template <class Row>
    bool onSignal(CBaseLogic* logic, const tagBTPhoneSyncEvents& events, unsigned int base, unsigned int id,
                  Object* data, CBTPhoneList<Row>& list)
    {
        return onSignal(logic, events, base, id, data, list, [] {});
    }

    int m_iSyncState;
    CData_SyncProgress m_syncProgress;
};

} // namespace Tavrel
