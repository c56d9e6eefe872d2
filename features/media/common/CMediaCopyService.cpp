// The "MediaCopy" worker of the media browsers.
#include "features/media/common/CMediaCopyService.h"

#include <cstring>

#include "features/media/common/MediaPath.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/io/CFile.h"
#include "platform/framework/io/CFolder.h"
#include "platform/framework/io/CPath.h"

namespace Tavrel {

namespace {
// Runs one copy job on a worker thread: it totals the source sizes, compares them with the free
// space, asks for a target folder, then copies the files one by one and raises a signal at each
// stage. The worker blocks in waitForAnswer() whenever it needs a decision; other threads supply
// it through setTargetFolder(), skipFile() and coverFile(), which meet in answer(). An answer is
// parked in separate fields under m_answerLock, and the worker moves it into its working fields
// itself. The file list, media type and free space are read without that lock, so they must be set
// before the thread starts.
const wchar_t* const TAG = L"Tavrel";
}

CMediaCopyService::CMediaCopyService()
    : CThread(), CBaseService(), m_aryFileList(), m_aryCopiedFile(), m_strTargetFolder(), m_eMediaType(MEDIA_TYPE_NONE),
      m_ullTargetDeviceFreeDisk(0), m_eSkipMode(FILE_COPY_ASK), m_bCoverFile(true), m_answerLock(), m_delivery(),
      m_eWaiting(WAITING_NONE), m_pQuestion(NULL), m_bDelivered(false), m_bAnswered(false), m_strAnswerFolder(), m_eAnswerMode(FILE_COPY_ASK),
      m_bAnswerCover(true)
{
    setThreadName(L"MediaCopy");
    // The owner must be set before the listener is registered, because onDispatchEvent() uses it
    // without a check.
    m_delivery.owner = this;
    addEventListener(&m_delivery); // first, before any listener that may answer
}

CMediaCopyService::~CMediaCopyService()
{
    // The worker has to end first: run() still uses the lists, and its signals still reach
    // m_delivery.
    CThread::stop();
    removeEventListener(&m_delivery);
    m_aryFileList.clear();
    m_aryCopiedFile.clear();
}

bool CMediaCopyService::onDispatchServiceMethod(unsigned int, unsigned int, Object*)
{
    return false;
}

void CMediaCopyService::setFileList(Array2<String>& files)
{
    m_aryFileList.clear();
    m_aryFileList.addItems(files);
}

void CMediaCopyService::setTargetFolder(const String& folder, EFileCopySkipMode mode)
{
    // run() joins folder and file name with its own "/", so the delimiter goes here: "/usb/"
    // becomes "/usb", and the target becomes "/usb/a.mp3".
    String plain = CFolder::hasTrailingPathDelimiter(folder) ? CFolder::deleteTrailingPathDelimiter(folder) : folder;
    // The last argument has no effect for a folder question; waitForAnswer() then takes only the
    // folder and the mode.
    answer(WAITING_FOLDER, &plain, mode, true);
}

void CMediaCopyService::skipFile()
{
    // With a NULL folder answer() ignores the mode, so FILE_COPY_ASK is only a filler and the
    // run's skip mode stays as it was.
    answer(WAITING_ANSWER, NULL, FILE_COPY_ASK, false);
}

void CMediaCopyService::coverFile()
{
    answer(WAITING_ANSWER, NULL, FILE_COPY_ASK, true);
}

void CMediaCopyService::answer(EWaiting question, const String* folder, EFileCopySkipMode mode, bool cover)
{
    {
        CAutoSync guard(m_answerLock);
        // For example, skipFile() during the folder question fails the first test, an answer given
        // before the listeners saw the signal fails the second, and a second coverFile() for the
        // same file fails the third.
        if (m_eWaiting != question || !m_bDelivered || m_bAnswered) {
            CLog::warning2(TAG, L"CMediaCopyService: no %ls question is open, the answer is dropped.",
                           question == WAITING_FOLDER ? L"target folder" : L"overwrite");
            return;
        }
        if (folder != NULL) {
            m_strAnswerFolder = *folder;
            m_eAnswerMode = mode;
        }
        m_bAnswerCover = cover;
        m_bAnswered = true;
    }
    // The notification comes after the lock is released, so the woken worker can take the lock at
    // once.
    getWaitObject().notify();
}

// The question is opened before its signal goes out, because a listener may answer from inside the
// dispatch. The lock is released first, since tagDelivery and answer() take it too.
void CMediaCopyService::ask(EWaiting question, unsigned int signal, Object* record)
{
    {
        CAutoSync guard(m_answerLock);
        m_eWaiting = question;
        m_pQuestion = record;
        m_bDelivered = false;
        m_bAnswered = false;
    }
    dispatchSignal(signal, record);
}

void CMediaCopyService::tagDelivery::onDispatchEvent(Object*, unsigned int id, Object* data)
{
    if (id != SIG_COPY_FILE_NOTIFY_FILE_SIZE && id != SIG_COPY_OR_SKIP_FILE) {
        return;
    }
    CAutoSync guard(owner->m_answerLock);
    // The record's address tells this question's signal from others with the same id. It is only
    // compared, never read. The size signal sent when space is short finds WAITING_NONE here and
    // marks nothing.
    if (owner->m_eWaiting != WAITING_NONE && data == owner->m_pQuestion) {
        owner->m_bDelivered = true;
    }
}

bool CMediaCopyService::waitForAnswer()
{
    for (;;) {
        {
            CAutoSync guard(m_answerLock);
            // The answer is looked at before the stop request, so one that came in together with a
            // stop is still taken; the caller meets the stop at its next check.
            if (m_bAnswered) {
                if (m_eWaiting == WAITING_FOLDER) {
                    m_strTargetFolder = m_strAnswerFolder;
                    m_eSkipMode = m_eAnswerMode;
                } else {
                    m_bCoverFile = m_bAnswerCover;
                }
                // Taking the answer and closing the question happen under one lock, so no second
                // answer can slip in between.
                m_eWaiting = WAITING_NONE;
                m_pQuestion = NULL;
                m_bAnswered = false;
                return true;
            }
        }
        if (isStopRequested()) {
            // Closing the question makes an answer that arrives after the stop be dropped by
            // answer().
            closeQuestion();
            return false;
        }
        // A notification left from an answer already taken only brings one more look.
        getWaitObject().wait(0);
    }
}

void CMediaCopyService::closeQuestion()
{
    CAutoSync guard(m_answerLock);
    m_eWaiting = WAITING_NONE;
    m_pQuestion = NULL;
    m_bDelivered = false;
    m_bAnswered = false;
}

void CMediaCopyService::sendTypeSignal(unsigned int id)
{
    CBaseData* record = NULL;
    // Any id other than SIG_COPY_FILE_COMPLETE gets the canceled record, so only the two end
    // signals may be passed in.
    if (id == SIG_COPY_FILE_COMPLETE) {
        CData_Sig_copyFileComplete* r = new CData_Sig_copyFileComplete();
        if (r != NULL) {
            r->m_eMediaType = m_eMediaType;
        }
        record = r;
    } else {
        CData_Sig_copyFileCanceled* r = new CData_Sig_copyFileCanceled();
        if (r != NULL) {
            r->m_eMediaType = m_eMediaType;
        }
        record = r;
    }
    if (record != NULL) {
        dispatchSignal(id, record); // the framework frees the record after dispatch
    }
}

void CMediaCopyService::sendPathSignal(unsigned int id, const String& path)
{
    // Only SIG_COPY_FILE_FAILED has a record built here; any other id sends nothing.
    if (id == SIG_COPY_FILE_FAILED) {
        CData_Sig_copyFileFailed* r = new CData_Sig_copyFileFailed();
        if (r != NULL) {
            r->m_eMediaType = m_eMediaType;
            r->m_strFilePath = path;
            dispatchSignal(id, r);
        }
    }
}

void CMediaCopyService::sendProgress(const String& source, unsigned long long copied)
{
    CData_Sig_copyFileProgressChanged* r = new CData_Sig_copyFileProgressChanged();
    if (r != NULL) {
        r->m_eMediaType = m_eMediaType;
        r->m_strFilePath = source;
        r->m_ullCopiedSize = copied;
        dispatchSignal(SIG_COPY_FILE_PROGRESS_CHANGED, r);
    }
}

void CMediaCopyService::run()
{
    m_aryCopiedFile.clear();
    closeQuestion();
    unsigned int count = m_aryFileList.getCount();
    if (count == 0) {
        CLog::warning2(TAG, L"CMediaCopyService: list size is zero.");
        return;
    }

    unsigned long long total = 0;
    for (unsigned int i = 0; i < count; ++i) {
        if (isStopRequested()) {
            return;
        }
        CFile file;
        // A file that cannot be opened adds nothing to the total and does not end the run;
        // copyFile() tries it again later.
        if (file.open(m_aryFileList.getItem(i), true)) {
            total += static_cast<unsigned long long>(file.getFileSize64());
            file.close();
        }
    }

    CData_Sig_copyFileNotifyFileSize* sizeRecord = new CData_Sig_copyFileNotifyFileSize();
    if (sizeRecord != NULL) {
        sizeRecord->m_eMediaType = m_eMediaType;
        sizeRecord->m_ullTotalSize = total;
    }
    // An exact fit passes: 3000 bytes to copy go ahead with 3000 free and stop with 2999. The sum
    // covers every measured file, even those later skipped.
    if (m_ullTargetDeviceFreeDisk < total) {
        // No question is opened: the run ends, and a late folder answer is dropped.
        if (sizeRecord != NULL) {
            dispatchSignal(SIG_COPY_FILE_NOTIFY_FILE_SIZE, sizeRecord);
        }
        CLog::warning2(TAG, L"CMediaCopyService: Total file size grater then disk size.");
        return;
    }
    // The record is handed over here and must not be touched afterwards.
    ask(WAITING_FOLDER, SIG_COPY_FILE_NOTIFY_FILE_SIZE, sizeRecord);
    if (!waitForAnswer()) {
        return;
    }

    if (m_strTargetFolder.isEmpty()) {
        CLog::warning2(TAG, L"CMediaCopyService: target folder string is empty.");
        m_eSkipMode = FILE_COPY_ASK;
        return;
    }
    CFolder folder;
    if (!folder.open(m_strTargetFolder) && !CFolder::createFolder(m_strTargetFolder)) {
        CLog::warning2(TAG, L"CMediaCopyService: create folder failed.");
        m_eSkipMode = FILE_COPY_ASK;
        return;
    }
    CLog::info(TAG, L"CMediaCopyService: List size is (%d). Target folder is (%ls). Media type is (%d)",
               static_cast<int>(count), m_strTargetFolder.getBuffer(), static_cast<int>(m_eMediaType));

    // Counts over the whole run, skipped files included, so that it moves towards total: skipping
    // a 2500-byte file and copying a 500-byte one ends at 3000.
    unsigned long long copied = 0;
    CData_Sig_copyFileStart* startRecord = new CData_Sig_copyFileStart();
    if (startRecord != NULL) {
        startRecord->m_eMediaType = m_eMediaType;
        startRecord->m_ullTotalSize = total;
        dispatchSignal(SIG_COPY_FILE_START, startRecord);
    }

    // Needed beside last: a stop noticed between two files leaves last at the previous file's
    // result, which may well be FILE_COPIED.
    bool stopped = false;
    EFileResult last = FILE_COPIED;
    bool lastWrote = false;
    String lastTarget;
    for (unsigned int i = 0; i < count; ++i) {
        if (isStopRequested()) {
            stopped = true;
            break;
        }
        String source = m_aryFileList.getItem(i);
        // Only the file name is kept, so "/a/x.mp3" and "/b/x.mp3" share one target, and the
        // second meets the first as an existing file.
        String name = CPath::getFileName(source);
        String target = m_strTargetFolder + L"/" + name;
        CLog::debug2(TAG, L"CMediaCopyService: copy (%ls) -> (%ls).", source.getBuffer(), target.getBuffer());
        bool wrote = false;
        // A name such as ".." would lead the target out of the chosen folder, so it fails before
        // copyFile() touches the disk.
        if (!MediaPath::isPlainFileName(name)) {
            CLog::warning2(TAG, L"CMediaCopyService: Copy file FAILED, not a plain file name. (%ls)", source.getBuffer());
            last = FILE_FAILED;
        } else {
            last = copyFile(source, target, copied, wrote);
        }
        lastWrote = wrote;
        lastTarget = target;
        if (last == FILE_COPIED || last == FILE_SKIPPED) {
            m_aryCopiedFile.addItem(target);
        } else {
            sendPathSignal(SIG_COPY_FILE_FAILED, source);
            // A failed file lets the loop go on to the next one; an interrupted one is reported as
            // failed too, but ends the loop.
            if (last == FILE_INTERRUPTED) {
                stopped = true;
                break;
            }
        }
    }

    if (!stopped && (last == FILE_COPIED || last == FILE_SKIPPED)) {
        sendTypeSignal(SIG_COPY_FILE_COMPLETE);
        CLog::info(TAG, L"CMediaCopyService: Copy file complete.");
    } else {
        sendTypeSignal(SIG_COPY_FILE_CANCELED);
        CLog::info(TAG, L"CMediaCopyService: Copy file canceled.");
        // The unfinished copy of the last file is already gone (copyFile removes it); the file
        // under the target's name, if any, was there before the run and stays.
        if ((last == FILE_FAILED || last == FILE_INTERRUPTED) && lastWrote) {
            CLog::info(TAG, L"CMediaCopyService: Delete the last not complete file (%ls).", lastTarget.getBuffer());
        }
    }
    // The folder answer's mode holds for one run only; the next starts from asking again.
    m_eSkipMode = FILE_COPY_ASK;
    m_bCoverFile = true;
}

namespace {

// The copy being written under a temporary name beside its target; removed unless kept.
} // namespace

// Settles what to do with an existing target first, then copies into a temporary file and commits
// it. Each return between create() and commit() leaves the removal of the partial copy to dst.
CMediaCopyService::EFileResult CMediaCopyService::copyFile(const String& source, const String& target,
                                                           unsigned long long& copied, bool& wroteTarget)
{
    wroteTarget = false;
    // A link at the target name, dangling or not, is an existing file that is never replaced
    // nor written through: the target folder may have been prepared by anyone.
    bool link = CFile::isLink(target);
    bool targetExisted = link || CFile::isExist(target);
    if (targetExisted) {
        bool overwrite;
        if (m_eSkipMode == FILE_COPY_ASK) {
            CData_Sig_copyorSkipFile* question = new CData_Sig_copyorSkipFile();
            if (question != NULL) {
                question->m_eMediaType = m_eMediaType;
                question->m_strFilePath = target;
            }
            ask(WAITING_ANSWER, SIG_COPY_OR_SKIP_FILE, question);
            if (!waitForAnswer()) {
                return FILE_INTERRUPTED;
            }
            overwrite = m_bCoverFile;
        } else {
            // No question is asked here: every mode other than FILE_COPY_ASK and FILE_COPY_SKIP
            // overwrites.
            overwrite = m_eSkipMode != FILE_COPY_SKIP;
        }
        if (!overwrite) {
            // The source is opened just for its size, to keep the progress in step with the total.
            // If that fails, the file still counts as skipped.
            CFile src;
            if (src.open(source, true)) {
                copied += static_cast<unsigned long long>(src.getFileSize64());
                sendProgress(source, copied);
            } else {
                CLog::warning2(TAG, L"CMediaCopyService: Copy file FAILED, open src file error. (%ls)", source.getBuffer());
            }
            return FILE_SKIPPED;
        }
        if (link) {
            CLog::warning2(TAG, L"CMediaCopyService: Copy file FAILED, the target is a link. (%ls)", target.getBuffer());
            return FILE_FAILED;
        }
    }

    // Opening the source before creating the temporary file means an unreadable source leaves
    // nothing to remove.
    CFile src;
    if (!src.open(source, true)) {
        CLog::warning2(TAG, L"CMediaCopyService: Copy file FAILED, open src file error. (%ls)", source.getBuffer());
        return FILE_FAILED;
    }
    // The copy goes to a new file beside the target and is renamed onto it when whole: an
    // unfinished copy never stands under the target's name, and an overwritten file is only
    // replaced once its successor is complete.
    CTemporaryFile dst;
    if (!dst.create(target)) {
        CLog::warning2(TAG, L"CMediaCopyService: Copy file FAILED, open dst file error. (%ls)", target.getBuffer());
        return FILE_FAILED;
    }
    wroteTarget = true;

    unsigned long long size = static_cast<unsigned long long>(src.getFileSize64());
    // A file of 2500 bytes gives 2 blocks and a rest of 452. The size is read once, so bytes
    // appended later are not copied.
    unsigned long long blocks = size / BLOCK_SIZE;
    unsigned int rest = static_cast<unsigned int>(size % BLOCK_SIZE);
    // The loop checks for a stop only after a block, so this covers the time before the first. A
    // file under 1024 bytes has no blocks and is finished once begun.
    if (blocks > 0 && isStopRequested()) {
        return FILE_INTERRUPTED;
    }
    unsigned char buffer[BLOCK_SIZE];
    unsigned int sinceReport = 0;
    for (unsigned long long b = 0; b < blocks; ++b) {
        std::memset(buffer, 0, sizeof(buffer));
        if (!src.readData(buffer, BLOCK_SIZE) || !dst.file().writeData(buffer, BLOCK_SIZE)) {
            return FILE_FAILED;
        }
        copied += BLOCK_SIZE;
        // Reports come every 100 blocks, that is 102400 bytes. With 150 blocks the last 50 are
        // reported after the loop; with 200 the counter is back at 0 and nothing is sent twice.
        if (++sinceReport == PROGRESS_BLOCKS) {
            sendProgress(source, copied);
            sinceReport = 0;
        }
        // No check follows the last block, so a file that far along is completed.
        if (b + 1 < blocks && isStopRequested()) {
            return FILE_INTERRUPTED;
        }
    }
    if (sinceReport > 0) {
        sendProgress(source, copied);
    }
    // An empty file has neither blocks nor rest: it sends no progress and goes straight to the
    // commit.
    if (rest > 0) {
        std::memset(buffer, 0, sizeof(buffer));
        if (!src.readData(buffer, rest) || !dst.file().writeData(buffer, rest)) {
            return FILE_FAILED;
        }
        copied += rest;
        sendProgress(source, copied);
    }
    // An existing target is replaced only when the answer was overwrite; a name that something
    // else took meanwhile is never replaced.
    if (!dst.commit(targetExisted)) {
        CLog::warning2(TAG, L"CMediaCopyService: Copy file FAILED, the copy cannot take the target's name. (%ls)",
                       target.getBuffer());
        return FILE_FAILED;
    }
    return FILE_COPIED;
}

} // namespace Tavrel
