// The media root's containment test over a real folder tree: the root itself, a sibling whose
// name starts with the root's, "..", missing files, and links that stay in or lead out.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "features/media/common/MediaPath.h"

namespace {

using namespace Tavrel;

class MediaPathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/tavrel-mediapath-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        //   root/x  root/sub/y  root/in -> root/x  root/out -> root2/x  root/dangling -> root2/new
        //   root2/x  x  rootlink -> root
        for (const char* folder : {"root", "root/sub", "root2"}) {
            ASSERT_EQ(mkdir((m_dir + "/" + folder).c_str(), 0755), 0);
        }
        for (const char* file : {"root/x", "root/sub/y", "root2/x", "x"}) {
            std::ofstream(m_dir + "/" + file) << "x";
        }
        ASSERT_EQ(symlink((m_dir + "/root/x").c_str(), (m_dir + "/root/in").c_str()), 0);
        ASSERT_EQ(symlink((m_dir + "/root2/x").c_str(), (m_dir + "/root/out").c_str()), 0);
        ASSERT_EQ(symlink("../root2", (m_dir + "/root/outdir").c_str()), 0);
        ASSERT_EQ(symlink((m_dir + "/root2/new").c_str(), (m_dir + "/root/dangling").c_str()), 0);
        ASSERT_EQ(symlink((m_dir + "/root").c_str(), (m_dir + "/rootlink").c_str()), 0);
    }
    void TearDown() override
    {
        std::string command = "rm -rf '" + m_dir + "'";
        ASSERT_EQ(system(command.c_str()), 0);
    }
    String at(const char* relative) const
    {
        return *relative == '\0' ? String() : String::convertFromMBCS((m_dir + "/" + relative).c_str());
    }
    std::string m_dir;
};

struct InsideCase {
    const char* path; // below the test folder; "" is the empty path
    const char* root;
    bool inside;
};

TEST_F(MediaPathTest, OnlyPathsStrictlyBelowTheResolvedRootAreInside)
{
    const InsideCase cases[] = {
        {"root", "root", false},   // the root itself
        {"root/", "root", false},
        {"root/.", "root", false},
        {"root/x", "root", true},
        {"root/sub/y", "root", true},
        {"root/sub", "root", true},
        {"root2", "root", false},  // a sibling that only starts with the root's name
        {"root2/x", "root", false},
        {"root/../x", "root", false},
        {"root/../root2/x", "root", false},
        {"root/sub/../x", "root", true},
        {"root/in", "root", true}, // a link that stays inside
        {"root/out", "root", false}, // a link that leads out
        {"root/outdir/x", "root", false},
        {"rootlink/x", "root", true}, // a linked way to the root
        {"root/x", "rootlink", true},
        {"root/x", "root/", true},
        {"root/new.jpg", "root", true},   // missing: judged by its folder
        {"root2/new.jpg", "root", false},
        {"root/nofolder/new.jpg", "root", false},
        {"root/../new.jpg", "root", false},
        {"root/x/..", "root", false}, // not a folder: ".." is judged as a name, and refused
        // A dangling link is judged by where it stands: only the link itself can be deleted.
        {"root/dangling", "root", true},
        {"", "root", false},
        {"root/x", "", false},
        {"root/x", "missing", false},
    };
    for (const InsideCase& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " in " + c.root);
        EXPECT_EQ(MediaPath::isInsideRoot(at(c.path), at(c.root)), c.inside);
    }
}

} // namespace
