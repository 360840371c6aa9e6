#include "platform/transfer/StagingFolder.h"
#include "support/Files.h"
#include "support/MainLoop.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <gio/gio.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include <filesystem>
#include <set>

namespace {

namespace fs = std::filesystem;
using namespace quorvi::test;
using platform::transfer::detail::RemoveAbandonedStagingFolders;
using platform::transfer::detail::StagingFolder;

// Whether someone holds the folder's lock (a probe that gets it lets it go).
bool IsLocked(fs::path const& folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bool locked = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    if (fd >= 0)
        ::close(fd);
    return locked;
}

// Another process that holds a folder's lock until it is ended.
class LockHolder {
public:
    explicit LockHolder(fs::path const& folder)
        // Without forking: the process that holds the lock is the one ended.
        : _process(g_subprocess_new(G_SUBPROCESS_FLAGS_NONE, nullptr, "flock", "--exclusive", "--no-fork",
                                    folder.c_str(), "sleep", "600", nullptr))
    {
    }
    ~LockHolder() { End(); }
    LockHolder(LockHolder const&) = delete;
    LockHolder& operator=(LockHolder const&) = delete;

    explicit operator bool() const { return _process != nullptr; }
    void End()
    {
        if (!_process)
            return;
        g_subprocess_force_exit(_process);
        g_subprocess_wait(_process, nullptr, nullptr);
        g_clear_object(&_process);
    }

private:
    GSubprocess* _process;
};

// A folder of the test's own to stand for the runtime folder, which other
// browsers and tests share.
class StagingFolderTest : public testing::Test {
protected:
    StagingFolderTest()
    {
        char* made = g_dir_make_tmp("quorvi-staging-test-XXXXXX", nullptr);
        _runtime = made;
        g_free(made);
    }
    ~StagingFolderTest() override
    {
        std::error_code ignored;
        fs::remove_all(_runtime, ignored);
    }

    fs::path const& Runtime() const { return _runtime; }

    std::set<std::string> Names() const
    {
        std::set<std::string> names;
        for (auto const& entry : fs::directory_iterator(_runtime))
            names.insert(entry.path().filename().string());
        return names;
    }

    // Sweeps the folder and waits until the sweep is done.
    void Sweep() const
    {
        bool done = false;
        RemoveAbandonedStagingFolders(_runtime.string(), [&] { done = true; });
        ASSERT_TRUE(PumpUntil([&] { return done; }));
    }

private:
    fs::path _runtime;
};

TEST_F(StagingFolderTest, ASweepRemovesOnlyAbandonedFoldersOfOurs)
{
    // What a killed browser leaves: the folder and the engine's file in it.
    WriteFile(Runtime() / "quorvi-download-Ab12Cd" / "download.wkdownload", "half of it");
    fs::create_directory(Runtime() / "quorvi-download-Empty0");
    // In use by this process, and by another one that holds its lock.
    int error = 0;
    std::optional<StagingFolder> inUse = StagingFolder::Make(Runtime().string(), error);
    ASSERT_TRUE(inUse) << error;
    WriteFile(fs::path(inUse->Path()) / "download.wkdownload", "arriving");
    WriteFile(Runtime() / "quorvi-download-Other1" / "download", "another browser's");
    LockHolder holder(Runtime() / "quorvi-download-Other1");
    ASSERT_TRUE(holder) << "needs flock (util-linux)";
    // Not ours: other names, a link to a folder of ours, a file.
    WriteFile(Runtime() / "quorvi-download-TooLong1" / "kept", "kept");
    WriteFile(Runtime() / "quorvi-downloads-Ab12Cd" / "kept", "kept");
    WriteFile(Runtime() / "other" / "kept", "kept");
    fs::path const elsewhere = Runtime() / "elsewhere" / "quorvi-download-Target";
    WriteFile(elsewhere / "download", "the target's");
    fs::create_directory_symlink(elsewhere, Runtime() / "quorvi-download-Link01");
    WriteFile(Runtime() / "quorvi-download-File01", "a file");
    if (geteuid() == 0) {
        WriteFile(Runtime() / "quorvi-download-Nobody" / "download", "someone else's");
        fs::path const theirs = Runtime() / "quorvi-download-Nobody";
        ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
    }
    // The other process has its lock before the sweep looks.
    ASSERT_TRUE(PumpUntil([&] { return IsLocked(Runtime() / "quorvi-download-Other1"); }));
    std::string const inUseName = fs::path(inUse->Path()).filename().string();

    Sweep();

    std::set<std::string> kept = {
        inUseName,   "quorvi-download-Other1", "quorvi-download-TooLong1", "quorvi-downloads-Ab12Cd", "other",
        "elsewhere", "quorvi-download-Link01", "quorvi-download-File01"};
    if (geteuid() == 0)
        kept.insert("quorvi-download-Nobody");
    EXPECT_EQ(Names(), kept);
    EXPECT_EQ(ReadFile(fs::path(inUse->Path()) / "download.wkdownload"), "arriving");
    EXPECT_EQ(ReadFile(Runtime() / "quorvi-download-Other1" / "download"), "another browser's");
    EXPECT_EQ(ReadFile(elsewhere / "download"), "the target's") << "a link is not followed";

    // Once its holder has gone, a folder is abandoned.
    holder.End();
    Sweep();
    EXPECT_EQ(Names().count("quorvi-download-Other1"), 0u);
    EXPECT_EQ(Names().count(inUseName), 1u);
}

TEST_F(StagingFolderTest, AFolderInUseIsRemovedWithWhatItHoldsWhenItGoes)
{
    int error = 0;
    std::optional<StagingFolder> folder = StagingFolder::Make((Runtime() / "made" / "on the way").string(), error);
    ASSERT_TRUE(folder) << error;
    fs::path const path = folder->Path();
    EXPECT_EQ(path.parent_path(), Runtime() / "made" / "on the way");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_all);
    WriteFile(path / "download.wkdownload", "part");
    WriteFile(path / "download", "whole");
    folder.reset();
    EXPECT_FALSE(fs::exists(path));

    // A runtime folder that cannot hold one says why.
    WriteFile(Runtime() / "a file", "");
    EXPECT_FALSE(StagingFolder::Make((Runtime() / "a file").string(), error));
    EXPECT_EQ(error, ENOTDIR);
}

} // namespace
