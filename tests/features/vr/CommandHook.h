// Test helper for the logics that hand a command to a hook (VR, Diagnostic): what the hook saw
// of each command, and a command signal built from name and parameters.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "features/control/diagnostic/DiagnosticRecords.h"

namespace TavrelTest {

// A logic's hook calls note(*this): "command/Param/Old" and the number of events raised before.
struct CommandHookLog {
    template <class Logic>
    void note(Logic& logic)
    {
        seen.push_back(logic.getCommand().toUTF8() + "/" + logic.getParamString(L"Param").toUTF8() + "/" +
                       logic.getParamString(L"Old").toUTF8());
        eventsBefore.push_back(eventsSoFar != NULL ? eventsSoFar->size() : 0);
    }
    std::vector<std::string> seen;
    std::vector<size_t> eventsBefore;
    const std::vector<unsigned int>* eventsSoFar = NULL;
};

inline Tavrel::CData_Sig_diagCommand* command(const wchar_t* name,
                                              std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> params)
{
    Tavrel::CData_Sig_diagCommand* record = new Tavrel::CData_Sig_diagCommand();
    record->m_strCommand = name;
    for (const auto& param : params) {
        record->m_mapParam.setValueByKey(param.first, param.second);
    }
    return record;
}

} // namespace TavrelTest
