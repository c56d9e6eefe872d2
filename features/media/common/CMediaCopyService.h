// CMediaCopyService: a media browser's "MediaCopy" worker: measures the selected files, waits for
// the target folder, copies file after file in 1024-byte blocks with progress, asks about targets
// that exist, and ends with complete or canceled; it speaks through signals 2000-2006 on itself.
#pragma once

#include "containers/Array2.h"
#include "features/media/common/MediaTypes.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/base/String.h"
#include "platform/framework/service/CBaseData.h"
#include "platform/framework/service/CBaseService.h"
#include "platform/framework/service/IEventListener.h"
#include "platform/framework/thread/CSyncObject.h"
#include "platform/framework/thread/CThread.h"

namespace Tavrel {

// The media type every copy signal carries first.
class CData_Sig_copyFileBase : public CBaseData {
public:
    CData_Sig_copyFileBase() : m_eMediaType(MEDIA_TYPE_NONE) {}
    EMediaType m_eMediaType;
};

// Signal 2000: the copy begins.
class CData_Sig_copyFileStart : public CData_Sig_copyFileBase {
public:
    CData_Sig_copyFileStart() : m_ullTotalSize(0) {}
    unsigned long long m_ullTotalSize;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_copyFileStart")
};
// Signal 2001: bytes of the whole run copied so far, while copying the source file.
class CData_Sig_copyFileProgressChanged : public CData_Sig_copyFileBase {
public:
    CData_Sig_copyFileProgressChanged() : m_strFilePath(), m_ullCopiedSize(0) {}
    String m_strFilePath;
    unsigned long long m_ullCopiedSize;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_copyFileProgressChanged")
};
// Signal 2002: every file handled.
class CData_Sig_copyFileComplete : public CData_Sig_copyFileBase {
public:
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_copyFileComplete")
};
// Signal 2003: the run stopped.
class CData_Sig_copyFileCanceled : public CData_Sig_copyFileBase {
public:
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_copyFileCanceled")
};
// Signal 2004: one source file failed to copy.
class CData_Sig_copyFileFailed : public CData_Sig_copyFileBase {
public:
    CData_Sig_copyFileFailed() : m_strFilePath() {}
    String m_strFilePath;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_copyFileFailed")
};
// Signal 2005: the measured total, before the target folder is known.
class CData_Sig_copyFileNotifyFileSize : public CData_Sig_copyFileBase {
public:
    CData_Sig_copyFileNotifyFileSize() : m_ullTotalSize(0) {}
    unsigned long long m_ullTotalSize;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_copyFileNotifyFileSize")
};
// Signal 2006: the target exists; overwrite or skip?
class CData_Sig_copyorSkipFile : public CData_Sig_copyFileBase {
public:
    CData_Sig_copyorSkipFile() : m_strFilePath() {}
    String m_strFilePath;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_copyorSkipFile")
};

// Threads: the owning browser's thread prepares a run (setMediaType, setFileList,
// setTargetDeviceFreeDisk) while no run is going, then calls start; the worker runs run() and
// raises every signal from its own thread. The HMI's thread answers with setTargetFolder, skipFile
// and coverFile: an answer is taken only while its question is open and its signal (2005,
// respectively 2006) has reached the listeners, and before the worker took an answer; any other
// answer is logged and dropped, so a late or repeated answer never answers a later question. The
// service hears its own signals first (m_delivery) to know that. m_answerLock guards m_eWaiting,
// m_pQuestion, m_bDelivered, the answer fields and m_bAnswered.
class CMediaCopyService : public CThread, public CBaseService {
public:
    enum ESignal {
        SIG_COPY_FILE_START = 2000,
        SIG_COPY_FILE_PROGRESS_CHANGED = 2001,
        SIG_COPY_FILE_COMPLETE = 2002,
        SIG_COPY_FILE_CANCELED = 2003,
        SIG_COPY_FILE_FAILED = 2004,
        SIG_COPY_FILE_NOTIFY_FILE_SIZE = 2005,
        SIG_COPY_OR_SKIP_FILE = 2006
    };
    static constexpr unsigned int BLOCK_SIZE = 1024;
    static constexpr unsigned int PROGRESS_BLOCKS = 100;

    CMediaCopyService();
    // Stops the worker (a waiting one is released), then frees the lists.
    virtual ~CMediaCopyService();

    // The service has no methods: its service part only sends signals.
    virtual bool onDispatchServiceMethod(unsigned int methodId, unsigned int callerId, Object* record) override;

    void setMediaType(EMediaType type) { m_eMediaType = type; }
    // Copies of the given paths replace the list.
    void setFileList(Array2<String>& files);
    void setTargetDeviceFreeDisk(unsigned long long bytes) { m_ullTargetDeviceFreeDisk = bytes; }
    // The answer to 2005: the folder (without a trailing delimiter) and the skip mode.
    void setTargetFolder(const String& folder, EFileCopySkipMode mode);
    // The answers to 2006.
    void skipFile();
    void coverFile();
    bool isRuning() const { return isRunning(); }

    Array2<String> m_aryFileList;
    // Targets this run copied or skipped; read by the browser after the end signal.
    Array2<String> m_aryCopiedFile;

    TAVREL_DECLARE_ALLOCATOR("CMediaCopyService")

protected:
    virtual void run() override;

private:
    enum EWaiting { WAITING_NONE, WAITING_FOLDER, WAITING_ANSWER };
    // Marks the open question delivered when its own record reaches the listeners.
    struct tagDelivery : IEventListener {
        CMediaCopyService* owner;
        void onDispatchEvent(Object* sender, unsigned int id, Object* data) override;
    };
    enum EFileResult { FILE_COPIED, FILE_SKIPPED, FILE_FAILED, FILE_INTERRUPTED };

    // Opens the question, then sends its signal (the record is handed over).
    void ask(EWaiting question, unsigned int signal, Object* record);
    // Waits until the open question is answered (true) or a stop is asked (false).
    bool waitForAnswer();
    void closeQuestion();
    void answer(EWaiting question, const String* folder, EFileCopySkipMode mode, bool cover);
    // One file, written under a temporary name and renamed onto target when complete; a copy
    // that does not complete is removed. wroteTarget tells whether such a copy was begun.
    EFileResult copyFile(const String& source, const String& target, unsigned long long& copied, bool& wroteTarget);
    void sendProgress(const String& source, unsigned long long copied);
    void sendPathSignal(unsigned int id, const String& path);
    void sendTypeSignal(unsigned int id);

    String m_strTargetFolder;
    EMediaType m_eMediaType;
    unsigned long long m_ullTargetDeviceFreeDisk;
    EFileCopySkipMode m_eSkipMode;
    bool m_bCoverFile;

    CSyncObject m_answerLock;
    tagDelivery m_delivery;
    EWaiting m_eWaiting;
    const Object* m_pQuestion; // not owned: the open question's record, an identity only
    bool m_bDelivered;
    bool m_bAnswered;
    String m_strAnswerFolder;
    EFileCopySkipMode m_eAnswerMode;
    bool m_bAnswerCover;
};

} // namespace Tavrel
