// Application::LoadComponent: builds a page's element tree from packaged
// markup. Only the elements and attributes the application's pages use are
// understood; anything else is an error naming the line, so a typo in the
// markup never goes unnoticed.

#include "platform/markup/MarkupLoader.h"
#include "platform/foundation/GLibHolders.h"
#include "platform/markup/MarkupValues.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyboardAccelerator.h"
#include "platform/ui/Markup.h"
#include "platform/ui/Page.h"
#include "platform/ui/Pivot.h"
#include "platform/ui/PivotItem.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/StackPanel.h"
#include "platform/ui/TextBlock.h"
#include "platform/ui/TextBox.h"

#include <gio/gio.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace platform::ui {
namespace {

using foundation::Object;

// Rows and columns of a grid, which the toolkit numbers with ints.
constexpr int maxGridLine = 32767;

// What the loader knows of one tag: how to make the element, and which attribute names are its
// events. An event attribute is checked only for naming a handler, so a name missing here is
// looked up as an ordinary attribute and refused if the table has no row for it.
struct ElementType {
    std::function<FrameworkElement()> create;
    std::set<std::string> events;
};

// Built on the first call and kept for the rest of the run. The factories in it run only when a
// tag is met, so building the table creates no element.
std::map<std::string, ElementType> const& ElementTypes()
{
    static std::map<std::string, ElementType> const types{
        {"Button", {[] { return Button(); }, {"Click", "KeyDown"}}},
        {"TextBox", {[] { return TextBox(); }, {"KeyDown"}}},
        {"TextBlock", {[] { return TextBlock(); }, {}}},
        {"StackPanel", {[] { return StackPanel(); }, {"KeyDown"}}},
        {"Grid", {[] { return Grid(); }, {"KeyDown"}}},
        {"ProgressBar", {[] { return ProgressBar(); }, {}}},
        {"Pivot", {[] { return Pivot(); }, {"KeyDown"}}},
    };
    return types;
}

// Sets one attribute from its markup text; throws MarkupValueError for a
// value it cannot read.
using AttributeSetter = std::function<void(FrameworkElement const&, std::string const&)>;

// Every element understands these.
constexpr char const* AnyElement = "";

// The property of T that `read` gives its value; the value read lives until
// the property has taken it.
template <class T, class V, class Read>
AttributeSetter Setter(void (T::*property)(V) const, Read read)
{
    // V is written out wherever a row is made, which fixes the member's signature and so picks the
    // right one if the name is overloaded. The row's key has to agree with T, since the element is
    // converted to T here without a check of the tag.
    return [property, read](FrameworkElement const& element, std::string const& value) {
        (element.as<T>().*property)(read(value));
    };
}

// Returns a string rather than a view: the text properties take a string_view, and the temporary
// returned here is what that view points into during the call.
std::string AsText(std::string const& value)
{
    return value;
}

// (element, attribute) to what the attribute does; an attribute an element
// has no row for is an error.
std::map<std::pair<std::string, std::string>, AttributeSetter> const& Attributes()
{
    using E = FrameworkElement;
    auto number = [](std::string const& value) { return ParseDouble(value); };
    auto thickness = [](std::string const& value) { return ParseThickness(value); };
    // Makes a reader whose lowest value is `first`: 0 for Grid.Row and Grid.Column, which count
    // from zero, and 1 for Grid.ColumnSpan. `first` is captured by value because the reader
    // outlives this call inside the table.
    auto gridLine = [](int first) {
        return [first](std::string const& value) { return ParseInt(value, first, maxGridLine); };
    };
    // Rows keyed by a tag apply to that tag alone, those keyed by AnyElement to every tag in
    // ElementTypes. The static table outlives the local readers above, so each setter holds its
    // own copy of the reader it uses. Supporting a new attribute takes one row here.
    static std::map<std::pair<std::string, std::string>, AttributeSetter> const attributes{
        {{"Button", "Content"}, Setter<Button, std::string_view>(&Button::Content, AsText)},
        {{"Button", "FontFamily"},
         Setter<Button, ui::FontFamily const&>(&Button::FontFamily,
                                               [](std::string const& value) { return ui::FontFamily(value); })},
        {{"Button", "FontSize"}, Setter<Button, double>(&Button::FontSize, number)},
        {{"Button", "Padding"}, Setter<Button, Thickness const&>(&Button::Padding, thickness)},
        {{"TextBox", "PlaceholderText"}, Setter<TextBox, std::string_view>(&TextBox::PlaceholderText, AsText)},
        {{"TextBox", "Text"}, Setter<TextBox, std::string_view>(&TextBox::Text, AsText)},
        {{"TextBlock", "Text"}, Setter<TextBlock, std::string_view>(&TextBlock::Text, AsText)},
        {{"TextBlock", "TextTrimming"},
         Setter<TextBlock, TextTrimming>(&TextBlock::TextTrimming,
                                         [](std::string const& value) {
                                             return ParseEnum<TextTrimming>(
                                                 value, {{"None", TextTrimming::None},
                                                         {"CharacterEllipsis", TextTrimming::CharacterEllipsis}});
                                         })},
        // Only a text block can be kept narrower than its content.
        {{"TextBlock", "MaxWidth"}, Setter<E, double>(&E::MaxWidth, number)},
        {{"StackPanel", "Orientation"},
         Setter<StackPanel, ui::Orientation>(&StackPanel::Orientation,
                                             [](std::string const& value) {
                                                 return ParseEnum<Orientation>(value,
                                                                               {{"Horizontal", Orientation::Horizontal},
                                                                                {"Vertical", Orientation::Vertical}});
                                             })},
        {{"StackPanel", "Spacing"}, Setter<StackPanel, double>(&StackPanel::Spacing, number)},
        {{"Grid", "RowSpacing"}, Setter<Grid, double>(&Grid::RowSpacing, number)},
        {{"Grid", "ColumnSpacing"}, Setter<Grid, double>(&Grid::ColumnSpacing, number)},
        {{"Grid", "Padding"}, Setter<Grid, Thickness const&>(&Grid::Padding, thickness)},
        {{"ProgressBar", "IsIndeterminate"},
         Setter<ProgressBar, bool>(&ProgressBar::IsIndeterminate,
                                   [](std::string const& value) { return ParseBool(value); })},
        {{AnyElement, "Margin"}, Setter<E, Thickness const&>(&E::Margin, thickness)},
        {{AnyElement, "VerticalAlignment"},
         Setter<E, ui::VerticalAlignment>(&E::VerticalAlignment,
                                          [](std::string const& value) {
                                              return ParseEnum<VerticalAlignment>(
                                                  value, {{"Top", VerticalAlignment::Top},
                                                          {"Center", VerticalAlignment::Center},
                                                          {"Bottom", VerticalAlignment::Bottom},
                                                          {"Stretch", VerticalAlignment::Stretch}});
                                          })},
        {{AnyElement, "HorizontalAlignment"},
         Setter<E, ui::HorizontalAlignment>(&E::HorizontalAlignment,
                                            [](std::string const& value) {
                                                return ParseEnum<HorizontalAlignment>(
                                                    value, {{"Left", HorizontalAlignment::Left},
                                                            {"Center", HorizontalAlignment::Center},
                                                            {"Right", HorizontalAlignment::Right},
                                                            {"Stretch", HorizontalAlignment::Stretch}});
                                            })},
        {{AnyElement, "Visibility"},
         Setter<E, ui::Visibility>(&E::Visibility,
                                   [](std::string const& value) {
                                       return ParseEnum<Visibility>(value, {{"Visible", Visibility::Visible},
                                                                            {"Collapsed", Visibility::Collapsed}});
                                   })},
        {{AnyElement, "Width"}, Setter<E, double>(&E::Width, number)},
        {{AnyElement, "AutomationProperties.Name"}, Setter<E, std::string_view>(&E::AccessibleName, AsText)},
        {{AnyElement, "ToolTipService.ToolTip"}, Setter<E, std::string_view>(&E::ToolTip, AsText)},
        {{AnyElement, "Grid.Row"},
         [read = gridLine(0)](E const& element, std::string const& value) { Grid::SetRow(element, read(value)); }},
        {{AnyElement, "Grid.Column"},
         [read = gridLine(0)](E const& element, std::string const& value) { Grid::SetColumn(element, read(value)); }},
        {{AnyElement, "Grid.ColumnSpan"},
         [read = gridLine(1)](E const& element, std::string const& value) {
             Grid::SetColumnSpan(element, read(value));
         }},
    };
    return attributes;
}

// The pointer leads into the static table, so it stays valid for the rest of the run. Null means
// the attribute is not supported on this element.
AttributeSetter const* FindAttribute(std::string const& element, std::string const& attribute)
{
    auto const& attributes = Attributes();
    auto found = attributes.find({element, attribute});
    // The element's own row wins over the shared one. For a TextBlock's Margin, {"TextBlock",
    // "Margin"} is not found and {"", "Margin"} is; for a Button's MaxWidth neither exists, and
    // the result is null.
    if (found == attributes.end())
        found = attributes.find({AnyElement, attribute});
    return found == attributes.end() ? nullptr : &found->second;
}

// GMarkup does not resolve XML namespaces, so prefixes are compared as plain text: "xmlns:x" and
// "d:DesignWidth" are accepted and their values ignored, while "x:Name" does not match and has to
// be handled by the caller.
bool IsNamespaceAttribute(std::string const& name)
{
    return name == "xmlns" || name.starts_with("xmlns:") || name.starts_with("mc:") || name.starts_with("d:");
}

// One tag that has been opened and not yet closed. Which of the fields are set tells what may
// stand inside it: an element takes children, definitionsOf takes row or column definitions,
// acceleratorsOf takes accelerators.
struct OpenElement {
    std::string tag;
    Object element;                    // null for the root and for property elements
    std::optional<Grid> definitionsOf; // inside Grid.RowDefinitions / ColumnDefinitions
    // Means something only while definitionsOf is set: true for Grid.RowDefinitions, false for
    // Grid.ColumnDefinitions.
    bool rows = false;
    std::optional<FrameworkElement> acceleratorsOf; // inside <Type>.KeyboardAccelerators
};

constexpr std::string_view AcceleratorsSuffix = ".KeyboardAccelerators";

// Builds the tree for one parse from the parser's start and end calls. Each successful Start
// pushes exactly one frame and each End pops one, so the top of _stack is always the parent of the
// next tag. Attributes are applied at the start tag, but an element joins its parent only at its
// end tag, when its own children are already in it.
class Loader {
public:
    Loader(PageBase& page, IComponentConnector* connector) : _page(page), _connector(connector) {}

    // Has to be called before parsing begins, because Fail asks the context for the line. It
    // cannot be a constructor argument: the context is created with a pointer to the state that
    // already contains this loader.
    void SetContext(GMarkupParseContext* context) { _context = context; }

    void Start(std::string const& tag, char const** names, char const** values)
    {
        // An empty stack means no tag is open, so this one is taken as the root.
        if (_stack.empty()) {
            StartRoot(tag, names);
            return;
        }
        // A reference into _stack, which push_back may reallocate: each branch below finishes with
        // `parent` before it pushes its own frame.
        OpenElement& parent = _stack.back();
        if (tag == "Grid.RowDefinitions" || tag == "Grid.ColumnDefinitions") {
            auto grid = parent.element.try_as<Grid>();
            if (!grid)
                Fail(tag + " must be inside a Grid");
            RequireNoAttributes(tag, names);
            _stack.push_back({tag, nullptr, grid, tag == "Grid.RowDefinitions", std::nullopt});
            return;
        }
        if (tag == "RowDefinition" || tag == "ColumnDefinition") {
            // Both the place and the kind have to match. A RowDefinition inside
            // Grid.ColumnDefinitions finds definitionsOf set but rows false, and is refused.
            if (!parent.definitionsOf || parent.rows != (tag == "RowDefinition"))
                Fail(tag + " must be inside Grid." + (tag == "RowDefinition" ? "RowDefinitions" : "ColumnDefinitions"));
            // A definition without Height or Width stays Auto.
            GridLength length = GridLength::Auto;
            // GMarkup passes names and values as parallel arrays, with a null pointer after the
            // last name.
            for (int i = 0; names[i]; ++i) {
                std::string name = names[i];
                if (name != (parent.rows ? "Height" : "Width"))
                    Fail("the attribute " + name + " is not supported on " + tag);
                ReadValue(tag, name, [&] {
                    length = ParseEnum<GridLength>(values[i], {{"Auto", GridLength::Auto}, {"*", GridLength::Star}});
                });
            }
            if (parent.rows)
                parent.definitionsOf->AddRowDefinition(length);
            else
                parent.definitionsOf->AddColumnDefinition(length);
            // The definition is already in the grid; this frame only gives the end tag something
            // to pop.
            _stack.push_back({tag, nullptr, std::nullopt, false, std::nullopt});
            return;
        }
        if (tag.ends_with(AcceleratorsSuffix)) {
            auto owner = parent.element.try_as<FrameworkElement>();
            // "Button.KeyboardAccelerators" gives "Button", which must be the tag it stands in.
            // "UIElement.KeyboardAccelerators" is accepted in an element of any type.
            std::string type = tag.substr(0, tag.size() - AcceleratorsSuffix.size());
            if (!owner || (type != parent.tag && type != "UIElement"))
                Fail(tag + " must be inside a " + type);
            RequireNoAttributes(tag, names);
            _stack.push_back({tag, nullptr, std::nullopt, false, owner});
            return;
        }
        if (tag == "KeyboardAccelerator") {
            if (!parent.acceleratorsOf)
                Fail("KeyboardAccelerator must be inside the KeyboardAccelerators of an element");
            // The accelerator is read completely before it is appended, so one with a bad
            // attribute or without a Key never reaches the owner.
            parent.acceleratorsOf->KeyboardAccelerators().Append(NewKeyboardAccelerator(names, values));
            _stack.push_back({tag, nullptr, std::nullopt, false, std::nullopt});
            return;
        }
        StartElement(tag, names, values);
    }

    void End()
    {
        // Moved out before the pop, so that afterwards the back of the stack is the parent. There
        // is always a frame to take, because GMarkup reports an end tag only when it matches an
        // open one.
        OpenElement frame = std::move(_stack.back());
        _stack.pop_back();
        // The root and the property elements carry no element, and what they stand for was dealt
        // with at the start tag or by their children.
        if (!frame.element)
            return;
        // The stack cannot be empty here: a frame with an element is only ever pushed above the
        // root's.
        AddToParent(_stack.back(), frame.element.as<FrameworkElement>(), frame.tag);
    }

    // Turns a message into the error the caller of LoadMarkup gets. The line is where the parser
    // stands now, so an error found in End, such as a second element in a Page, names the line of
    // the closing tag and not of the opening one.
    [[noreturn]] void Fail(std::string const& message) const
    {
        int line = 0;
        g_markup_parse_context_get_position(_context, &line, nullptr);
        throw foundation::PlatformError(foundation::ErrorCode::MarkupParse,
                                        "The markup is invalid (line " + std::to_string(line) + "): " + message + ".");
    }

private:
    void StartRoot(std::string const& tag, char const** names)
    {
        if (tag != "Page")
            Fail("the root element must be a Page, not " + tag);
        for (int i = 0; names[i]; ++i) {
            std::string name = names[i];
            // x:Class is let through without being read: the page object exists already, so its
            // class is not chosen here.
            if (name != "x:Class" && !IsNamespaceAttribute(name))
                Fail("the attribute " + name + " is not supported on Page");
        }
        // The page is still being constructed: it has no handle yet.
        _stack.push_back({tag, nullptr, std::nullopt, false, std::nullopt});
    }

    KeyboardAccelerator NewKeyboardAccelerator(char const** names, char const** values) const
    {
        KeyboardAccelerator accelerator;
        // Key is required while Modifiers may be left out, so whether a Key was seen has to be
        // remembered until all attributes are read.
        bool hasKey = false;
        for (int i = 0; names[i]; ++i) {
            std::string name = names[i];
            try {
                if (name == "Key") {
                    accelerator.Key(ParseVirtualKey(values[i]));
                    hasKey = true;
                } else if (name == "Modifiers") {
                    accelerator.Modifiers(ParseVirtualKeyModifiers(values[i]));
                } else {
                    Fail("the attribute " + name + " is not supported on KeyboardAccelerator");
                }
            } catch (MarkupValueError const& e) {
                // Catches only values that could not be read. The error thrown by Fail for an
                // unknown attribute is of another type and passes through with its own message.
                Fail("the value of " + name + " on KeyboardAccelerator " + e.what());
            }
        }
        if (!hasKey)
            Fail("a KeyboardAccelerator needs a Key");
        return accelerator;
    }

    // Creates an ordinary element and applies its attributes in the order they are written. The
    // names the loader handles itself and the events are tested before the attribute table, so
    // they need no rows there.
    void StartElement(std::string const& tag, char const** names, char const** values)
    {
        auto type = ElementTypes().find(tag);
        if (type == ElementTypes().end())
            Fail("the element " + tag + " is not supported");
        FrameworkElement element = type->second.create();
        // Kept until the loop is over, so that Connect gets the element with its name and all its
        // attributes set, wherever x:ConnectionId stands among them.
        std::optional<int32_t> connectionId;
        for (int i = 0; names[i]; ++i) {
            std::string name = names[i];
            std::string value = values[i];
            if (name == "x:Name") {
                // insert reports false for a name that is already in the set. The set belongs to
                // the loader, so names have to be unique across the whole page, not just among
                // siblings.
                if (!_names.insert(value).second)
                    Fail("the name " + value + " is used twice");
                element.Name(value);
            } else if (name == "x:ConnectionId") {
                ReadValue(tag, name, [&] { connectionId = ParseInt(value, 0, INT32_MAX); });
            } else if (type->second.events.count(name)) {
                // Events are wired by the component's Connect, not by the loader.
                if (value.empty())
                    Fail("the event " + name + " names no handler");
            } else if (IsNamespaceAttribute(name)) {
            } else {
                // An event the tag does not list also ends up here: Click on a TextBlock has no
                // row and is refused as an unsupported attribute.
                AttributeSetter const* set = FindAttribute(tag, name);
                if (!set)
                    Fail("the attribute " + name + " is not supported on " + tag);
                ReadValue(tag, name, [&] { (*set)(element, value); });
            }
        }
        _stack.push_back({tag, element, std::nullopt, false, std::nullopt});
        // Runs at the start tag, so the element has neither its children nor its parent yet when
        // the component is given it. Without a connector the id is still checked for being a
        // number, but nothing is connected.
        if (connectionId && _connector)
            _connector->Connect(*connectionId, element);
    }

    void AddToParent(OpenElement const& parent, FrameworkElement const& child, std::string const& tag)
    {
        // End has already popped the child, so a single remaining frame is the Page. It is
        // recognised by depth because its frame holds no element to ask for a type.
        if (_stack.size() == 1) {
            // The first child set the content at its own end tag, so content found here means a
            // second child.
            if (_page.Content())
                Fail("a Page holds one element, and " + tag + " is a second one");
            _page.Content(child);
        } else if (auto grid = parent.element.try_as<Grid>()) {
            grid.Children().Append(child);
        } else if (auto panel = parent.element.try_as<StackPanel>()) {
            panel.Children().Append(child);
        } else {
            // Only a Page, a Grid and a StackPanel take child elements here; a TextBlock inside a
            // Button, for example, ends in this error.
            Fail(tag + " cannot be placed inside " + parent.tag);
        }
    }

    // Runs `read`, which reads the value of the attribute `name`; a value
    // it refuses is an error naming the line, the attribute and the element.
    template <class F>
    void ReadValue(std::string const& tag, std::string const& name, F&& read) const
    {
        try {
            read();
        } catch (MarkupValueError const& e) {
            // The exception's text is used as the end of this sentence, so a MarkupValueError has
            // to be worded to follow "the value of Width on Button".
            Fail("the value of " + name + " on " + tag + " " + e.what());
        }
    }

    void RequireNoAttributes(std::string const& tag, char const** names) const
    {
        if (names[0])
            Fail("the attribute " + std::string(names[0]) + " is not supported on " + tag);
    }

    // Held by reference: the page has to outlive the loader.
    PageBase& _page;
    // May be null, for a page that has nothing to connect.
    IComponentConnector* _connector;
    // Null until SetContext; Fail must not be reached before then.
    GMarkupParseContext* _context = nullptr;
    std::vector<OpenElement> _stack;
    std::set<std::string> _names;
};

// What the parser callbacks receive as their user data: the loader, and the exception that stopped
// it, if there was one.
struct ParseState {
    Loader loader;
    std::exception_ptr error;
};

// Errors cannot cross the C parser: keep the first one and stop it.
template <class F>
void Guarded(ParseState& state, GError** gerror, F&& step)
{
    try {
        step();
    } catch (...) {
        // Keeps the exception itself, whatever its type, so that LoadMarkup can throw it again
        // unchanged, including one thrown by the component's Connect.
        state.error = std::current_exception();
        // Setting the GError is what makes GMarkup stop. Its text is never shown, because
        // LoadMarkup looks at state.error first.
        g_set_error_literal(gerror, G_MARKUP_ERROR, G_MARKUP_ERROR_INVALID_CONTENT, "stopped");
    }
}

// The callbacks in the order GMarkupParser declares them: start tag, end tag, text, passthrough,
// error. With no passthrough callback, XML comments and processing instructions are skipped
// silently.
GMarkupParser const parser{
    [](GMarkupParseContext*, char const* tag, char const** names, char const** values, gpointer data, GError** error) {
        auto& state = *static_cast<ParseState*>(data);
        Guarded(state, error, [&] { state.loader.Start(tag, names, values); });
    },
    [](GMarkupParseContext*, char const*, gpointer data, GError** error) {
        auto& state = *static_cast<ParseState*>(data);
        Guarded(state, error, [&] { state.loader.End(); });
    },
    [](GMarkupParseContext*, char const* text, gsize length, gpointer data, GError** error) {
        auto& state = *static_cast<ParseState*>(data);
        Guarded(state, error, [&] {
            // The text is not zero-terminated, so the length decides. White space between tags is
            // allowed; the test is for ASCII, so a no-break space counts as content and is
            // refused.
            for (gsize i = 0; i < length; ++i)
                if (!g_ascii_isspace(text[i]))
                    state.loader.Fail("text content is not supported");
        });
    },
    nullptr,
    nullptr,
};

// "ms-appx:///MainPage.xaml" is the resource "/ms-appx/MainPage.xaml" of
// the program's resource bundle.
std::string ResourcePath(foundation::Uri const& locator)
{
    if (locator.SchemeName() != "ms-appx")
        throw foundation::InvalidArgumentError("'" + locator.RawUri() +
                                               "' is not an address inside the application package.");
    // The path of such an address starts with its own slash, so none is added. Escapes are decoded
    // because resource names are plain text: "/My%20Page.xaml" becomes "/ms-appx/My Page.xaml".
    return "/ms-appx" + foundation::Uri::UnescapeComponent(locator.Path());
}

} // namespace

// Parses the whole markup in one go and fills the page as it goes. A failure does not undo what
// was done before it: content already set and elements already connected stay so.
void LoadMarkup(PageBase& page, IComponentConnector* connector, std::string_view markup)
{
    ParseState state{Loader(page, connector), nullptr};
    // The context keeps the address of `state`, which therefore has to stay in place until the
    // context is freed. CDATA is treated as text so that it reaches the text callback and is
    // refused there, instead of being dropped as passthrough.
    GMarkupParseContext* context = g_markup_parse_context_new(&parser, G_MARKUP_TREAT_CDATA_AS_TEXT, &state, nullptr);
    state.loader.SetContext(context);
    foundation::GErrorOut error;
    // end_parse is what notices a document that stops too early, with a tag still open or no
    // element at all. It runs only if the first call succeeded, since otherwise the error is
    // already set.
    gboolean parsed = g_markup_parse_context_parse(context, markup.data(), gssize(markup.size()), error.get()) &&
                      g_markup_parse_context_end_parse(context, error.get());
    // Freed before either throw below. This line is reached even when a step failed, because
    // Guarded keeps exceptions from leaving the callbacks.
    g_markup_parse_context_free(context);

    // Checked before `parsed`, which is false in this case too: the kept exception says what was
    // wrong, while the GError says only "stopped". Without a kept exception, the failure is
    // GMarkup's own, such as malformed XML.
    if (state.error)
        std::rethrow_exception(state.error);
    if (!parsed)
        throw foundation::PlatformError(foundation::ErrorCode::MarkupParse,
                                        "The markup cannot be read: " + error.Message());
}

void Application::LoadComponent(foundation::ObjectImpl& component, foundation::Uri const& resourceLocator,
                                ComponentResourceLocation)
{
    // The component arrives as a general object; the loader needs its page side to set the content
    // on.
    auto* page = dynamic_cast<PageBase*>(&component);
    if (!page)
        throw foundation::InvalidArgumentError("Only a page can load markup.");

    std::string path = ResourcePath(resourceLocator);
    foundation::GErrorOut error;
    foundation::GBytesPtr bytes(g_resources_lookup_data(path.c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, error.get()));
    if (!bytes)
        throw foundation::PlatformError(foundation::ErrorCode::FileNotFound, "Cannot find the markup '" +
                                                                                 resourceLocator.RawUri() +
                                                                                 "': " + error.Message());
    gsize size = 0;
    // Points into `bytes`, which has to stay alive until LoadMarkup returns, as the markup is
    // passed on as a view without a copy.
    auto const* data = static_cast<char const*>(g_bytes_get_data(bytes.get(), &size));
    // The connector is the same object seen through another interface. The cast gives null for a
    // page that does not implement it, and its markup then loads without any Connect calls.
    LoadMarkup(*page, dynamic_cast<IComponentConnector*>(&component), std::string_view(data, size));
}

} // namespace platform::ui
