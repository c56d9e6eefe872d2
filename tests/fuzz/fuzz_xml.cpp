// libFuzzer target: CSXMLParser on any bytes, read as detected, as UTF-16 of either byte order
// or as a decoded String (the first byte chooses). A tree that parses must save, read back and
// save again to the same text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "containers/Array2.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/config/CSXMLParser.h"

using namespace Tavrel;

namespace {

void check(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

unsigned int walk(const CSXMLElement* element, unsigned int depth)
{
    check(element != NULL && depth <= CSXMLParser::MAX_DEPTH);
    for (unsigned int i = 0; i < element->getAttributeCount(); ++i) {
        String name = element->getAttributeName(i);
        check(element->hasAttribute(name));
        element->getAttributeInt(name);
        element->getAttributeUInt(name);
        element->getAttributeInt64(name);
        element->getAttributeFloat(name);
        element->getAttributeBool(name);
    }
    unsigned int count = 1;
    for (unsigned int i = 0; i < element->getChildCount(); ++i) {
        const CSXMLElement* child = element->getChild(i);
        // Name look-ups scan the children: a few suffice, all would make wide trees quadratic.
        if (i < 8) {
            Array2<CSXMLElement*> same;
            check(element->getChildren(child->getName(), same) >= 1);
            check(element->getSingleChild(child->getName()) == same.getItem(0));
        }
        count += walk(child, depth + 1);
    }
    return count;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    CLog::setEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > CSXMLParser::MAX_SIZE) {
        return 0;
    }
    unsigned int mode = data[0] % 4;
    std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    CSXMLParser parser;
    bool parsed;
    switch (mode) {
    case 1: bytes.insert(0, "\xFF\xFE"); break;
    case 2: bytes.insert(0, "\xFE\xFF"); break;
    default: break;
    }
    if (mode == 3) {
        parsed = parser.parseFromString(String::convertFromMBCS(bytes.data(), bytes.size()));
    } else {
        parsed = parser.parseFromBuffer(reinterpret_cast<const unsigned char*>(bytes.data()),
                                        static_cast<unsigned int>(bytes.size()));
    }
    check(parsed == (parser.getRootNode() != NULL));
    if (!parsed) {
        return 0;
    }
    unsigned int elements = walk(parser.getRootNode(), 1);

    String first;
    check(parser.saveToString(first));
    if (first.length() > CSXMLParser::MAX_SIZE) {
        return 0;
    }
    CSXMLParser again;
    check(again.parseFromString(first));
    check(walk(again.getRootNode(), 1) == elements);
    String second;
    check(again.saveToString(second));
    check(first == second);
    // The UTF-8 bytes of the text read back as well.
    std::string utf8 = first.toUTF8();
    if (utf8.size() <= CSXMLParser::MAX_SIZE) {
        CSXMLParser bytesBack;
        check(bytesBack.parseFromBuffer(reinterpret_cast<const unsigned char*>(utf8.data()),
                                        static_cast<unsigned int>(utf8.size())));
    }
    return 0;
}
