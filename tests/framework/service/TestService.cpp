// The test feature's implementation methods.
#include "tests/framework/service/TestService.h"

namespace TavrelTest {

std::vector<std::string> g_trace;

unsigned int TestImpl::echo(int value, unsigned int caller)
{
    callers.push_back(caller);
    g_trace.push_back("impl echo " + std::to_string(value));
    // The caller id is handed on, so the answer is tied to this call explicitly.
    m_pProxy->dispatchMethodResponse(TestProxy::METHOD_ECHO, caller, new TestAnswer(value));
    g_trace.push_back("impl echo returns");
    return 0;
}

unsigned int TestImpl::ping(int value, unsigned int caller)
{
    callers.push_back(caller);
    g_trace.push_back("impl ping " + std::to_string(value));
    // No caller id is given here, so this has to run while the proxy is still dispatching the call
    // that the answer belongs to.
    m_pProxy->dispatchMethodResponse(TestProxy::METHOD_PING, new TestAnswer(value));
    g_trace.push_back("impl ping returns");
    return 0;
}

} // namespace TavrelTest
