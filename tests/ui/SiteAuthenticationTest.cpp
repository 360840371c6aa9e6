/*
 * Runs HTTP authentication in tab 0 against the loopback servers and checks who may ask, how the
 * question looks and what becomes of the answer. Protected() makes a response that demands a fixed
 * name and password; the tests reach it through the address box, a link or a frame and then follow
 * the question shown over the page. Results are read from the tab's title, from the question being
 * there or gone, and from the server's request count, which grows with each attempt to log in. The
 * last test also listens to the engine's signals and searches the user's folders for the password.
 */
#include "support/FocusedBrowser.h"
#include "support/HtmlPage.h"
#include "support/KeyPresses.h"
#include "support/PageQuestionDriver.h"
#include "support/Widgets.h"

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace quorvi::test {
namespace {

namespace fs = std::filesystem;
using platform::foundation::Uri;
using Response = LoopbackServer::Response;

constexpr char user[] = "anna";
constexpr char password[] = "s3cret-pass";
// Tests append a number to it to get separate realms. The question's expected text holds the
// site's address and none of this.
constexpr char realm[] = "Realm the server names";

// A page behind HTTP authentication, titled `title` once let in.
Response Protected(std::string const& title, std::string const& realmName = realm)
{
    Response response;
    response.headers = {{"Content-Type", "text/html; charset=utf-8"}};
    response.body = HtmlPage(title, "inside");
    // The title given above is seen only after these are accepted; a request without them gets the
    // server's "Unauthorized" page, so the title alone tells the two apart.
    response.requiredCredentials = Response::Credentials{user, password, realmName};
    return response;
}

// HTTP authentication as the person meets it: only the top page's site may
// ask, in Russian, over the page; the question goes with the page.
class SiteAuthenticationTest : public FocusedBrowserTest {
protected:
    static void SetUpTestSuite()
    {
        BrowserTest::SetUpTestSuite();
        Site().Serve("/elsewhere", HtmlPage("elsewhere", "elsewhere"), "text/html; charset=utf-8");
    }

    WebKitWebView* Engine() const { return EngineViewOf(WebViewOf(0)); }

    // Looks the question up anew at each call. A result kept from before does not tell whether the
    // question is still there, so waits go through QuestionShown().
    std::optional<PageQuestionDriver> Question() const { return PageQuestionDriver::Find(WebViewOf(0)); }

    bool QuestionShown() const { return Question().has_value(); }

    // Whether the engine shows a dialog of its own over the page.
    bool EngineShowsADialog() const
    {
        // Direct children only, told by type name: the engine's own login dialog would be a child
        // of its view.
        for (GtkWidget* child = gtk_widget_get_first_child(GTK_WIDGET(Engine())); child;
             child = gtk_widget_get_next_sibling(child))
            if (std::strstr(G_OBJECT_TYPE_NAME(child), "Dialog"))
                return true;
        return false;
    }

    // Types `address` into the address box and presses Enter, as the person would.
    void TypeAddress(std::string const& address)
    {
        Page().UrlTextBox.Text(address);
        PressKey(Page().UrlTextBox, GDK_KEY_Return);
    }

    // Port included, as the question shows it: two servers on this machine differ by nothing else
    // in their host.
    std::string SiteHost() const { return "127.0.0.1:" + std::to_string(Site().Port()); }

    // Answers the question shown with the name and password, typed.
    void LogIn(std::string const& title)
    {
        // Needs an open question with the keyboard in the user name, as Tab is pressed just once
        // to reach the password. A failed ASSERT leaves only this helper, and the calling test
        // runs on.
        ASSERT_TRUE(TypeText(user));
        ASSERT_TRUE(PressKeys("Tab"));
        ASSERT_TRUE(TypeText(password));
        // The question has to go first and the title is awaited after it, so a question that stays
        // up is reported as such and not as a page that failed to load.
        ASSERT_TRUE(Press("Return", [&] { return !QuestionShown(); }));
        ASSERT_TRUE(WaitForTitle(0, title));
    }
};

TEST_F(SiteAuthenticationTest, TheTopPagesSiteAsksInRussianAndTheQuestionGoesWithItsPage)
{
    enum class Answer { LogIn, WrongPasswordFirst, Esc, TypeAnotherAddress };
    struct Case {
        char const* what;
        // When true, the tab still shows the https home server's page as the request starts, yet
        // the question must name the site being opened.
        bool byLink; // reached by a link on another site's page, rather than typed
        Answer answer;
    };
    Case const cases[] = {
        {"Esc refuses", false, Answer::Esc},
        {"typing another address takes the question away", false, Answer::TypeAnotherAddress},
        {"a link from another site, then the right name and password", true, Answer::LogIn},
        {"typed, then the right name and password", false, Answer::LogIn},
        {"a wrong password, then the right one", false, Answer::WrongPasswordFirst},
    };
    int serial = 0;
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        // A place and realm of its own: once let in, the site is not asked again.
        std::string const path = "/private-" + std::to_string(++serial) + "/page";
        // Numbered like the path, for example "вошли 4", so the title of a page opened by an
        // earlier case cannot pass for this one.
        std::string const title = "вошли " + std::to_string(serial);
        Site().Serve(path, Protected(title, realm + std::to_string(serial)));
        if (c.byLink) {
            // The link is stretched over the whole view, so a click in the middle hits it whatever
            // the window's size.
            Home().Serve("/link-to" + path,
                         HtmlPage("ссылка", "<style>a{position:fixed;inset:0}</style><a href=\"" + Site().Url(path) +
                                                "\">войти</a>"),
                         "text/html; charset=utf-8");
            WebViewOf(0).Navigate(Uri(HomeAddress() + "/link-to" + path));
            ASSERT_TRUE(WaitForTitle(0, "ссылка"));
            ASSERT_TRUE(ClickMiddleOf(GTK_WIDGET(Engine())));
        } else {
            TypeAddress(Site().Url(path));
        }

        // The title cannot be awaited here: the response is held back until the question is
        // answered or taken away.
        ASSERT_TRUE(PumpUntil([&] { return QuestionShown(); })) << "no question came";
        auto question = Question();
        EXPECT_EQ(question->Text(), "Сайт " + SiteHost() + " просит имя пользователя и пароль");
        EXPECT_FALSE(question->IsNotice());
        EXPECT_EQ(question->FieldNames(), (std::vector<std::string>{"Имя пользователя", "Пароль"}));
        EXPECT_EQ(question->ButtonLabels(), (std::vector<std::string>{"Войти", "Отмена"}));
        EXPECT_EQ(question->FocusedField(), 0u) << "the keyboard is in the user name";
        EXPECT_FALSE(EngineShowsADialog());

        switch (c.answer) {
        case Answer::LogIn:
            LogIn(title);
            EXPECT_EQ(Site().RequestCount(path), 2) << "asked once without, once with the name and password";
            break;
        case Answer::WrongPasswordFirst: {
            ASSERT_TRUE(TypeText(user));
            ASSERT_TRUE(PressKeys("Tab"));
            ASSERT_TRUE(TypeText("wrong"));
            std::string const again =
                "Сайт " + SiteHost() + " не принял имя пользователя или пароль. Введите их ещё раз";
            // Waits for the new wording, not just for a question, because the first one may still
            // be found right after Return.
            ASSERT_TRUE(Press("Return", [&] { return QuestionShown() && Question()->Text() == again; }));
            EXPECT_EQ(Question()->FocusedField(), 0u);
            LogIn(title);
            // One request with no credentials, one with the wrong password and one with the right
            // one.
            EXPECT_EQ(Site().RequestCount(path), 3);
            break;
        }
        case Answer::Esc:
            ASSERT_TRUE(Press("Escape", [&] { return !QuestionShown(); }));
            // gtk_widget_get_ancestor() counts the widget itself, so this holds whether the focus
            // is on the view or on something inside it. With no focus at all the left side is null
            // and the check fails.
            EXPECT_EQ(Focused() ? gtk_widget_get_ancestor(Focused(), WEBKIT_TYPE_WEB_VIEW) : nullptr,
                      GTK_WIDGET(Engine()))
                << "the keyboard back on the page";
            // The server's own answer to a request without them.
            EXPECT_TRUE(WaitForTitle(0, "Unauthorized"));
            // Refusing shows the body of the response already received, so no second request is
            // made.
            EXPECT_EQ(Site().RequestCount(path), 1);
            break;
        case Answer::TypeAnotherAddress:
            // The question is left unanswered on purpose: going elsewhere has to remove it, and
            // the count of 1 shows that nothing was sent for it.
            TypeAddress(Site().Url("/elsewhere"));
            EXPECT_TRUE(PumpUntil([&] { return !QuestionShown(); }));
            EXPECT_TRUE(WaitForTitle(0, "elsewhere"));
            EXPECT_EQ(Site().RequestCount(path), 1);
            break;
        }
        EXPECT_FALSE(EngineShowsADialog());
    }
}

TEST_F(SiteAuthenticationTest, AFrameOfAnotherSiteIsRefusedWithNothingShown)
{
    struct Case {
        char const* what;
        bool otherSite;
    };
    Case const cases[] = {
        {"a frame of another site", true},
        {"a frame of the page's own site", false},
    };
    int serial = 0;
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        std::string const framed = "/framed-" + std::to_string(++serial);
        // Only the server holding the frame changes between the cases; the page around it comes
        // from Site() in both.
        LoopbackServer& frameServer = c.otherSite ? Home() : Site();
        frameServer.Serve(framed, Protected("frame", realm + std::to_string(serial)));
        std::string const page = "/framing-" + std::to_string(serial);
        // The top page is a plain http one, so that a frame from the https
        // server (another origin) is no mixed content.
        Site().Serve(page,
                     HtmlPage("framing", "<iframe src=\"" + frameServer.Url(framed) +
                                             "\"></iframe><script>addEventListener('load', () => "
                                             "document.title = 'loaded');</script>"),
                     "text/html; charset=utf-8");
        // The page's load event waits for its frame. The title therefore stays "framing" while the
        // frame's login is undecided and turns to "loaded" once it is settled.
        WebViewOf(0).Navigate(Uri(Site().Url(page)));
        if (c.otherSite) {
            // The frame's request was given up, and nothing was asked.
            ASSERT_TRUE(WaitForTitle(0, "loaded"));
            // "loaded" was reached with nobody answering, so the login was refused without the
            // person. The single request below shows that it was not tried again either.
            EXPECT_FALSE(QuestionShown());
            EXPECT_FALSE(EngineShowsADialog());
            EXPECT_EQ(frameServer.RequestCount(framed), 1);
        } else {
            ASSERT_TRUE(PumpUntil([&] { return QuestionShown(); }));
            EXPECT_EQ(Question()->Text(), "Сайт " + SiteHost() + " просит имя пользователя и пароль");
            // Cancelling ends the frame's load, which lets the page's own load event fire.
            ASSERT_TRUE(Question()->Click("Отмена"));
            ASSERT_TRUE(WaitForTitle(0, "loaded"));
            EXPECT_FALSE(QuestionShown());
        }
        EXPECT_FALSE(EngineShowsADialog());
    }
}

// Whether any file below `folder` holds `secret`.
std::vector<fs::path> FilesHolding(fs::path const& folder, std::string const& secret)
{
    // Returns the paths and not just a yes or no, so that a failed comparison names the files. A
    // folder that does not exist only sets `error` and gives an empty list.
    std::vector<fs::path> found;
    std::error_code error;
    for (auto const& entry :
         fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, error)) {
        if (!entry.is_regular_file(error))
            continue;
        std::ifstream file(entry.path(), std::ios::binary);
        // Read as raw bytes and whole, so a match is found in a database or cache file as well as
        // in text.
        std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (content.find(secret) != std::string::npos)
            found.push_back(entry.path());
    }
    return found;
}

TEST_F(SiteAuthenticationTest, NothingThePersonAnsweredIsStored)
{
    // What the engine was given to answer with, and how long it may keep it.
    struct Given {
        // Both members start at values that fail the checks: no persistence, and saving allowed.
        // The test passes only if the handler below has run.
        std::optional<WebKitCredentialPersistence> persistence;
        bool canSave = true;
    } given;
    // An emission hook sees the signal on whichever view emits it, so the test need not connect to
    // one. values[0] is the view and values[1] the request.
    gulong hook = g_signal_add_emission_hook(
        g_signal_lookup("authenticate", WEBKIT_TYPE_WEB_VIEW), 0,
        [](GSignalInvocationHint*, guint, GValue const* values, gpointer data) -> gboolean {
            auto* request = WEBKIT_AUTHENTICATION_REQUEST(g_value_get_object(&values[1]));
            // The credential exists only once the person has answered, so it is read from the
            // request's own signal, which hands it over.
            g_signal_connect(
                request, "authenticated",
                G_CALLBACK(+[](WebKitAuthenticationRequest* answered, WebKitCredential* credential, Given* given) {
                    given->persistence = webkit_credential_get_persistence(credential);
                    given->canSave = webkit_authentication_request_can_save_credentials(answered);
                }),
                data);
            // TRUE keeps the hook installed for further emissions; it is taken out by its id after
            // the login.
            return TRUE;
        },
        &given, nullptr);
    Site().Serve("/kept/page", Protected("вошли"));
    TypeAddress(Site().Url("/kept/page"));
    ASSERT_TRUE(PumpUntil([&] { return QuestionShown(); }));
    LogIn("вошли");
    g_signal_remove_emission_hook(g_signal_lookup("authenticate", WEBKIT_TYPE_WEB_VIEW), hook);
    ASSERT_TRUE(PumpUntil([&] { return given.persistence.has_value(); }));
    // Both "none" and "for the session" pass; only permanent keeping is ruled out.
    EXPECT_NE(*given.persistence, WEBKIT_CREDENTIAL_PERSISTENCE_PERMANENT);
    EXPECT_FALSE(given.canSave);

    // Another page loaded after it: the site's data of that visit is written by now.
    TypeAddress(Site().Url("/elsewhere"));
    ASSERT_TRUE(WaitForTitle(0, "elsewhere"));
    // Basic authentication sends base64 of "name:password", in which the plain password cannot be
    // found by a text search. Both forms are therefore looked for.
    std::string const pair = std::string(user) + ":" + password;
    gchar* encoded = g_base64_encode(reinterpret_cast<guchar const*>(pair.data()), pair.size());
    std::string const sent = encoded;
    g_free(encoded);
    // These folders may lie inside one another, in which case a file is searched more than once;
    // that does no harm, as each list is expected to be empty.
    for (char const* folder : {g_get_home_dir(), g_get_user_data_dir(), g_get_user_cache_dir(), g_get_user_config_dir(),
                               g_get_user_state_dir()})
        for (std::string const& secret : {std::string(password), sent})
            EXPECT_EQ(FilesHolding(folder, secret), std::vector<fs::path>{}) << secret;
}

} // namespace
} // namespace quorvi::test
