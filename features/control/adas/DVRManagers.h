// The drive recorder's managers: CDVRManager with its record length, resolution, SD-card format
// and reset, and its parts: recording (CDVRRecord), one browser per record type (CDVRBrower) and
// playback (CDVRPlayer). The service pages through the records; a browser only knows how many
// the current page holds.
#pragma once

#include "containers/Array2.h"
#include "features/control/adas/ADASRecords.h"
#include "platform/framework/base/Object.h"
#include "platform/framework/service/IEventListener.h"

namespace Tavrel {

class CDVRRecord : public Object, public IEventListener {
public:
    CDVRRecord();
    virtual ~CDVRRecord();
    virtual void onDispatchEvent(Object* sender, unsigned int id, Object* record) override;
    static CDVRRecord* createObject();

    void initialize();
    void unInitialize();

    unsigned int enter();
    unsigned int leave();
    unsigned int startVideoRecord();
    unsigned int stopVideoRecord();
    unsigned int startAudioRecord();
    unsigned int stopAudioRecord();

    unsigned int m_uiVideoRecordState;
    unsigned int m_uiAudioRecordState;

    TAVREL_DECLARE_ALLOCATOR("CDVRRecord")
};

// Every browser takes every browser answer: the answers name no record type.
class CDVRBrower : public Object, public IEventListener {
public:
    CDVRBrower();
    explicit CDVRBrower(EDVRRecordType type);
    virtual ~CDVRBrower();
    virtual void onDispatchEvent(Object* sender, unsigned int id, Object* record) override;
    static CDVRBrower* createObject();

    void initialize();
    void unInitialize();

    unsigned int enter();
    unsigned int leave();
    unsigned int deleteRecord(Array2<unsigned int>& ids);
    unsigned int deleteAll();
    unsigned int moveRecord(Array2<unsigned int>& ids);
    unsigned int moveAll();
    // The page count goes back to -1 until the service reports the new page's.
    unsigned int nextPage();
    unsigned int previousPage();

    EDVRRecordType m_eRecordType;
    int m_iCurPageRecordCount; // -1 until reported

    TAVREL_DECLARE_ALLOCATOR("CDVRBrower")
};

// Status 2 playing, 3 paused, 4 stopped, as the service reports it.
class CDVRPlayer : public Object, public IEventListener {
public:
    enum { STATUS_PLAYING = 2, STATUS_PAUSED = 3, STATUS_STOPPED = 4 };

    CDVRPlayer();
    virtual ~CDVRPlayer();
    virtual void onDispatchEvent(Object* sender, unsigned int id, Object* record) override;
    static CDVRPlayer* createObject();

    void initialize();
    void unInitialize();

    unsigned int enter();
    unsigned int leave();
    unsigned int playNext();
    unsigned int playPrevious();
    // Paused: resume (the index is not sent); playing: nothing; otherwise play(index).
    void play(unsigned int index);
    // Only while playing.
    void pause();
    // Only while paused.
    void resume();
    // Unless stopped.
    void stop();

    unsigned int m_uiStatus;

    TAVREL_DECLARE_ALLOCATOR("CDVRPlayer")
};

class CDVRManager : public Object, public IEventListener {
public:
    // The format and reset states.
    enum { OPERATION_IDLE = 0, OPERATION_RUNNING = 1, OPERATION_SUCCEEDED = 2, OPERATION_FAILED = 3 };

    CDVRManager();
    virtual ~CDVRManager();
    // Sends resetDVR (the recorder's reset), unless one is running.
    virtual void reset() override;
    virtual void onDispatchEvent(Object* sender, unsigned int id, Object* record) override;
    static CDVRManager* createObject();

    // Listens on the proxy, then the record, the browsers of types 0, 2, 1 and the player.
    void initialize();
    void unInitialize();

    unsigned int enter();
    unsigned int leave();
    unsigned int setRecordLength(unsigned int length);
    unsigned int setRecordResolution(EDVRRecordResolution resolution);
    // Unless one is running: sends formatSDCard, keeps its request id, state 1 and event 27.
    // The response with that request id ends it (2 or 3, event 27 again). The request id, 0
    // when nothing was sent.
    unsigned int formatSDCard();
    // The browser of type 1 or 2, the browser of type 0 for any other value.
    CDVRBrower* getDVRBrowerByType(EDVRRecordType type);

    CDVRRecord m_objRecord;
    CDVRBrower m_objBrowerType0;
    CDVRBrower m_objBrowerType2;
    CDVRBrower m_objBrowerType1;
    CDVRPlayer m_objPlayer;
    unsigned int m_uiRecordLength;
    EDVRRecordResolution m_eRecordResolution;
    unsigned int m_uiFormatState;
    unsigned int m_uiResetState;
    unsigned int m_uiFormatRequestID;
    unsigned int m_uiResetRequestID;

    TAVREL_DECLARE_ALLOCATOR("CDVRManager")
};

} // namespace Tavrel
