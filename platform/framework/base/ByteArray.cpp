// ByteArray: the block comes from the memory manager without a class name.
#include "platform/framework/base/ByteArray.h"

#include <cstring>

#include "platform/framework/base/CLog.h"

namespace Tavrel {

// Keeps a growing block with two cursors: appends go in at the length, reads come out at the
// position, and the position never passes the length. The write methods split a value into bytes,
// low byte first, and hand them to append, which has reserve enlarge the block. The read methods
// go through take, which copies bytes out only when all of them are there. When the starting block
// cannot be had, the buffer simply begins empty.
ByteArray::ByteArray(unsigned int length, unsigned int growStep)
    : m_pData(nullptr), m_uiLength(0), m_uiCapacity(0), m_uiPosition(0),
      m_uiGrowStep(growStep == 0 ? 1 : growStep)
{
    if (length > 0 && reserve(length)) {
        std::memset(m_pData, 0, length);
        m_uiLength = length;
    }
}

ByteArray::~ByteArray()
{
    Memory::free(m_pData);
}

bool ByteArray::reserve(unsigned int needed)
{
    // Capacity never shrinks, so clear and compact leave room that later appends reuse without
    // allocating.
    if (needed <= m_uiCapacity) {
        return true;
    }
    // round up to the growth step, without passing the largest unsigned value
    unsigned long long capacity = (static_cast<unsigned long long>(needed) + m_uiGrowStep - 1) / m_uiGrowStep * m_uiGrowStep;
    // The 64-bit sum cannot wrap. With a step of 256, 300 needed bytes give 512. A clamped result
    // still covers needed, which itself fits in 32 bits.
    if (capacity > 0xFFFFFFFFull) {
        capacity = 0xFFFFFFFFull;
    }
    unsigned char* block = static_cast<unsigned char*>(Memory::malloc(static_cast<size_t>(capacity)));
    if (block == nullptr) {
        CLog::error2(L"Tavrel", L"ByteArray::reserve: out of memory for %u bytes.", needed);
        return false;
    }
    // The old block is freed only after this copy, so a failed allocation above leaves content and
    // capacity untouched.
    if (m_uiLength > 0) {
        std::memcpy(block, m_pData, m_uiLength);
    }
    Memory::free(m_pData);
    m_pData = block;
    m_uiCapacity = static_cast<unsigned int>(capacity);
    return true;
}

bool ByteArray::append(const void* data, unsigned int count)
{
    if (count == 0) {
        return true;
    }
    if (data == nullptr) {
        CLog::error2(L"Tavrel", L"ByteArray::append: no data for %u bytes.", count);
        return false;
    }
    // Written as a subtraction because m_uiLength + count could wrap to a small number and pass.
    if (count > 0xFFFFFFFFu - m_uiLength) {
        CLog::error2(L"Tavrel", L"ByteArray::append: length overflow.");
        return false;
    }
    // data may lie inside this buffer: keep the old block alive until it is copied
    const unsigned char* source = static_cast<const unsigned char*>(data);
    if (m_pData != nullptr && source >= m_pData && source < m_pData + m_uiCapacity &&
        m_uiLength + count > m_uiCapacity) {
        unsigned char* copy = static_cast<unsigned char*>(Memory::malloc(count));
        if (copy == nullptr) {
            CLog::error2(L"Tavrel", L"ByteArray::append: out of memory for %u bytes.", count);
            return false;
        }
        std::memcpy(copy, source, count);
        // The copy lies outside the block, so this nested call skips the branch and recurses just
        // once.
        bool ok = append(copy, count);
        Memory::free(copy);
        return ok;
    }
    if (!reserve(m_uiLength + count)) {
        return false;
    }
    // memmove, because a source inside this buffer may overlap the destination when no growth was
    // needed.
    std::memmove(m_pData + m_uiLength, source, count);
    m_uiLength += count;
    return true;
}

bool ByteArray::writeByte(unsigned char value)
{
    return append(&value, 1);
}

bool ByteArray::writeShort(short value)
{
    unsigned int u = static_cast<unsigned short>(value);
    unsigned char bytes[2] = {static_cast<unsigned char>(u & 0xFF), static_cast<unsigned char>(u >> 8)};
    return append(bytes, 2);
}

bool ByteArray::writeWord(unsigned int value)
{
    unsigned char bytes[4] = {static_cast<unsigned char>(value & 0xFF), static_cast<unsigned char>((value >> 8) & 0xFF),
                              static_cast<unsigned char>((value >> 16) & 0xFF), static_cast<unsigned char>(value >> 24)};
    return append(bytes, 4);
}

bool ByteArray::take(unsigned char* out, unsigned int count)
{
    // All or nothing: a short read leaves the position where it was, so the caller can append more
    // and retry.
    if (remaining() < count) {
        return false;
    }
    std::memcpy(out, m_pData + m_uiPosition, count);
    m_uiPosition += count;
    return true;
}

bool ByteArray::readByte(unsigned char& value)
{
    value = 0;
    return take(&value, 1);
}

bool ByteArray::readShort(short& value)
{
    unsigned char b[2];
    value = 0;
    if (!take(b, 2)) {
        return false;
    }
    // Going through unsigned short restores the sign: bytes FE FF make 0xFFFE, which becomes -2.
    value = static_cast<short>(static_cast<unsigned short>(b[0] | (b[1] << 8)));
    return true;
}

bool ByteArray::readWord(unsigned int& value)
{
    unsigned char b[4];
    value = 0;
    if (!take(b, 4)) {
        return false;
    }
    value = static_cast<unsigned int>(b[0]) | (static_cast<unsigned int>(b[1]) << 8) |
            (static_cast<unsigned int>(b[2]) << 16) | (static_cast<unsigned int>(b[3]) << 24);
    return true;
}

void ByteArray::clear()
{
    m_uiLength = 0;
    m_uiPosition = 0;
}

void ByteArray::compact()
{
    unsigned int rest = remaining();
    if (rest > 0 && m_uiPosition > 0) {
        // Source and destination overlap when more bytes are unread than were read, hence memmove.
        std::memmove(m_pData, m_pData + m_uiPosition, rest);
    }
    m_uiLength = rest;
    m_uiPosition = 0;
}

} // namespace Tavrel
