/*
 * Reads the page markup packed into the program as a GResource and compares its named elements
 * with a fixed list. ReadPackagedMarkup runs GLib's markup parser, whose callbacks fill one
 * Declarations object as tags open and close. The test then checks the root, the names, types, ids
 * and events, and that the tab container is empty. A change to the markup's names, ids or handlers
 * therefore needs the same change in the expected map.
 */
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

// What the packaged page markup declares about one named element.
struct NamedElement {
    std::string type;
    // Zero means that the element has no connection id.
    int connectionId = 0;
    // Maps an event attribute to the name of its handler.
    std::map<std::string, std::string> events;
    friend bool operator==(NamedElement const&, NamedElement const&) = default;
};

// Filled during parsing through the user data pointer. The stack of open elements is needed only
// while parsing, to tell the root and the parent of each new element.
struct Declarations {
    std::string rootType;
    std::string rootClass;
    std::map<std::string, NamedElement> named;
    int elementsWithAConnectionIdButNoName = 0;
    int pivotChildren = 0;
    std::vector<std::string> openElements;
};

// An event attribute missing from this list is not recorded, so the test would not notice it. Add
// the name here when the markup starts to use another event.
bool IsEventAttribute(std::string const& name)
{
    return name == "Click" || name == "KeyDown" || name == "KeyUp" || name == "Loaded" || name == "SelectionChanged" ||
           name == "TextChanged" || name == "Tapped";
}

Declarations ReadPackagedMarkup()
{
    GBytes* bytes = g_resources_lookup_data("/ms-appx/MainPage.xaml", G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr);
    // An ASSERT cannot be used in a function that returns a value, so the failure is recorded here
    // and the empty result returned below.
    EXPECT_TRUE(bytes) << "the page markup is not packaged";
    Declarations found;
    if (!bytes)
        return found;

    GMarkupParser parser{};
    // GLib takes a plain C function pointer, so the lambda captures nothing and reaches its
    // results through the data argument.
    parser.start_element = [](GMarkupParseContext*, char const* tag, char const** names, char const** values, gpointer data,
                              GError**) {
        auto& declarations = *static_cast<Declarations*>(data);
        // Nothing is open yet, so this is the root element. The check has to come before the push
        // below; the back of the stack is the parent only until then.
        if (declarations.openElements.empty()) {
            declarations.rootType = tag;
            for (int i = 0; names[i]; ++i)
                if (std::string(names[i]) == "x:Class")
                    declarations.rootClass = values[i];
        } else if (declarations.openElements.back() == "Pivot") {
            // Counts direct children only, since a deeper element has another parent at the back
            // of the stack.
            ++declarations.pivotChildren;
        }
        declarations.openElements.push_back(tag);

        NamedElement element{tag, 0, {}};
        std::string name;
        for (int i = 0; names[i]; ++i) {
            std::string attribute = names[i];
            if (attribute == "x:Name")
                name = values[i];
            else if (attribute == "x:ConnectionId")
                element.connectionId = std::stoi(values[i]);
            else if (IsEventAttribute(attribute))
                element.events[attribute] = values[i];
        }
        // Events and type are kept only for named elements. An id without a name is counted
        // instead, so that the test can refuse it.
        if (!name.empty())
            declarations.named[name] = element;
        else if (element.connectionId)
            ++declarations.elementsWithAConnectionIdButNoName;
    };
    parser.end_element = [](GMarkupParseContext*, char const*, gpointer data, GError**) {
        // Also called for self-closing tags. GLib reports a mismatched end tag as an error before
        // calling this, so there is an element to remove each time.
        static_cast<Declarations*>(data)->openElements.pop_back();
    };

    gsize size = 0;
    // The size is passed on because the data need not end in a NUL. The pointer belongs to the
    // GBytes, which must stay referenced until parsing is done.
    auto const* text = static_cast<char const*>(g_bytes_get_data(bytes, &size));
    GMarkupParseContext* context = g_markup_parse_context_new(&parser, GMarkupParseFlags(0), &found, nullptr);
    GError* error = nullptr;
    // end_parse reports a document that stops too early. It is skipped when parsing has already
    // failed, as an error that is set must not be written over.
    EXPECT_TRUE(g_markup_parse_context_parse(context, text, gssize(size), &error) &&
                g_markup_parse_context_end_parse(context, &error))
        << (error ? error->message : "");
    g_clear_error(&error);
    g_markup_parse_context_free(context);
    g_bytes_unref(bytes);
    return found;
}

TEST(MainPageMarkup, DeclaresExactlyTheNineNamedElementsTheirIdsAndTheFiveEvents)
{
    Declarations markup = ReadPackagedMarkup();
    EXPECT_EQ(markup.rootType, "Page");
    EXPECT_EQ(markup.rootClass, "QuorviBrowser.MainPage");

    std::map<std::string, NamedElement> const expected{
        {"TabsPivot", {"Pivot", 1, {}}},
        {"DownloadPanel", {"Grid", 2, {}}},
        {"BtnBack", {"Button", 3, {{"Click", "BtnBack_Click"}}}},
        {"UrlTextBox", {"TextBox", 4, {{"KeyDown", "UrlTextBox_KeyDown"}}}},
        {"BtnGo", {"Button", 5, {{"Click", "BtnGo_Click"}}}},
        {"BtnNewTab", {"Button", 6, {{"Click", "BtnNewTab_Click"}}}},
        {"BtnSettings", {"Button", 7, {{"Click", "BtnSettings_Click"}}}},
        {"DownloadFileName", {"TextBlock", 8, {}}},
        {"DownloadProgressBar", {"ProgressBar", 9, {}}},
    };
    // The equal count rules out extra names and the loop rules out missing ones; only together do
    // they show that the sets are the same.
    EXPECT_EQ(markup.named.size(), expected.size());
    for (auto const& [name, element] : expected) {
        auto found = markup.named.find(name);
        // Stops the test here, because the end iterator must not be read below.
        ASSERT_NE(found, markup.named.end()) << name;
        EXPECT_EQ(found->second.type, element.type) << name;
        EXPECT_EQ(found->second.connectionId, element.connectionId) << name;
        // Compares the whole map, so an additional event on an element fails as well as a missing
        // one.
        EXPECT_EQ(found->second.events, element.events) << name;
    }
    EXPECT_EQ(markup.elementsWithAConnectionIdButNoName, 0);
    EXPECT_EQ(markup.pivotChildren, 0) << "the tab container holds no items of its own";
}

} // namespace
