// The "MediaCopy" worker over real files: progress per size, the free-space check, skip,
// overwrite and ask, answers that come early, late or twice, cancelling between and inside
// files, a target that fills up, links planted in the target, and what is deleted at the end.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "features/media/audio/CAudioBrowser.h"
#include "features/media/common/CMediaCopyService.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/io/CFile.h"
#include "tests/features/mediaworkers/WorkerFixture.h"
#include "tests/support/LeakCheck.h"

namespace {

using namespace Tavrel;

class CopyServiceTest : public TavrelTest::WorkerFixture {
protected:
    void SetUp() override
    {
        TavrelTest::WorkerFixture::SetUp();
        m_service = new CMediaCopyService();
        m_service->addEventListener(&m_log);
        m_target = m_dir + "/target";
    }
    void TearDown() override
    {
        m_service->removeEventListener(&m_log);
        delete m_service;
        TavrelTest::WorkerFixture::TearDown();
    }
    void start(const std::vector<std::string>& files, unsigned long long freeBytes = ~0ull)
    {
        Array2<String> list;
        for (const std::string& f : files) {
            list.addItem(String::convertFromMBCS(f.c_str()));
        }
        m_service->setMediaType(MEDIA_TYPE_IMAGE);
        m_service->setFileList(list);
        m_service->setTargetDeviceFreeDisk(freeBytes);
        ASSERT_TRUE(m_service->start());
    }
    // Answers 2005 with the target folder when it arrives.
    void answerFolder(EFileCopySkipMode mode, const std::string& folderText = std::string())
    {
        std::string folder = folderText.empty() ? m_target : folderText;
        m_log.onSignal = [this, mode, folder](unsigned int id, Object*) {
            if (id == CMediaCopyService::SIG_COPY_FILE_NOTIFY_FILE_SIZE) {
                m_service->setTargetFolder(String::convertFromMBCS(folder.c_str()), mode);
            }
        };
    }
    bool ended()
    {
        return pumpUntil([this] {
            return !m_service->isRuning() && m_log.count(CMediaCopyService::SIG_COPY_FILE_COMPLETE) +
                                                     m_log.count(CMediaCopyService::SIG_COPY_FILE_CANCELED) >
                                                 0;
        });
    }
    bool stoppedRunning()
    {
        return pumpUntil([this] { return !m_service->isRuning(); });
    }

    CMediaCopyService* m_service = nullptr;
    TavrelTest::SignalLog m_log;
    std::string m_target;
};

struct SizeCase {
    size_t size;
    size_t progress; // 2001 signals
};

TEST_F(CopyServiceTest, ProgressComesEveryHundredBlocksAndAtTheEndOfEachFile)
{
    const SizeCase cases[] = {{0, 0}, {1024, 1}, {1500, 2}, {102401, 2}, {204800, 2}};
    for (const SizeCase& c : cases) {
        m_log.ids.clear();
        std::string source = file("size" + std::to_string(c.size) + ".jpg", c.size);
        answerFolder(FILE_COPY_ASK);
        start({source});
        ASSERT_TRUE(ended()) << c.size;
        EXPECT_EQ(m_log.count(CMediaCopyService::SIG_COPY_FILE_PROGRESS_CHANGED), c.progress) << c.size;
        EXPECT_EQ(m_log.ids.front(), unsigned(CMediaCopyService::SIG_COPY_FILE_NOTIFY_FILE_SIZE));
        EXPECT_EQ(m_log.ids.back(), unsigned(CMediaCopyService::SIG_COPY_FILE_COMPLETE));
        std::string target = m_target + "/size" + std::to_string(c.size) + ".jpg";
        EXPECT_EQ(read(target), read(source)) << c.size;
        ASSERT_EQ(m_service->m_aryCopiedFile.getCount(), 1u);
        EXPECT_EQ(m_service->m_aryCopiedFile.getItem(0).toUTF8(), target);
    }
}

TEST_F(CopyServiceTest, TheFreeSpaceMustHoldTheTotal)
{
    std::string a = file("a.png", 3000);
    std::string b = file("b.png", 2000);
    answerFolder(FILE_COPY_ASK);
    start({a, b}, 5000);
    ASSERT_TRUE(ended());
    EXPECT_EQ(m_log.count(CMediaCopyService::SIG_COPY_FILE_COMPLETE), 1u);

    m_log.ids.clear();
    CLog::startCapture();
    start({a, b}, 4999);
    ASSERT_TRUE(stoppedRunning());
    queue()->runUntilIdle();
    std::vector<CLog::tagEntry> lines = CLog::stopCapture();
    EXPECT_EQ(m_log.ids, std::vector<unsigned int>{CMediaCopyService::SIG_COPY_FILE_NOTIFY_FILE_SIZE});
    bool warned = false;
    for (const CLog::tagEntry& line : lines) {
        warned = warned || line.text.find(L"Total file size grater then disk size.") != std::wstring::npos;
    }
    EXPECT_TRUE(warned);
    // The folder answer to that run comes too late: it is dropped, and the next run still asks.
    m_service->setTargetFolder(L"/tmp/should-not-be-used", FILE_COPY_OVERWRITE);
    answerFolder(FILE_COPY_SKIP);
    m_log.ids.clear();
    start({a}, ~0ull);
    ASSERT_TRUE(ended());
    EXPECT_FALSE(exists("/tmp/should-not-be-used/a.png"));
}

struct ExistCase {
    const char* name;
    EFileCopySkipMode mode;
    int answer; // -1 no question expected, 0 skip, 1 cover
    bool overwritten;
};

TEST_F(CopyServiceTest, AnExistingTargetIsSkippedOverwrittenOrAskedAbout)
{
    const ExistCase cases[] = {{"skip", FILE_COPY_SKIP, -1, false},
                               {"overwrite", FILE_COPY_OVERWRITE, -1, true},
                               {"ask_skip", FILE_COPY_ASK, 0, false},
                               {"ask_cover", FILE_COPY_ASK, 1, true}};
    std::string first = file("first.jpg", 1500);
    std::string second = file("second.jpg", 800);
    folder("target");
    for (const ExistCase& c : cases) {
        SCOPED_TRACE(c.name);
        unlink((m_target + "/first.jpg").c_str());
        file("target/second.jpg", 5); // the user's own file
        m_log.ids.clear();
        unsigned long long lastCopied = 0;
        m_log.onSignal = [&, c](unsigned int id, Object* data) {
            if (id == CMediaCopyService::SIG_COPY_FILE_NOTIFY_FILE_SIZE) {
                m_service->setTargetFolder(String::convertFromMBCS((m_target + "/").c_str()), c.mode);
            } else if (id == CMediaCopyService::SIG_COPY_OR_SKIP_FILE) {
                EXPECT_EQ(static_cast<CData_Sig_copyorSkipFile*>(data)->m_strFilePath.toUTF8(), m_target + "/second.jpg");
                if (c.answer == 1) {
                    m_service->coverFile();
                } else {
                    m_service->skipFile();
                }
            } else if (id == CMediaCopyService::SIG_COPY_FILE_PROGRESS_CHANGED) {
                lastCopied = static_cast<CData_Sig_copyFileProgressChanged*>(data)->m_ullCopiedSize;
            }
        };
        start({first, second});
        ASSERT_TRUE(ended());
        EXPECT_EQ(m_log.count(CMediaCopyService::SIG_COPY_OR_SKIP_FILE), c.answer < 0 ? 0u : 1u);
        EXPECT_EQ(m_log.ids.back(), unsigned(CMediaCopyService::SIG_COPY_FILE_COMPLETE));
        EXPECT_EQ(read(m_target + "/second.jpg").size(), c.overwritten ? 800u : 5u);
        // A skipped file counts as copied and its size as done.
        EXPECT_EQ(lastCopied, 2300u);
        EXPECT_EQ(m_service->m_aryCopiedFile.getCount(), 2u);
    }
}

TEST_F(CopyServiceTest, AnAnswerGivenTwiceNeverAnswersTheNextQuestion)
{
    std::string a = file("a.jpg", 100);
    std::string b = file("b.jpg", 100);
    folder("target");
    file("target/a.jpg", 1);
    file("target/b.jpg", 2);
    int questions = 0;
    m_log.onSignal = [&](unsigned int id, Object*) {
        if (id == CMediaCopyService::SIG_COPY_FILE_NOTIFY_FILE_SIZE) {
            m_service->setTargetFolder(String::convertFromMBCS(m_target.c_str()), FILE_COPY_ASK);
            m_service->setTargetFolder(L"/elsewhere", FILE_COPY_OVERWRITE); // dropped
        } else if (id == CMediaCopyService::SIG_COPY_OR_SKIP_FILE) {
            ++questions;
            if (questions == 1) {
                m_service->skipFile();
                // The worker goes on and asks about b (queued, not yet heard); a second answer to
                // the first question comes now: it must not answer the second.
                for (int i = 0; i < 5000 && queue()->getPendingCount() < 2; ++i) {
                    usleep(1000);
                }
                m_service->coverFile();
            }
        }
    };
    start({a, b});
    // The second question stays open until it is answered.
    ASSERT_TRUE(pumpUntil([&] { return questions == 2; }));
    for (int i = 0; i < 20; ++i) {
        queue()->runUntilIdle();
        usleep(1000);
    }
    EXPECT_TRUE(m_service->isRuning());
    EXPECT_EQ(read(m_target + "/b.jpg").size(), 2u);
    m_service->skipFile();
    ASSERT_TRUE(ended());
    EXPECT_EQ(read(m_target + "/a.jpg").size(), 1u);
    EXPECT_EQ(read(m_target + "/b.jpg").size(), 2u);
}

TEST_F(CopyServiceTest, AStopWhileAskingKeepsWhatWasCopiedAndTheUsersFile)
{
    std::string a = file("a.jpg", 2048);
    std::string b = file("b.jpg", 2048);
    folder("target");
    file("target/b.jpg", 3);
    answerFolder(FILE_COPY_ASK);
    auto folderAnswer = m_log.onSignal;
    m_log.onSignal = [&](unsigned int id, Object* data) {
        folderAnswer(id, data);
        if (id == CMediaCopyService::SIG_COPY_OR_SKIP_FILE) {
            m_service->prepareStop(); // instead of an answer
        }
    };
    start({a, b});
    ASSERT_TRUE(ended());
    EXPECT_EQ(m_log.ids.back(), unsigned(CMediaCopyService::SIG_COPY_FILE_CANCELED));
    EXPECT_EQ(read(m_target + "/a.jpg").size(), 2048u);
    EXPECT_EQ(read(m_target + "/b.jpg").size(), 3u);
    ASSERT_EQ(m_service->m_aryCopiedFile.getCount(), 1u);
}

TEST_F(CopyServiceTest, AStopInsideAFileDeletesItsPartialTarget)
{
    // Large enough that the stop, sent when the start signal arrives, nearly always lands
    // inside the file; the worker runs on its own, so both outcomes are checked.
    const size_t size = 1024 * 8000;
    std::string big = file("big.jpg", size);
    answerFolder(FILE_COPY_ASK);
    auto folderAnswer = m_log.onSignal;
    m_log.onSignal = [&](unsigned int id, Object* data) {
        folderAnswer(id, data);
        if (id == CMediaCopyService::SIG_COPY_FILE_START) {
            m_service->prepareStop();
        }
    };
    start({big});
    ASSERT_TRUE(ended());
    if (m_log.ids.back() == unsigned(CMediaCopyService::SIG_COPY_FILE_COMPLETE)) {
        // The worker finished the file before the stop reached it: the whole file stays.
        EXPECT_EQ(read(m_target + "/big.jpg").size(), size);
        return;
    }
    EXPECT_EQ(m_log.ids.back(), unsigned(CMediaCopyService::SIG_COPY_FILE_CANCELED));
    if (m_log.count(CMediaCopyService::SIG_COPY_FILE_FAILED) == 1) {
        EXPECT_TRUE(entries(m_target).empty()); // no partial copy under any name
    } else {
        // The stop came after the copy was done: the whole file stays.
        EXPECT_EQ(read(m_target + "/big.jpg").size(), size);
    }
}

struct FullCase {
    const char* name;
    unsigned int failingWrite; // a.jpg and b.jpg are 4 blocks each: writes 1-4 and 5-8
    int userB;                 // size of a b.jpg already in the target, -1 none
    size_t failed;             // 2004 signals
    unsigned int end;          // the end signal
    std::vector<std::string> after; // the target folder's entries, sorted
    int sizeB;                 // b.jpg's size afterwards, -1 absent
};

TEST_F(CopyServiceTest, AFullTargetFailsTheFileAndLeavesNoPartialCopy)
{
    const FullCase cases[] = {
        {"last_file", 6, -1, 1, CMediaCopyService::SIG_COPY_FILE_CANCELED, {"a.jpg"}, -1},
        {"first_file", 2, -1, 1, CMediaCopyService::SIG_COPY_FILE_COMPLETE, {"b.jpg"}, 4096},
        // An overwrite that fails leaves the file it was to replace as it was.
        {"overwrite", 7, 5, 1, CMediaCopyService::SIG_COPY_FILE_CANCELED, {"a.jpg", "b.jpg"}, 5},
        {"no_fault", 0, 5, 0, CMediaCopyService::SIG_COPY_FILE_COMPLETE, {"a.jpg", "b.jpg"}, 4096},
    };
    std::string a = file("a.jpg", 4096);
    std::string b = file("b.jpg", 4096);
    for (const FullCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string command = "rm -rf '" + m_target + "'";
        ASSERT_EQ(system(command.c_str()), 0);
        folder("target");
        if (c.userB >= 0) {
            file("target/b.jpg", static_cast<size_t>(c.userB));
        }
        m_log.ids.clear();
        answerFolder(FILE_COPY_OVERWRITE);
        CFile::failWrite(c.failingWrite);
        start({a, b});
        ASSERT_TRUE(ended());
        CFile::failWrite(0);
        EXPECT_EQ(m_log.count(CMediaCopyService::SIG_COPY_FILE_FAILED), c.failed);
        EXPECT_EQ(m_log.ids.back(), c.end);
        EXPECT_EQ(entries(m_target), c.after);
        EXPECT_EQ(exists(m_target + "/b.jpg") ? static_cast<int>(read(m_target + "/b.jpg").size()) : -1, c.sizeB);
        if (exists(m_target + "/a.jpg")) {
            EXPECT_TRUE(read(m_target + "/a.jpg") == read(a));
        }
    }
}

struct LinkCase {
    const char* name;
    bool dangling;          // the link leads to outside/new (missing), else to outside/victim
    EFileCopySkipMode mode;
    int answer;             // in ask mode: 0 skip, 1 cover
    bool linkLast;          // the link's file is the last of the list
    size_t copiedFiles;     // m_aryCopiedFile
    unsigned int end;
};

// A copy never writes through a link planted in the target folder: the link is an existing file
// that cannot be replaced. Skip skips it; overwrite fails that file and leaves the link as it is.
TEST_F(CopyServiceTest, ALinkInTheTargetIsNeverWrittenThroughNorReplaced)
{
    const LinkCase cases[] = {
        {"dangling_skip", true, FILE_COPY_SKIP, -1, true, 2, CMediaCopyService::SIG_COPY_FILE_COMPLETE},
        {"dangling_overwrite", true, FILE_COPY_OVERWRITE, -1, true, 1, CMediaCopyService::SIG_COPY_FILE_CANCELED},
        {"victim_skip", false, FILE_COPY_SKIP, -1, false, 2, CMediaCopyService::SIG_COPY_FILE_COMPLETE},
        {"victim_overwrite", false, FILE_COPY_OVERWRITE, -1, true, 1, CMediaCopyService::SIG_COPY_FILE_CANCELED},
        {"victim_overwrite_first", false, FILE_COPY_OVERWRITE, -1, false, 1, CMediaCopyService::SIG_COPY_FILE_COMPLETE},
        {"dangling_ask_cover", true, FILE_COPY_ASK, 1, false, 1, CMediaCopyService::SIG_COPY_FILE_COMPLETE},
        {"victim_ask_skip", false, FILE_COPY_ASK, 0, true, 2, CMediaCopyService::SIG_COPY_FILE_COMPLETE},
    };
    std::string plain = file("plain.jpg", 1500);
    std::string linked = file("linked.jpg", 2500);
    std::string outside = folder("outside");
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string command = "rm -rf '" + m_target + "' '" + outside + "'";
        ASSERT_EQ(system(command.c_str()), 0);
        folder("target");
        folder("outside");
        file("outside/victim", 9);
        std::string pointsTo = outside + (c.dangling ? "/new" : "/victim");
        std::string link = m_target + "/linked.jpg";
        ASSERT_EQ(symlink(pointsTo.c_str(), link.c_str()), 0);
        m_log.ids.clear();
        std::string asked;
        m_log.onSignal = [&, c](unsigned int id, Object* data) {
            if (id == CMediaCopyService::SIG_COPY_FILE_NOTIFY_FILE_SIZE) {
                m_service->setTargetFolder(String::convertFromMBCS(m_target.c_str()), c.mode);
            } else if (id == CMediaCopyService::SIG_COPY_OR_SKIP_FILE) {
                asked = static_cast<CData_Sig_copyorSkipFile*>(data)->m_strFilePath.toUTF8();
                if (c.answer == 1) {
                    m_service->coverFile();
                } else {
                    m_service->skipFile();
                }
            }
        };
        if (c.linkLast) {
            start({plain, linked});
        } else {
            start({linked, plain});
        }
        ASSERT_TRUE(ended());
        EXPECT_EQ(asked, c.mode == FILE_COPY_ASK ? link : std::string());
        EXPECT_EQ(m_log.count(CMediaCopyService::SIG_COPY_FILE_FAILED), 2 - c.copiedFiles);
        EXPECT_EQ(m_log.ids.back(), c.end);
        EXPECT_EQ(m_service->m_aryCopiedFile.getCount(), c.copiedFiles);
        // The other file is copied, the link stays where it pointed, and nothing else appears.
        EXPECT_TRUE(read(m_target + "/plain.jpg") == read(plain));
        EXPECT_EQ(entries(m_target), (std::vector<std::string>{"linked.jpg", "plain.jpg"}));
        char buffer[4096];
        ssize_t n = readlink(link.c_str(), buffer, sizeof(buffer));
        ASSERT_GT(n, 0);
        EXPECT_EQ(std::string(buffer, static_cast<size_t>(n)), pointsTo);
        // Nothing outside the target folder is created or changed.
        EXPECT_EQ(entries(outside), std::vector<std::string>{"victim"});
        EXPECT_EQ(read(outside + "/victim").size(), 9u);
    }
}

TEST_F(CopyServiceTest, ATargetThisRunDidNotWriteIsNeverDeleted)
{
    std::string missing = m_dir + "/gone.jpg";
    folder("target");
    file("target/gone.jpg", 7); // the user's file of that name
    answerFolder(FILE_COPY_OVERWRITE);
    start({missing});
    ASSERT_TRUE(ended());
    EXPECT_EQ(m_log.count(CMediaCopyService::SIG_COPY_FILE_FAILED), 1u);
    EXPECT_EQ(read(m_target + "/gone.jpg").size(), 7u);
}

TEST_F(CopyServiceTest, SourcesWhoseNameIsNotPlainAreNotCopied)
{
    std::string a = file("a.jpg", 10);
    answerFolder(FILE_COPY_ASK);
    start({m_dir + "/", m_dir + "/..", a});
    ASSERT_TRUE(ended());
    EXPECT_EQ(m_log.count(CMediaCopyService::SIG_COPY_FILE_FAILED), 2u);
    EXPECT_EQ(m_log.ids.back(), unsigned(CMediaCopyService::SIG_COPY_FILE_COMPLETE));
    EXPECT_TRUE(exists(m_target + "/a.jpg"));
    EXPECT_EQ(m_service->m_aryCopiedFile.getCount(), 1u);
}

TEST_F(CopyServiceTest, AnEmptyListOrTargetEndsWithoutAnEndSignal)
{
    start({});
    ASSERT_TRUE(stoppedRunning());
    queue()->runUntilIdle();
    EXPECT_TRUE(m_log.ids.empty());
    std::string a = file("a.jpg", 10);
    m_log.onSignal = [this](unsigned int id, Object*) {
        if (id == CMediaCopyService::SIG_COPY_FILE_NOTIFY_FILE_SIZE) {
            m_service->setTargetFolder(L"", FILE_COPY_ASK);
        }
    };
    start({a});
    ASSERT_TRUE(stoppedRunning());
    queue()->runUntilIdle();
    EXPECT_EQ(m_log.ids, std::vector<unsigned int>{CMediaCopyService::SIG_COPY_FILE_NOTIFY_FILE_SIZE});
}

TEST_F(CopyServiceTest, StoppingAWaitingWorkerReturns)
{
    std::string a = file("a.jpg", 10);
    start({a}); // nobody answers 2005
    ASSERT_TRUE(pumpUntil([this] { return m_log.count(CMediaCopyService::SIG_COPY_FILE_NOTIFY_FILE_SIZE) == 1; }));
    m_service->stop();
    EXPECT_FALSE(m_service->isRuning());
    queue()->runUntilIdle();
    EXPECT_EQ(m_log.ids.size(), 1u);
}

// Cancel and completion race: a stop at any moment ends the run with exactly one end signal,
// and never leaves a partial target.
TEST_F(CopyServiceTest, ACancelRacingTheEndGivesOneEndAndNoPartialFile)
{
    std::vector<std::string> files;
    for (int i = 0; i < 4; ++i) {
        files.push_back(file("f" + std::to_string(i) + ".jpg", 64 * 1024 + i));
    }
    for (int round = 0; round < 20; ++round) {
        m_log.ids.clear();
        std::string target = m_dir + "/race" + std::to_string(round);
        answerFolder(FILE_COPY_OVERWRITE, target);
        start(files);
        ASSERT_TRUE(pumpUntil([this] { return m_log.count(CMediaCopyService::SIG_COPY_FILE_NOTIFY_FILE_SIZE) == 1; }));
        usleep(static_cast<useconds_t>(round * 50));
        m_service->prepareStop();
        ASSERT_TRUE(stoppedRunning());
        queue()->runUntilIdle();
        size_t ends = m_log.count(CMediaCopyService::SIG_COPY_FILE_COMPLETE) + m_log.count(CMediaCopyService::SIG_COPY_FILE_CANCELED);
        EXPECT_LE(ends, 1u);
        for (int i = 0; i < 4; ++i) {
            std::string t = target + "/f" + std::to_string(i) + ".jpg";
            if (exists(t)) {
                EXPECT_EQ(read(t).size(), size_t(64 * 1024 + i)) << t;
            }
        }
        for (const std::string& name : entries(target)) {
            EXPECT_TRUE(name.size() == 6 && name.compare(0, 1, "f") == 0) << name; // f<i>.jpg only
        }
    }
}

TEST_F(CopyServiceTest, SizesBeyondFourGigabytesAreCountedWhole)
{
    std::string big = m_dir + "/big.mkv";
    int fd = open(big.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, 5ll << 30), 0); // sparse: nothing is written
    close(fd);
    unsigned long long total = 0;
    m_log.onSignal = [&](unsigned int id, Object* data) {
        if (id == CMediaCopyService::SIG_COPY_FILE_NOTIFY_FILE_SIZE) {
            total = static_cast<CData_Sig_copyFileNotifyFileSize*>(data)->m_ullTotalSize;
        }
    };
    start({big, file("small.jpg", 10)}, 1ull << 30);
    ASSERT_TRUE(stoppedRunning());
    queue()->runUntilIdle();
    EXPECT_EQ(total, (5ull << 30) + 10);
    EXPECT_EQ(m_log.ids, std::vector<unsigned int>{CMediaCopyService::SIG_COPY_FILE_NOTIFY_FILE_SIZE});
}

// A browser starting a new run while the old one still waits for its folder: the old worker is
// stopped and joined first, and only the new list is copied.
TEST_F(CopyServiceTest, ANewRunWaitsForTheOldWorker)
{
    TavrelTest::MemoryScope scope;
    CAudioBrowser browser;
    browser.setMediaRoot(String::convertFromMBCS(m_dir.c_str()));
    TavrelTest::SignalLog log;
    ASSERT_NE(browser.getCopyService(), nullptr);
    browser.getCopyService()->addEventListener(&log);
    CDataMediaGroup folder(MEDIA_ITEM_ROOT_AUDIO_ALL_SONG, 0);
    folder.initChildren(2);
    const char* names[] = {"old.mp3", "new.mp3"};
    for (unsigned int i = 0; i < 2; ++i) {
        CDataAudioSong* song = static_cast<CDataAudioSong*>(folder.createChild(MEDIA_ITEM_AUDIO_SONG, i));
        song->setFilePath(String::convertFromMBCS(file(names[i], 100).c_str()));
    }
    ASSERT_NE(folder.getChildByIndex(0), nullptr);
    folder.getChildByIndex(0)->setSelected(true);
    browser.preCalculateSelectedItemsFileSize(&folder, MEDIA_TYPE_AUDIO, ~0ull);
    ASSERT_TRUE(pumpUntil([&] { return log.count(CMediaCopyService::SIG_COPY_FILE_NOTIFY_FILE_SIZE) == 1; }));
    folder.getChildByIndex(0)->setSelected(false);
    ASSERT_NE(folder.getChildByIndex(1), nullptr);
    folder.getChildByIndex(1)->setSelected(true);
    browser.preCalculateSelectedItemsFileSize(&folder, MEDIA_TYPE_AUDIO, ~0ull);
    ASSERT_TRUE(pumpUntil([&] { return log.count(CMediaCopyService::SIG_COPY_FILE_NOTIFY_FILE_SIZE) == 2; }));
    browser.copySelectedItemsToDevice(String::convertFromMBCS(m_target.c_str()), FILE_COPY_ASK);
    ASSERT_TRUE(pumpUntil([&] { return !browser.getCopyService()->isRuning(); }));
    queue()->runUntilIdle();
    EXPECT_EQ(log.count(CMediaCopyService::SIG_COPY_FILE_COMPLETE), 1u);
    EXPECT_TRUE(exists(m_target + "/new.mp3"));
    EXPECT_FALSE(exists(m_target + "/old.mp3"));
    browser.getCopyService()->removeEventListener(&log);
}

} // namespace
