// ByteArray: a growing byte buffer with a read position; little-endian readers and writers
// for the simulator link's records.
#pragma once

#include "platform/framework/base/Memory.h"

namespace Tavrel {

class ByteArray {
public:
    // length zero-filled bytes to start with; the block grows in steps of growStep bytes
    // (0 counts as 1). ByteArray(0, 256) is an empty buffer growing by 256.
    ByteArray(unsigned int length, unsigned int growStep);
    ~ByteArray();
    ByteArray(const ByteArray&) = delete;
    ByteArray& operator=(const ByteArray&) = delete;

    // Readers take the next bytes at the read position and advance it. When fewer bytes
    // remain they read nothing, set the value to 0 and return false.
    bool readByte(unsigned char& value);
    bool readShort(short& value);
    bool readWord(unsigned int& value);

    // Writers append at the end. False (and the content unchanged) when the block cannot grow.
    bool writeByte(unsigned char value);
    bool writeShort(short value);
    bool writeWord(unsigned int value);
    // Appends count raw bytes (data may be NULL only with a count of 0).
    bool append(const void* data, unsigned int count);

    // Bytes not yet read.
    unsigned int remaining() const { return m_uiLength - m_uiPosition; }
    // Read position back to the first byte.
    void rewind() { m_uiPosition = 0; }
    // No bytes, read position 0; the block is kept.
    void clear();
    // The unread bytes become the whole content and the read position goes to 0.
    void compact();

    const unsigned char* data() const { return m_pData; }
    unsigned int length() const { return m_uiLength; }

    TAVREL_DECLARE_ALLOCATOR("ByteArray")

private:
    bool reserve(unsigned int needed);
    bool take(unsigned char* out, unsigned int count);

    unsigned char* m_pData;
    unsigned int m_uiLength;
    unsigned int m_uiCapacity;
    unsigned int m_uiPosition;
    unsigned int m_uiGrowStep;
};

} // namespace Tavrel
