#include "platform/ownpages/DownloadsPages.h"
#include "platform/records/RecordsStore.h"
#include "support/OwnPageFixture.h"
#include "support/Widgets.h"

#include <webkit/webkit.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace quorvi::test {
namespace {

namespace fs = std::filesystem;
using platform::records::PastDownload;
using platform::records::Store;

// Ctrl+Shift+Y: the past downloads as a page of the browser's own, whose
// links open a file or its folder (here through a stand-in for the
// launcher) or say that it is gone.
class DownloadsPageTest : public OwnPageTest {
protected:
    void SetUp() override
    {
        OwnPageTest::SetUp();
        fs::create_directories(folder);
        std::ofstream(folder / "kept.txt") << "kept";
        platform::ownpages::OpenPastDownloadsWith([this](std::string const& path, std::function<void(bool)> done) {
            opened.push_back(path);
            done(opensAll);
        });
        Store::Browser().ClearDownloads();
        Store::Browser().RecordDownload("http://127.0.0.1/kept.txt", (folder / "kept.txt").string(), true);
        Store::Browser().RecordDownload("http://127.0.0.1/gone.txt", (folder / "gone.txt").string(), true);
        Store::Browser().RecordDownload("http://127.0.0.1/broken.txt", (folder / "broken.txt").string(), false);
        ASSERT_EQ(Downloads().size(), 3u);
    }

    void TearDown() override
    {
        platform::ownpages::OpenPastDownloadsWith({});
        OwnPageTest::TearDown();
    }

    std::vector<PastDownload> Downloads() const
    {
        return StoreAnswer<std::vector<PastDownload>>([](auto answer) { Store::Browser().ListDownloads(100, answer); });
    }

    // The page's link in the entry of `name` that reads `label`.
    std::string LinkOf(std::string const& name, std::string const& label) const
    {
        return PageScriptResult(View(), "(() => { const li = [...document.querySelectorAll('li')].find(li => "
                                        "li.querySelector('strong').textContent == '" +
                                            name +
                                            "'); const a = li && [...li.querySelectorAll('a')].find(a => "
                                            "a.textContent == '" +
                                            label + "'); return a ? a.href : ''; })()");
    }

    fs::path folder = fs::path(g_get_home_dir()) / "Загрузки-тест";
    std::vector<std::string> opened;
    bool opensAll = true;
};

TEST_F(DownloadsPageTest, CtrlShiftYListsThePastDownloadsAndOpensAFileOrItsFolderOrSaysItIsGone)
{
    ASSERT_TRUE(Press("ctrl+shift+y", [&] { return TitleOf(0) == "Загрузки"; }));
    std::string text = Text();
    for (char const* shown : {"kept.txt", "gone.txt", "broken.txt", "http://127.0.0.1/kept.txt", "Скачан", "Не скачан"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << " in " << text;
    // Newest first.
    EXPECT_LT(text.find("broken.txt"), text.find("kept.txt")) << text;
    EXPECT_EQ(LinkOf("broken.txt", "Открыть"), "") << "a failed download has no file to open";

    // Without the page's key, a link opens nothing.
    Open("quorvi-page://downloads/open?download=" + std::to_string(Downloads().back().id));
    EXPECT_TRUE(opened.empty());

    Open(LinkOf("kept.txt", "Открыть"));
    EXPECT_EQ(opened, std::vector<std::string>{(folder / "kept.txt").string()});
    Open(LinkOf("kept.txt", "Открыть папку"));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1], folder.string());

    // A file that is gone is said to be, and nothing is asked to open it.
    Open(LinkOf("gone.txt", "Открыть"));
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_NE(Text().find("Файл «gone.txt» не найден: он удалён или перемещён."), std::string::npos) << Text();
    // Nothing that opens it is said too.
    opensAll = false;
    Open(LinkOf("kept.txt", "Открыть"));
    EXPECT_NE(Text().find("Не удалось открыть «kept.txt»."), std::string::npos) << Text();

    std::string clear =
        PageScriptResult(View(), "[...document.links].find(a => a.textContent == 'Очистить список загрузок').href");
    Open("quorvi-page://downloads/clear");
    EXPECT_EQ(Downloads().size(), 3u);
    Open(clear);
    EXPECT_TRUE(Downloads().empty());
    EXPECT_NE(Text().find("Загрузок нет."), std::string::npos) << Text();
}

} // namespace
} // namespace quorvi::test
