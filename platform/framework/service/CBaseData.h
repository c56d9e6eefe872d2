// CBaseData: the header of answer records (and of some argument records): the request id of
// the call answered and an error word.
#pragma once

#include "platform/framework/base/Object.h"

namespace Tavrel {

class CBaseData : public Object {
public:
    CBaseData() : m_uiRequestID(0), m_uiErrorCode(0) {}
    virtual ~CBaseData() {}
    CBaseData* asBaseData() override { return this; }

    // Written by the framework when the record is sent as a response.
    unsigned int getRequestID() const { return m_uiRequestID; }
    void setRequestID(unsigned int id) { m_uiRequestID = id; }
    // Non-zero when the service reports failure.
    unsigned int getErrorCode() const { return m_uiErrorCode; }
    void setErrorCode(unsigned int code) { m_uiErrorCode = code; }

    TAVREL_DECLARE_ALLOCATOR("CBaseData")

protected:
    unsigned int m_uiRequestID;
    unsigned int m_uiErrorCode;
};

} // namespace Tavrel
