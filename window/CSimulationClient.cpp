// CScreenTouchServer::CSimulationClient: the simulator link's record parser and senders.
#include "window/CScreenTouchServer.h"

#include "platform/framework/base/CLog.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/config/CConfigParser.h"

namespace Tavrel {

namespace {

// Parses the simulator tool's byte stream into touches, keys, values and commands, and sends
// snapshots, render trees and debug data back as small records. Arriving bytes gather in
// m_objReceive until a record is whole; onDataArrived then hands input to the simulator listener
// or, without one, touches to the cursor manager and keys to the main listener. Commands go to
// onCommand, which sets the flags that later decide whether a snapshot or render tree is sent. The
// senders hold m_blockLock for a whole block, so its records stay together and sequence numbers
// follow the sending order.
const unsigned int TOUCH_RECORD_BYTES = 16;
// Counts the whole record: 4 bytes of magic, 1 type, 1 code, 2 status and 4 sequence make 12. A
// touch record adds x and y at 2 bytes each, hence 16.
const unsigned int KEY_RECORD_BYTES = 12;
const unsigned int VALUE_RECORD_BYTES = 11;
const unsigned int COMMAND_RECORD_BYTES = 9;
// A full chunk carries 14 bytes around its payload: 4 magic, 1 data type, 1 part number, 4 length
// and 4 sequence. With 200 payload bytes that gives 214.
const unsigned int CHUNK_RECORD_BYTES = 214;

} // namespace

// The server is not owned and may be null; records are then still consumed, but nobody receives
// them.
CScreenTouchServer::CSimulationClient::CSimulationClient(CScreenTouchServer* server, const String& host,
                                                         unsigned int port)
    : CSocketClient(host, port, true, 256), m_bStarted(false), m_bFeedback(false), m_bSnapshotRequested(false),
      m_pServer(server), m_objReceive(0, 256), m_uiSequence(0)
{
}

// The stop cannot be left to the base destructor: by then m_objReceive is destroyed and virtual
// calls no longer reach this class.
CScreenTouchServer::CSimulationClient::~CSimulationClient()
{
    stop(); // onDataArrived must not run while this part goes
}

// Handles as many whole records as the buffer holds and keeps an incomplete one for the next call.
// If 20 bytes arrive, a touch record of 16 and the first 4 of a key record, one touch is delivered
// and 4 bytes wait.
void CScreenTouchServer::CSimulationClient::onDataArrived(const unsigned char* bytes, unsigned int length)
{
    if (bytes == NULL || length == 0) {
        return;
    }
    if (!m_objReceive.append(bytes, length)) {
        CLog::error2(L"Tavrel", L"CScreenTouchServer::CSimulationSocketListener::onReceiveData: out of memory, "
                                L"%u bytes dropped.", m_objReceive.length() + length);
        // The partial record kept from earlier calls is dropped together with the new bytes.
        m_objReceive.clear();
        return;
    }
    ISimulatorInputListener* simulator = m_pServer != NULL ? m_pServer->m_pSimulatorListener.load() : NULL;
    IScreenTouchServerListener* listener = m_pServer != NULL ? m_pServer->m_pListener.load() : NULL;
    m_objReceive.rewind();
    for (;;) {
        m_objReceive.compact(); // the record being parsed starts at 0
        unsigned int remaining = m_objReceive.remaining();
        // Nothing is read until the magic and at least the byte after it are there, since that
        // byte selects the record's layout or command.
        if (remaining <= 4) {
            break;
        }
        unsigned int magic = 0;
        m_objReceive.readWord(magic);
        if (magic == INPUT_MAGIC) {
            unsigned char type = 0;
            m_objReceive.readByte(type);
            if (type == 0) {
                // remaining was taken before the magic and type were read, so it compares directly
                // with the full record size. The rewind gives those 5 bytes back, and the next
                // call starts at the magic again.
                if (remaining < TOUCH_RECORD_BYTES) {
                    m_objReceive.rewind();
                    break;
                }
                unsigned char id = 0;
                short status = 0;
                short x = 0;
                short y = 0;
                unsigned int sequence = 0;
                m_objReceive.readByte(id);
                m_objReceive.readShort(status);
                m_objReceive.readShort(x);
                m_objReceive.readShort(y);
                m_objReceive.readWord(sequence);
                CCursorManager* cursors = m_pServer != NULL ? &m_pServer->m_cursorManager : NULL;
                if (status == 0) {
                    // A simulator listener takes the touch exclusively; the cursor manager sees it
                    // only when none is set. Coordinates are signed 16-bit values, so negative
                    // positions pass through unchanged.
                    if (simulator != NULL) {
                        simulator->onSimulatorPress(id, x, y);
                    } else if (cursors != NULL) {
                        cursors->addCursor(id, x, y, 0);
                    }
                } else if (status == 1) {
                    if (simulator != NULL) {
                        simulator->onSimulatorMove(id, x, y);
                    } else if (cursors != NULL) {
                        cursors->updateCursor(id, x, y, 0);
                    }
                } else if (status == 2) {
                    if (simulator != NULL) {
                        simulator->onSimulatorRelease(id, x, y);
                    } else if (cursors != NULL) {
                        cursors->removeCursor(id, x, y, 0);
                    }
                } else {
                    CLog::error2(L"Tavrel", L"CScreenTouchServer::CSimulationSocketListener::onReceiveData: Invalid "
                                            L"cursor status of simulator-touch.");
                }
            } else if (type == 1) {
                if (remaining < KEY_RECORD_BYTES) {
                    m_objReceive.rewind();
                    break;
                }
                unsigned char code = 0;
                short status = 0;
                unsigned int sequence = 0;
                m_objReceive.readByte(code);
                m_objReceive.readShort(status);
                m_objReceive.readWord(sequence);
                if (simulator != NULL) {
                    simulator->onSimulatorHardKey(code, status);
                } else {
                    if (listener != NULL) {
                        listener->onHardKey(code, status);
                    }
                    if (CConfigParser::getInstance()->getSysInfo().inputLogging) {
                        CLog::debug2(L"Tavrel", L"CScreenTouchServer::CSimulationSocketListener::onReceiveData: "
                                                L"[%.4u] Hard Key: Code=%u, Status=%d",
                                     sequence, static_cast<unsigned int>(code), static_cast<int>(status));
                    }
                }
            } else if (type == 2) {
                if (remaining < VALUE_RECORD_BYTES) {
                    m_objReceive.rewind();
                    break;
                }
                unsigned char value = 0;
                unsigned char kind = 0;
                unsigned int sequence = 0;
                m_objReceive.readByte(value);
                m_objReceive.readByte(kind);
                m_objReceive.readWord(sequence);
                // Values have no fallback receiver: without a simulator listener, or with a kind
                // other than 0 and 1, the record is consumed without effect.
                if (simulator != NULL && kind == 0) {
                    simulator->onSimulatorInputKind0(value);
                } else if (simulator != NULL && kind == 1) {
                    simulator->onSimulatorInputKind1(value);
                }
            } else {
                // The magic and the type byte count as read; parsing goes on with the next byte.
                CLog::error2(L"Tavrel", L"CScreenTouchServer::CSimulationSocketListener::onReceiveData: Invalid type "
                                        L"value of simulator-input.");
            }
        } else if (magic == COMMAND_MAGIC) {
            if (remaining < COMMAND_RECORD_BYTES) {
                m_objReceive.rewind();
                break;
            }
            unsigned char command = 0;
            unsigned int sequence = 0;
            m_objReceive.readByte(command);
            onCommand(command);
            // The sequence is unused here but must be read, or its 4 bytes would be taken for the
            // next record's magic.
            m_objReceive.readWord(sequence);
        } else {
            CLog::error2(L"Tavrel", L"CScreenTouchServer::CSimulationSocketListener::onReceiveData: Invalid data, size "
                                    L"is %d", static_cast<int>(remaining));
            // Without a known magic there is no length to skip by, so everything buffered is
            // discarded, including valid records that may follow.
            m_objReceive.clear();
            return;
        }
    }
    m_objReceive.compact();
}

// Called from the middle of onDataArrived's loop. It loads both listeners afresh, so a listener
// replaced since that loop began already counts here.
void CScreenTouchServer::CSimulationClient::onCommand(unsigned int command)
{
    ISimulatorInputListener* simulator = m_pServer != NULL ? m_pServer->m_pSimulatorListener.load() : NULL;
    IScreenTouchServerListener* listener = m_pServer != NULL ? m_pServer->m_pListener.load() : NULL;
    switch (command) {
    case 0:
        CLog::debug2(L"Tavrel", L"CScreenTouchServer received CMD_TYPE_SIMULATOR_START.");
        // The exchange lets a repeated start through only once until a stop arrives. It is
        // evaluated first, so the flag is set even when no simulator listener exists.
        if (!m_bStarted.exchange(true) && simulator != NULL) {
            simulator->onSimulatorStart();
        }
        break;
    case 1:
        CLog::debug2(L"Tavrel", L"CScreenTouchServer received CMD_TYPE_SIMULATOR_STOP.");
        if (m_bStarted.exchange(false) && simulator != NULL) {
            simulator->onSimulatorStop();
        }
        // A stop also ends feedback and forgets a pending snapshot request, whether or not a start
        // came before.
        m_bFeedback.store(false);
        m_bSnapshotRequested.store(false);
        break;
    case 2:
        CLog::debug2(L"Tavrel", L"CScreenTouchServer received CMD_TYPE_FEEDBACK_START.");
        m_bFeedback.store(true);
        if (listener != NULL) {
            listener->onSimulatorFeedbackRequest();
        }
        break;
    case 3:
        CLog::debug2(L"Tavrel", L"CScreenTouchServer received CMD_TYPE_FEEDBACK_STOP.");
        m_bFeedback.store(false);
        break;
    case 4:
        CLog::debug2(L"Tavrel", L"CScreenTouchServer received CMD_TYPE_SNAPSHOT_REQUEST.");
        // Good for one snapshot: sendBackScreenSnapshot clears it, whereas the feedback flag stays
        // set until a feedback stop or a simulator stop.
        m_bSnapshotRequested.store(true);
        if (listener != NULL) {
            listener->onSimulatorFeedbackRequest();
        }
        break;
    case 5:
        CLog::debug2(L"Tavrel", L"CScreenTouchServer received CMD_TYPE_DEBUGDATA_REQUEST.");
        if (listener != NULL) {
            listener->onDebugDataRequest(1, 0);
        }
        break;
    default:
        break; // unknown commands are consumed without effect
    }
}

// Completes the record with the next sequence number and sends it; the caller must hold
// m_blockLock, which guards the counter. Returns sendData's result, or 0 if the number could not
// be appended; that number is used up all the same.
unsigned int CScreenTouchServer::CSimulationClient::sendRecordLocked(ByteArray& record)
{
    unsigned int expected = record.length() + 4;
    if (!record.writeWord(++m_uiSequence) || record.length() != expected) {
        return 0;
    }
    return sendData(record.data(), record.length());
}

// Sends an optional header (part 0), the full chunks (part 1) and a closing record (part 2). With
// 200-byte chunks, 450 bytes become two chunks from offsets 0 and 200 and a closing record with
// the 50 bytes from offset 400. The closing record goes out even with no bytes left, so null bytes
// are fine when length is 0.
void CScreenTouchServer::CSimulationClient::sendBlockLocked(unsigned char dataType, const unsigned char* bytes,
                                                            unsigned int length, bool withHeader)
{
    if (withHeader) {
        ByteArray header(0, 256);
        header.writeWord(OUTPUT_MAGIC);
        header.writeByte(dataType);
        header.writeByte(0);
        header.writeWord(length);
        sendRecordLocked(header);
    }
    unsigned int chunks = length / CHUNK_BYTES;
    unsigned int offset = 0;
    for (unsigned int i = 0; i < chunks; ++i) {
        ByteArray chunk(0, 256);
        chunk.writeWord(OUTPUT_MAGIC);
        chunk.writeByte(dataType);
        chunk.writeByte(1);
        chunk.writeWord(CHUNK_BYTES);
        chunk.append(bytes + offset, CHUNK_BYTES);
        offset += CHUNK_BYTES;
        if (sendRecordLocked(chunk) != CHUNK_RECORD_BYTES) {
            break; // the remaining chunks are skipped; the last record still follows
        }
    }
    unsigned int rest = length % CHUNK_BYTES;
    ByteArray last(0, 256);
    last.writeWord(OUTPUT_MAGIC);
    last.writeByte(dataType);
    last.writeByte(2);
    last.writeWord(rest);
    if (rest > 0) {
        last.append(bytes + (length - rest), rest);
    }
    sendRecordLocked(last);
}

void CScreenTouchServer::CSimulationClient::sendBackScreenSnapshot(unsigned int width, unsigned int height,
                                                                   const unsigned char* pixels)
{
    // Tests and clears the request in one step, so one request yields at most one snapshot. It is
    // used up even if the size check below refuses the picture.
    if (!m_bSnapshotRequested.exchange(false)) {
        return;
    }
    // Four bytes per pixel, computed in 64 bits: 32768 x 32768 gives 4294967296, which 32 bits
    // would wrap to 0 and the check below now refuses.
    unsigned long long size = 4ULL * width * height;
    if (pixels == NULL || size > 0xFFFFFFFFULL) {
        CLog::error2(L"Tavrel", L"CScreenTouchServer::CSimulationClient::sendBackScreenSnapshot: no snapshot of "
                                L"%u x %u pixels can be sent.", width, height);
        return;
    }
    std::lock_guard<std::mutex> guard(m_blockLock);
    // Stopped and restarted under the lock, so that another sender's restart cannot fall into the
    // middle of this block.
    stopHeartBeat();
    // The snapshot header also carries width and height, which the common header lacks; that is
    // why sendBlockLocked is told to leave its own out.
    ByteArray header(0, 256);
    header.writeWord(OUTPUT_MAGIC);
    header.writeByte(DATA_SNAPSHOT);
    header.writeByte(0);
    header.writeWord(static_cast<unsigned int>(size));
    header.writeWord(width);
    header.writeWord(height);
    sendRecordLocked(header);
    sendBlockLocked(DATA_SNAPSHOT, pixels, static_cast<unsigned int>(size), false);
    startHeartBeat();
}

void CScreenTouchServer::CSimulationClient::sendBackData(unsigned char dataType, const unsigned char* bytes,
                                                         unsigned int length)
{
    if (bytes == NULL && length > 0) {
        return;
    }
    std::lock_guard<std::mutex> guard(m_blockLock);
    sendBlockLocked(dataType, bytes, length, true);
}

void CScreenTouchServer::CSimulationClient::sendTextBlock(unsigned char dataType, const String& text)
{
    // Sized from the conversion itself: characters above U+FFFF take four bytes.
    unsigned int size = text.getUTF16Size();
    unsigned char* buffer = static_cast<unsigned char*>(Memory::malloc(size));
    if (buffer == NULL) {
        CLog::error2(L"Tavrel", L"CScreenTouchServer::CSimulationClient: out of memory for a text of %u bytes.", size);
        return;
    }
    // The count actually written, not the buffer size, becomes the block's length.
    unsigned int written = text.convertToBYTE_UTF16(buffer, size);
    {
        std::lock_guard<std::mutex> guard(m_blockLock);
        stopHeartBeat();
        sendBlockLocked(dataType, buffer, written, true);
        startHeartBeat();
    }
    Memory::free(buffer);
}

void CScreenTouchServer::CSimulationClient::sendBackRenderTree(const String& text)
{
    // Render trees go out only while feedback is on; debug data below has no such condition.
    if (!m_bFeedback.load() || text.isEmpty()) {
        return;
    }
    sendTextBlock(DATA_RENDER_TREE, text);
}

void CScreenTouchServer::CSimulationClient::sendBackDebugData(int kind, const String& text)
{
    if (text.isEmpty()) {
        return;
    }
    if (kind == DEBUG_DATA_KIND0) {
        sendTextBlock(DATA_DEBUG_KIND0, text);
    } else if (kind == DEBUG_DATA_KIND1) {
        sendTextBlock(DATA_DEBUG_KIND1, text);
    }
}

// The end mark has neither part number nor length: magic, data type and sequence make 9 bytes.
void CScreenTouchServer::CSimulationClient::notifyDebugDataSendEnd()
{
    std::lock_guard<std::mutex> guard(m_blockLock);
    ByteArray record(0, 256);
    record.writeWord(OUTPUT_MAGIC);
    record.writeByte(DATA_DEBUG_END);
    sendRecordLocked(record);
}

} // namespace Tavrel
