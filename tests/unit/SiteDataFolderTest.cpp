/*
 * Checks PrepareSiteDataFolder on real folders: it returns an empty text when the folder is ready
 * for use and otherwise the reason why it is not. The tests build an arrangement in a scratch
 * folder, make the call and then look at the text, the modes and the files left behind. Some cases
 * depend on the user running them, since giving a folder to another user takes root, while a
 * read-only folder does not stop root.
 */
#include "platform/engine/SiteDataFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

namespace platform::engine {
namespace {

namespace fs = std::filesystem;

// A folder of the test's own under the temporary folder, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "quorvi-site-data-XXXXXX").string();
        // mkdtemp replaces the X's in the string itself, so the pattern is the path afterwards. On
        // failure the path stays empty, which the tests check before they use it.
        if (mkdtemp(pattern.data()))
            _path = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        // The form with an error code does not throw on a file it cannot remove; a destructor must
        // not.
        fs::remove_all(_path, ignored);
    }
    fs::path const& Path() const { return _path; }

private:
    fs::path _path;
};

// Follows links, so for a link this is the mode of the folder it leads to. 0 stands for a path
// that cannot be looked up and matches none of the modes expected here.
unsigned ModeOf(fs::path const& path)
{
    struct stat found = {};
    return stat(path.c_str(), &found) == 0 ? found.st_mode & 07777 : 0;
}

void MakeFolder(fs::path const& path, unsigned mode)
{
    fs::create_directories(path);
    // A separate step, because the mode of a newly created folder is narrowed by the umask.
    // Parents created on the way keep the default.
    chmod(path.c_str(), mode);
}

void MakeFile(fs::path const& path)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
}

TEST(PrepareSiteDataFolder, SaysWhyAFolderCannotBeUsed)
{
    bool const root = geteuid() == 0;
    struct {
        char const* what;
        bool applies; // root passes every permission check
        // Gets a path of which not even the parent exists yet, so it has to create whatever its
        // case needs.
        std::function<void(fs::path const& folder)> arrange;
        char const* why;
    } const rows[] = {
        {"a file in its place", true, [](fs::path const& folder) { MakeFile(folder); }, "Not a directory"},
        {"a file in place of the folder it is in", true, [](fs::path const& folder) { MakeFile(folder.parent_path()); },
         "Not a directory"},
        {"a link to nothing", true,
         [](fs::path const& folder) {
             fs::create_directories(folder.parent_path());
             // The target is relative to the folder that holds the link, where nothing has that
             // name.
             fs::create_directory_symlink("nowhere", folder);
         },
         "No such file or directory"},
        {"ours but read-only", !root, [](fs::path const& folder) { MakeFolder(folder, 0500); }, "Permission denied"},
        {"another user's", root,
         [](fs::path const& folder) {
             MakeFolder(folder, 0700);
             // A failed ASSERT leaves just this lambda; the row is still checked, and the test is
             // marked as failed.
             ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
         },
         "another user"},
        {"a link to another user's folder that anyone may write to", root,
         [](fs::path const& folder) {
             fs::path theirs = folder.parent_path() / "theirs";
             // The mode lets anyone write, so the owner alone is left as a reason to refuse.
             MakeFolder(theirs, 0777);
             ASSERT_EQ(chown(theirs.c_str(), 65534, 65534), 0);
             fs::create_directory_symlink("theirs", folder);
         },
         "another user"},
    };
    for (auto const& row : rows) {
        if (!row.applies)
            continue;
        ScratchFolder scratch;
        ASSERT_FALSE(scratch.Path().empty());
        fs::path folder = scratch.Path() / "data" / "org.quorvi.Browser";
        row.arrange(folder);
        std::string problem = PrepareSiteDataFolder(folder);
        // A search for a part, so the wording around the reason is free. An empty text, meaning
        // success, fails here too.
        EXPECT_NE(problem.find(row.why), std::string::npos) << row.what << ": " << problem;
    }
}

// The user's own arrangement, held to the rules of a folder in its place.
TEST(PrepareSiteDataFolder, ALinkToAFolderOfOneselfIsUsedAndTheFolderNarrowedToItsOwner)
{
    ScratchFolder scratch;
    ASSERT_FALSE(scratch.Path().empty());
    MakeFolder(scratch.Path() / "elsewhere", 0750);
    MakeFile(scratch.Path() / "elsewhere" / "cookies.sqlite");
    fs::path folder = scratch.Path() / "org.quorvi.Browser";
    fs::create_directory_symlink("elsewhere", folder);
    EXPECT_EQ(PrepareSiteDataFolder(folder), "");
    // The link must not be replaced by a folder of its own.
    EXPECT_TRUE(fs::is_symlink(folder));
    // 0750 let the group in; the mode is narrowed on the folder behind the link.
    EXPECT_EQ(ModeOf(scratch.Path() / "elsewhere"), 0700u);
    EXPECT_TRUE(fs::exists(folder / "cookies.sqlite"));
}

TEST(PrepareSiteDataFolder, MissingParentsAreTheOwnersAloneAndWhatTheFolderHoldsStays)
{
    ScratchFolder scratch;
    ASSERT_FALSE(scratch.Path().empty());
    fs::path data = scratch.Path() / "home" / ".local" / "share";
    fs::path folder = data / "org.quorvi.Browser";
    // Neither the folder nor its parents up to the scratch folder exist before this call.
    ASSERT_EQ(PrepareSiteDataFolder(folder), "");
    for (fs::path const& made : {scratch.Path() / "home", scratch.Path() / "home" / ".local", data})
        EXPECT_EQ(ModeOf(made), 0700u) << made;

    MakeFile(folder / "cookies.sqlite");
    // Opened to everyone, to see that a second call narrows an existing folder again without
    // losing what is in it.
    chmod(folder.c_str(), 0777);
    ASSERT_EQ(PrepareSiteDataFolder(folder), "");
    EXPECT_EQ(ModeOf(folder), 0700u);
    EXPECT_TRUE(fs::exists(folder / "cookies.sqlite"));
}

} // namespace
} // namespace platform::engine
