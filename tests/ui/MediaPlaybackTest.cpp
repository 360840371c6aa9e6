#include "support/BrowserFixture.h"
#include "support/Files.h"
#include "support/HtmlPage.h"
#include "support/RunProgram.h"
#include "support/Widgets.h"

#include <glib.h>
#include <unistd.h>
#include <webkit/webkit.h>

#include <filesystem>
#include <string>
#include <vector>

namespace quorvi::test {
namespace {

namespace fs = std::filesystem;

struct Clip {
    char const* what;
    char const* file;
    char const* contentType;
    char const* type; // as a page asks canPlayType about it
    // The GStreamer elements that make it.
    char const* videoEncoder;
    char const* audioEncoder;
    char const* muxer;
};

Clip const clips[] = {
    {"WebM, VP8 and Vorbis", "vp8-vorbis.webm", "video/webm", "video/webm; codecs=\"vp8, vorbis\"", "vp8enc deadline=1",
     "vorbisenc", "webmmux"},
    {"WebM, VP8 and Opus", "vp8-opus.webm", "video/webm", "video/webm; codecs=\"vp8, opus\"", "vp8enc deadline=1",
     "opusenc", "webmmux"},
    // The index first, so that playing can start before the whole file is in.
    {"MP4, H.264 and AAC", "h264-aac.mp4", "video/mp4", "video/mp4; codecs=\"avc1.64001E, mp4a.40.2\"",
     "x264enc ! h264parse", "avenc_aac ! aacparse", "mp4mux faststart=true"},
};

// Two seconds of a test picture and a tone, encoded as `clip` says into
// `file`; gives why not when it could not be made.
std::string Make(Clip const& clip, fs::path const& file)
{
    std::string pipeline =
        "videotestsrc num-buffers=60 ! video/x-raw,width=160,height=120,framerate=30/1 ! "
        "videoconvert ! " +
        std::string(clip.videoEncoder) + " ! queue ! " + clip.muxer + " name=mux ! filesink location=" + file.string() +
        " audiotestsrc num-buffers=90 ! audioconvert ! audioresample ! " + clip.audioEncoder + " ! queue ! mux.";
    std::vector<std::string> argv{"gst-launch-1.0", "-q"};
    gchar** words = nullptr;
    if (!g_shell_parse_argv(pipeline.c_str(), nullptr, &words, nullptr))
        return "cannot split " + pipeline;
    for (gchar** word = words; *word; ++word)
        argv.emplace_back(*word);
    g_strfreev(words);
    std::string failure;
    if (!RunProgram(argv, &failure))
        return failure;
    return fs::file_size(file) > 0 ? "" : "gst-launch-1.0 wrote nothing";
}

// A page that plays `src` muted and says in its title how that went:
// "SRC: играет, <canPlayType's answer>" once the playing position has moved,
// "SRC: ошибка <code>" when the element fails.
std::string PlayingPage(std::string const& src, std::string const& type)
{
    return HtmlPage(src + ": загрузка", "<video id=\"v\" muted autoplay src=\"" + src +
                                            "\"></video><script>"
                                            "const v = document.getElementById('v');"
                                            "v.addEventListener('timeupdate', () => {"
                                            "  if (v.currentTime > 0)"
                                            "    document.title = '" +
                                            src + ": играет, ' + v.canPlayType('" + type +
                                            "'); });"
                                            "v.addEventListener('error', () => {"
                                            "  document.title = '" +
                                            src +
                                            ": ошибка ' + v.error.code; });"
                                            "</script>");
}

// Video made here with GStreamer's own tools, served from loopback, plays in
// a tab: the engine has the demuxers and decoders for the common formats of
// the web.
class MediaPlaybackTest : public BrowserTest {
protected:
    static void SetUpTestSuite()
    {
        BrowserTest::SetUpTestSuite();
        fs::path folder = fs::temp_directory_path() / ("quorvi-media-" + std::to_string(getpid()));
        fs::create_directories(folder);
        for (Clip const& clip : clips) {
            std::string src = std::string("/media/") + clip.file;
            if (std::string why = Make(clip, folder / clip.file); !why.empty())
                Problems() += std::string(clip.what) + ": " + why + "\n";
            Site().Serve(src, ReadFile(folder / clip.file), clip.contentType);
            Site().Serve(src + ".html", PlayingPage(src, clip.type), "text/html; charset=utf-8");
        }
        fs::remove_all(folder);
    }

    void SetUp() override
    {
        BrowserTest::SetUp();
        ASSERT_TRUE(WaitForTitle(0, "Домашняя"));
    }

    static std::string& Problems()
    {
        static std::string problems;
        return problems;
    }

    // The page's title as it is now (the tab shows the one it loaded with).
    std::string PageTitle() const
    {
        char const* title = webkit_web_view_get_title(EngineViewOf(WebViewOf(0)));
        return title ? title : "";
    }
};

TEST_F(MediaPlaybackTest, CommonVideoPlaysInATab)
{
    ASSERT_EQ(Problems(), "") << "the clips could not be made";
    for (Clip const& clip : clips) {
        std::string src = std::string("/media/") + clip.file;
        WebViewOf(0).Navigate(platform::foundation::Uri(Site().Url(src + ".html")));
        PumpUntil(
            [&] { return PageTitle().rfind(src + ": играет", 0) == 0 || PageTitle().rfind(src + ": ошибка", 0) == 0; },
            std::chrono::seconds(30));
        EXPECT_EQ(PageTitle(), src + ": играет, probably") << clip.what;
    }
}

} // namespace
} // namespace quorvi::test
