// Pictures of the main window and of the download dialogs, drawn by the
// toolkit as they are on screen. With QUORVI_SCREENSHOTS naming a folder they
// are kept there (the README's pictures are made this way); otherwise they
// are only checked and thrown away.

#include "support/BrowserFixture.h"
#include "support/DialogDriver.h"
#include "support/DownloadsFolder.h"
#include "support/Widgets.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <filesystem>
#include <set>

namespace quorvi::test {
namespace {

namespace fs = std::filesystem;
using platform::foundation::Uri;

std::string Html(std::string const& title, std::string const& body)
{
    return "<!doctype html><html><head><meta charset=\"utf-8\"><title>" + title +
           "</title><style>body{font-family:sans-serif;margin:48px;max-width:40em;line-height:1.5;color:#222}"
           "h1{font-weight:600}</style></head><body><h1>" +
           title + "</h1>" + body + "</body></html>";
}

// The widget as the toolkit draws it into its window, or null.
GdkTexture* Draw(GtkWidget* widget)
{
    int width = gtk_widget_get_width(widget);
    int height = gtk_widget_get_height(widget);
    GtkNative* native = gtk_widget_get_native(widget);
    if (width <= 0 || height <= 0 || !native)
        return nullptr;
    GdkPaintable* paintable = gtk_widget_paintable_new(widget);
    GtkSnapshot* snapshot = gtk_snapshot_new();
    gdk_paintable_snapshot(paintable, snapshot, width, height);
    GskRenderNode* node = gtk_snapshot_free_to_node(snapshot);
    g_object_unref(paintable);
    if (!node)
        return nullptr;
    graphene_rect_t bounds = GRAPHENE_RECT_INIT(0, 0, float(width), float(height));
    GdkTexture* texture = gsk_renderer_render_texture(gtk_native_get_renderer(native), node, &bounds);
    gsk_render_node_unref(node);
    return texture;
}

// How many different colours the part of the picture within `area` has:
// a blank or unfinished drawing has one or two.
std::size_t Colours(GdkTexture* texture, graphene_rect_t const& area)
{
    int width = gdk_texture_get_width(texture);
    int height = gdk_texture_get_height(texture);
    std::vector<guchar> pixels(std::size_t(width) * height * 4);
    gdk_texture_download(texture, pixels.data(), gsize(width) * 4);
    std::set<guint32> seen;
    int left = std::max(0, int(area.origin.x));
    int top = std::max(0, int(area.origin.y));
    int right = std::min(width, int(area.origin.x + area.size.width));
    int bottom = std::min(height, int(area.origin.y + area.size.height));
    for (int y = top; y < bottom && seen.size() < 1000; ++y)
        for (int x = left; x < right; ++x) {
            guchar const* pixel = &pixels[(std::size_t(y) * width + x) * 4];
            seen.insert(guint32(pixel[0]) << 16 | guint32(pixel[1]) << 8 | pixel[2]);
        }
    return seen.size();
}

// The widget's drawing, pixel by pixel; empty when nothing is drawn yet.
std::vector<guchar> PixelsOf(GtkWidget* widget)
{
    GdkTexture* texture = Draw(widget);
    if (!texture)
        return {};
    int width = gdk_texture_get_width(texture);
    std::vector<guchar> pixels(std::size_t(width) * gdk_texture_get_height(texture) * 4);
    gdk_texture_download(texture, pixels.data(), gsize(width) * 4);
    g_object_unref(texture);
    return pixels;
}

class ScreenshotTest : public BrowserTest {
protected:
    static void SetUpTestSuite()
    {
        BrowserTest::SetUpTestSuite();
        Home().Serve("/welcome",
                     Html("Добро пожаловать",
                          "<p>Небольшой и быстрый браузер со вкладками. Введите адрес или поисковый запрос в адресной "
                          "строке, открывайте и закрывайте вкладки, возвращайтесь назад.</p>"
                          "<p>То, что страница не может показать, скачивается в папку «Загрузки».</p>"),
                     "text/html; charset=utf-8");
    }

    void SetUp() override
    {
        BrowserTest::SetUp();
        char const* folder = g_getenv("QUORVI_SCREENSHOTS");
        if (folder && *folder) {
            _folder = folder;
            fs::create_directories(_folder);
        } else {
            gchar* made = g_dir_make_tmp("quorvi-screenshots-XXXXXX", nullptr);
            ASSERT_TRUE(made);
            _folder = made;
            _scratch = true;
            g_free(made);
        }
        _downloaded = DownloadedNames();
        ASSERT_TRUE(WaitForTitle(0, "Домашняя"));
    }

    void TearDown() override
    {
        if (_scratch)
            fs::remove_all(_folder);
        for (auto const& name : DownloadedNames())
            if (!_downloaded.count(name))
                fs::remove(DownloadsFolder() / name);
        BrowserTest::TearDown();
    }

    // Draws the window into `name`.png once it shows something, and
    // `part` of it too (the page has painted, say).
    void Save(GtkWindow* window, std::string const& name, GtkWidget* part = nullptr) const
    {
        GtkWidget* drawn = GTK_WIDGET(window);
        GdkTexture* texture = nullptr;
        // Measured each time: a window just shown has no size yet.
        auto shown = [&] {
            graphene_rect_t whole =
                GRAPHENE_RECT_INIT(0, 0, float(gtk_widget_get_width(drawn)), float(gtk_widget_get_height(drawn)));
            graphene_rect_t area = whole;
            if (part && !gtk_widget_compute_bounds(part, drawn, &area))
                return false;
            return texture && Colours(texture, whole) > 16 && Colours(texture, area) > 16;
        };
        PumpUntil([&] {
            g_clear_object(&texture);
            texture = Draw(drawn);
            return shown();
        });
        ASSERT_TRUE(texture) << name << ": nothing drawn";
        EXPECT_TRUE(shown()) << name << " looks blank";
        std::string path = (fs::path(_folder) / (name + ".png")).string();
        EXPECT_TRUE(gdk_texture_save_to_png(texture, path.c_str())) << path;
        g_object_unref(texture);
        EXPECT_GT(fs::file_size(path), 1000u) << path;
    }

    GtkWindow* MainWindow() const { return GTK_WINDOW(gtk_widget_get_root(WidgetOf(Page().TabsPivot))); }

    std::string _folder;
    bool _scratch = false;
    std::set<std::string> _downloaded; // what the Downloads folder held before
};

TEST_F(ScreenshotTest, TheMainWindowAndTheDownloadDialogs)
{
    // Two tabs: the home page, and a page opened in a new one.
    Click(Page().BtnNewTab);
    ASSERT_TRUE(WaitForTitle(1, "Домашняя"));
    // The view goes on showing the last page it painted until the next one
    // paints (its title comes earlier): wait for a drawing unlike the home page's.
    GtkWidget* view = WidgetOf(WebViewOf(1));
    ASSERT_TRUE(PumpUntil([&] {
        GdkTexture* texture = Draw(view);
        bool painted = texture && Colours(texture, GRAPHENE_RECT_INIT(0, 0, 10000, 10000)) > 16;
        g_clear_object(&texture);
        return painted;
    }));
    std::vector<guchar> home = PixelsOf(view);
    WebViewOf(1).Navigate(Uri(HomeAddress() + "/welcome"));
    ASSERT_TRUE(WaitForTitle(1, "Добро пожаловать"));
    ASSERT_TRUE(PumpUntil([&] { return Page().UrlTextBox.Text() == HomeAddress() + "/welcome"; }));
    ASSERT_TRUE(PumpUntil([&] {
        auto now = PixelsOf(view);
        return !now.empty() && now != home;
    }));
    Save(MainWindow(), "main-window", view);

    // A file the page cannot show, saved; then one whose server refuses.
    std::string name = "отчёт.zip";
    Site().Serve("/files/" + name, std::string(16 * 1024, 'z'), "application/zip");
    WebViewOf(1).Navigate(Uri(Site().Url("/files/" + name)));
    auto completed = MessageDialogDriver::WaitFor(std::chrono::seconds(30));
    ASSERT_TRUE(completed);
    EXPECT_EQ(completed->Heading(), "Загрузка завершена");
    Save(completed->Window(), "download-complete");
    completed->Click("Отмена");
    ASSERT_TRUE(PumpUntil([&] { return !completed->IsOpen(); }));

    auto run = Page().StartDownload(Uri(Site().RefusingUrl("/files/" + name)));
    auto failed = MessageDialogDriver::WaitFor(std::chrono::seconds(30));
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->Heading(), "Сбой загрузки");
    Save(failed->Window(), "download-failed");
    failed->Close();
    EXPECT_TRUE(PumpUntil([&] { return run.Status() == platform::foundation::AsyncStatus::Completed; }));
}

} // namespace
} // namespace quorvi::test
