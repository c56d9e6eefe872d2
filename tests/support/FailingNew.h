// Test helper: a replacement of the global operator new that can be told to fail while
// std::malloc goes on working. Only executables that link FailingNew.cpp have it.
#pragma once

namespace TavrelTest {

// Makes the nth next call of the global operator new fail, in any form and on any thread
// (1 = the very next; the throwing forms throw std::bad_alloc, the others return NULL).
// 0 switches the fault off.
void failOperatorNew(unsigned int nth);
// Whether the armed failure happened since the last failOperatorNew.
bool operatorNewFailed();

} // namespace TavrelTest
