/*
 * Exercises the creation of files in the downloads folder: where they land, which names they get,
 * and which requests are refused. Most tests run in a temporary home, create files through
 * NewDownloadsFile or CreateFileAsync, and then inspect the folder itself, so that a refusal is
 * judged by what is on disk as well as by its message. Names already taken lead to numbered ones,
 * and the function that builds those is also tested directly with small limits, where cuts are
 * easy to follow.
 */
#include "Await.h"
#include "NewDownloadsFile.h"
#include "TemporaryHome.h"

#include "platform/storage/DownloadsFolder.h"
#include "platform/storage/FileNames.h"
#include "support/Files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

namespace fs = std::filesystem;
using namespace quorvi::test;
using platform::storage::CreationCollisionOption;
using platform::storage::DownloadsFolder;
using platform::storage::StorageFile;

// A missing folder gives an empty list, so a test can assert that nothing was created whether or
// not the folder itself exists. The names are sorted because directory_iterator promises no order.
std::vector<std::string> Entries(fs::path const& folder)
{
    std::vector<std::string> names;
    if (fs::exists(folder))
        for (auto const& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The home is new for each test, which is why a first creation can expect its name unnumbered.
class DownloadsFolderTest : public testing::Test {
protected:
    TemporaryHome home;
};

TEST_F(DownloadsFolderTest, WithoutAConfiguredFolderCreatesHomeDownloadsAndAnEmptyFileThere)
{
    auto operation = DownloadsFolder::CreateFileAsync("report.pdf", CreationCollisionOption::GenerateUniqueName);
    EXPECT_EQ(operation.Status(), platform::foundation::AsyncStatus::Started) << "completes only from the main loop";

    StorageFile file = Await(operation);
    EXPECT_EQ(file.Name(), "report.pdf");
    EXPECT_EQ(file.Path(), (home.DefaultDownloads() / "report.pdf").string());
    EXPECT_TRUE(fs::is_regular_file(file.Path()));
    EXPECT_EQ(fs::file_size(file.Path()), 0u);
}

TEST_F(DownloadsFolderTest, UsesTheConfiguredDownloadFolder)
{
    // GLib keeps a configured folder for the rest of the process (a reload
    // never forgets one), so this runs in a process of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in a child process, whose variables and test failures the parent cannot see.
    // The verdict therefore travels as the exit code, and the path through stderr, where the
    // pattern checks it.
    EXPECT_EXIT(
        {
            fs::path elsewhere = home.Path() / "Загрузки";
            home.ConfigureDownloads(elsewhere);
            std::string path = NewDownloadsFile("report.pdf").Path();
            bool right = path == (elsewhere / "report.pdf").string() && fs::is_regular_file(path) &&
                         !fs::exists(home.DefaultDownloads());
            std::fprintf(stderr, "created %s\n", path.c_str());
            std::exit(right ? 0 : 1);
        },
        testing::ExitedWithCode(0), "created .*/Загрузки/report.pdf");
}

TEST_F(DownloadsFolderTest, TakenNamesGetNumberedFreeNamesAndTheOldFilesStayAsTheyWere)
{
    struct Case {
        std::string desired;
        std::vector<std::string> expected; // names given by successive creations
    };
    // The number goes before the last dot only, so archive.tar.gz becomes archive.tar (2).gz. A
    // leading dot starts the name, not an extension, so .bashrc gets its number at the end.
    Case const cases[] = {
        {"report final.zip", {"report final.zip", "report final (2).zip", "report final (3).zip"}},
        {"archive.tar.gz", {"archive.tar.gz", "archive.tar (2).gz"}},
        {".bashrc", {".bashrc", ".bashrc (2)"}},
        {"download", {"download", "download (2)"}},
        {"отчет.pdf", {"отчет.pdf", "отчет (2).pdf"}},
    };
    for (auto const& c : cases) {
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            StorageFile file = NewDownloadsFile(c.desired);
            EXPECT_EQ(file.Name(), c.expected[i]) << c.desired << ", creation " << i + 1;
            // Each file receives its own name as content before the next creation. If a later
            // creation truncated or replaced an earlier file, the loop below would read something
            // else.
            WriteFile(file.Path(), "content of " + file.Name());
        }
        for (auto const& name : c.expected)
            EXPECT_EQ(ReadFile(home.DefaultDownloads() / name), "content of " + name);
    }
}

TEST_F(DownloadsFolderTest, RefusesNamesThatAreNotAPlainFileInTheFolder)
{
    // The name with a NUL needs its explicit length of 14; built from the bare literal it would
    // end at the NUL and become the acceptable name "nul". The 256 letters are one byte over the
    // limit of 255.
    std::string const refused[] = {
        "",
        ".",
        "..",
        "a/b.txt",
        "a\\b.txt",
        "../escape.txt",
        "/etc/passwd",
        std::string("nul\0inside.txt", 14),
        "line\nbreak.txt",
        "tab\there.txt",
        "bell\x07.txt",
        "delete\x7f.txt",
        std::string(256, 'a'),
        [] {
            // 128 characters of two bytes each make 256 bytes, so this name is refused only if the
            // limit counts bytes and not characters.
            std::string name;
            for (int i = 0; i < 128; ++i)
                name += "ж";
            return name;
        }(),
        "\xff\xfe-not-utf8.bin",
    };
    for (auto const& name : refused) {
        std::string failure =
            FailureOf(DownloadsFolder::CreateFileAsync(name, CreationCollisionOption::GenerateUniqueName));
        EXPECT_NE(failure.find("не годится для файла"), std::string::npos) << "\"" << name << "\": " << failure;
    }
    // Checked once after all the names, so a single file left behind by any refused one fails the
    // test.
    EXPECT_EQ(Entries(home.DefaultDownloads()), std::vector<std::string>{});
}

TEST_F(DownloadsFolderTest, MessagesShowControlCharactersAndLongNamesReadably)
{
    std::string failure =
        FailureOf(DownloadsFolder::CreateFileAsync("line\nbreak", CreationCollisionOption::GenerateUniqueName));
    EXPECT_EQ(failure, "Имя «line\\x0Abreak» не годится для файла: имя файла не может содержать управляющие символы.");

    // The message quotes only the first 80 characters and an ellipsis, but the size it reports,
    // 300 bytes, is that of the whole name.
    failure =
        FailureOf(DownloadsFolder::CreateFileAsync(std::string(300, 'a'), CreationCollisionOption::GenerateUniqueName));
    EXPECT_EQ(failure, "Имя «" + std::string(80, 'a') +
                           "…» не годится для файла: в нём 300 байт, "
                           "а файловая система допускает не больше 255.");
}

TEST_F(DownloadsFolderTest, ASymbolicLinkInTheWayIsNeitherFollowedNorReplaced)
{
    fs::path outside = home.Path() / "outside";
    WriteFile(outside / "precious.txt", "precious");
    // The links must be in place before the first creation, so the test makes the folder itself.
    fs::create_directories(home.DefaultDownloads());
    fs::create_symlink(outside / "precious.txt", home.DefaultDownloads() / "report.pdf");
    // This link dangles. A check that follows links, as fs::exists does, would report the name as
    // free, and creating through it would make missing.txt outside the folder.
    fs::create_symlink(outside / "missing.txt", home.DefaultDownloads() / "notes.txt");

    EXPECT_EQ(NewDownloadsFile("report.pdf").Name(), "report (2).pdf");
    EXPECT_EQ(NewDownloadsFile("notes.txt").Name(), "notes (2).txt");

    EXPECT_TRUE(fs::is_symlink(home.DefaultDownloads() / "report.pdf"));
    EXPECT_TRUE(fs::is_symlink(home.DefaultDownloads() / "notes.txt"));
    EXPECT_EQ(ReadFile(outside / "precious.txt"), "precious");
    EXPECT_FALSE(fs::exists(outside / "missing.txt"));
}

TEST_F(DownloadsFolderTest, AFreeNameForALongNameStaysWithinTheFileSystemLimit)
{
    // 124 + 127 + 4 bytes for ".pdf" is exactly 255, so the name is valid but has no room left for
    // a number.
    std::string longName = std::string(124, 'a') + std::string(127, 'b') + ".pdf";
    ASSERT_EQ(longName.size(), 255u);
    WriteFile(home.DefaultDownloads() / longName, "first");

    for (int n = 2; n <= 3; ++n) {
        std::string name = NewDownloadsFile(longName).Name();
        EXPECT_LE(name.size(), 255u);
        // " (2)" and ".pdf" take 4 bytes each, which leaves 255 - 8 = 247 for the stem: four of
        // its 251 bytes go. The number 3 is just as long, so the cut is the same.
        EXPECT_EQ(name, longName.substr(0, 247) + " (" + std::to_string(n) + ").pdf");
    }
    EXPECT_EQ(ReadFile(home.DefaultDownloads() / longName), "first");
}

TEST_F(DownloadsFolderTest, OnlyGenerateUniqueNameIsSupported)
{
    // The name is valid and free, so the option alone is what makes these calls fail, and the
    // empty folder shows that they fail before creating anything.
    for (auto option : {CreationCollisionOption::ReplaceExisting, CreationCollisionOption::FailIfExists,
                        CreationCollisionOption::OpenIfExists}) {
        std::string failure = FailureOf(DownloadsFolder::CreateFileAsync("report.pdf", option));
        EXPECT_NE(failure.find("Only GenerateUniqueName is supported"), std::string::npos) << failure;
    }
    EXPECT_EQ(Entries(home.DefaultDownloads()), std::vector<std::string>{});
}

TEST(NumberedFileName, PutsTheNumberBeforeTheExtensionAndKeepsWithinTheLimit)
{
    using platform::storage::detail::NumberedFileName;
    struct Case {
        std::string name;
        unsigned n;
        std::size_t nameMax;
        std::string expected;
    };
    // The limit is in bytes and covers the whole result. With 12, " (2)" and ".txt" leave 4 bytes,
    // hence "abcd (2).txt". With 11 they leave 3, where one two-byte "ж" fits and the result is 10
    // bytes long. The extension of "a.verylongextension" alone exceeds 12, so the name is cut as a
    // whole to 8 bytes, "a.verylo", before the number.
    Case const cases[] = {
        {"report final.zip", 2, 255, "report final (2).zip"},
        {"report final.zip", 10, 255, "report final (10).zip"},
        {"archive.tar.gz", 2, 255, "archive.tar (2).gz"},
        {".bashrc", 2, 255, ".bashrc (2)"},
        {"name.", 2, 255, "name (2)."},
        {"README", 3, 255, "README (3)"},
        {"abcdefgh.txt", 2, 12, "abcd (2).txt"},
        {"abcdefgh", 12, 10, "abcde (12)"},
        // A cut never splits a character: "ж" is two bytes.
        {"жжжж.txt", 2, 12, "жж (2).txt"},
        {"жжжж.txt", 2, 11, "ж (2).txt"},
        // An extension that leaves no room is cut with the rest.
        {"a.verylongextension", 2, 12, "a.verylo (2)"},
    };
    for (auto const& c : cases)
        EXPECT_EQ(NumberedFileName(c.name, c.n, c.nameMax), c.expected)
            << c.name << " #" << c.n << " max " << c.nameMax;
}

} // namespace
