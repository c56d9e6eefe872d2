// Shared by the container tests: elements that count their destructions, a recorder of
// pointer checks, and a guard that switches an injected allocation fault off again.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/framework/base/Memory.h"
#include "platform/framework/base/Object.h"

namespace TavrelTest {

// A plain element allocated under "TestItem"; counts how many were destroyed.
struct TestItem {
    explicit TestItem(int v = 0) : value(v) {}
    ~TestItem() { ++s_destroyed; }

    int value;
    static inline int s_destroyed = 0;

    TAVREL_DECLARE_ALLOCATOR("TestItem")
};

// An Object element, deleted through Object's virtual destructor.
class TestObject : public Tavrel::Object {
public:
    explicit TestObject(int v = 0) : value(v) {}
    virtual ~TestObject() { ++s_destroyed; }

    int value;
    static inline int s_destroyed = 0;

    TAVREL_DECLARE_ALLOCATOR("TestObject")
};

// Records the Memory::checkPtr calls made while it lives.
class CheckRecorder {
public:
    CheckRecorder()
    {
        Tavrel::Memory::setRecordChecks(true);
        Tavrel::Memory::takeCheckRecords();
    }
    ~CheckRecorder() { Tavrel::Memory::setRecordChecks(false); }

    std::vector<std::pair<const void*, std::string>> take() { return Tavrel::Memory::takeCheckRecords(); }
    // The location texts only, in call order.
    std::vector<std::string> locations()
    {
        std::vector<std::string> out;
        for (const auto& record : Tavrel::Memory::takeCheckRecords()) {
            out.push_back(record.second);
        }
        return out;
    }
};

// Makes the n-th next allocation (under className) fail, and switches the fault off at scope end.
class FailAllocation {
public:
    explicit FailAllocation(unsigned int nth, const char* className = NULL)
    {
        Tavrel::Memory::failAllocation(nth, className);
    }
    ~FailAllocation() { Tavrel::Memory::failAllocation(0); }
};

} // namespace TavrelTest
