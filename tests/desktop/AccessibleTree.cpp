/*
 * Reads and operates another program's accessibility tree through libatspi. A test starts at
 * ApplicationOf, which picks the application by process id and turns caching off for it, then
 * searches down from there. The Find family shares one walk that stops at the web view, while
 * PageDocument and TextWithin use walks of their own that go into it. Errors are not reported:
 * calls pass no GError, and an empty node answers with an empty string, list or node, or with
 * false.
 */
#include "desktop/AccessibleTree.h"

namespace quorvi::test {
namespace {

// Takes ownership of a string the library allocated: copies it, then frees it. Null becomes an
// empty string, so a failed read looks the same as an empty name.
std::string Take(gchar* text)
{
    std::string result = text ? text : "";
    g_free(text);
    return result;
}

void Collect(Accessible const& node, std::function<bool(Accessible const&)> const& matches,
             std::vector<Accessible>& found, int depth)
{
    // Tested before the stop below, so the web view itself can be found though nothing inside it
    // is. The `depth > 0` there lets a search that starts at the web view go in.
    if (matches(node))
        found.push_back(node);
    // What is inside the web view (the page's own tree, and on GTK 4.14 and
    // later the engine's own widgets around it) belongs to the web engine;
    // the browser's controls are all outside it.
    if (depth > 40 || node.Role() == ATSPI_ROLE_DOCUMENT_WEB || (depth > 0 && node.Name() == WebViewName))
        return;
    for (auto const& child : node.Children())
        Collect(child, matches, found, depth + 1);
}

// Unlike Collect, enters the web view, and returns at the first document met. The depth limit
// bounds the recursion.
Accessible FindDocument(Accessible const& node, int depth)
{
    if (node.Role() == ATSPI_ROLE_DOCUMENT_WEB)
        return node;
    if (depth > 40)
        return {};
    for (auto const& child : node.Children())
        if (Accessible found = FindDocument(child, depth + 1))
            return found;
    return {};
}

// A node's own text comes before that of its children: "a" holding a child "b" gives "a\nb\n".
// Nodes without text add no blank line.
void CollectText(Accessible const& node, std::string& text, int depth)
{
    if (std::string own = node.Text(); !own.empty())
        text += own + "\n";
    if (depth < 40)
        for (auto const& child : node.Children())
            CollectText(child, text, depth + 1);
}

} // namespace

std::string Accessible::Name() const
{
    return _node ? Take(atspi_accessible_get_name(_node.get(), nullptr)) : "";
}

std::string Accessible::Description() const
{
    return _node ? Take(atspi_accessible_get_description(_node.get(), nullptr)) : "";
}

AtspiRole Accessible::Role() const
{
    return _node ? atspi_accessible_get_role(_node.get(), nullptr) : ATSPI_ROLE_INVALID;
}

bool Accessible::Has(AtspiStateType state) const
{
    if (!_node)
        return false;
    // The state set comes with a reference of its own, released below.
    AtspiStateSet* states = atspi_accessible_get_state_set(_node.get());
    bool has = states && atspi_state_set_contains(states, state);
    if (states)
        g_object_unref(states);
    return has;
}

std::string Accessible::Text() const
{
    AtspiText* text = _node ? atspi_accessible_get_text_iface(_node.get()) : nullptr;
    if (!text)
        return "";
    // Counted in characters, not bytes, which is also what the end offset of the next call means.
    int length = atspi_text_get_character_count(text, nullptr);
    std::string result = Take(atspi_text_get_text(text, 0, length, nullptr));
    g_object_unref(text);
    return result;
}

std::vector<Accessible> Accessible::Children() const
{
    std::vector<Accessible> children;
    if (!_node)
        return children;
    int count = atspi_accessible_get_child_count(_node.get(), nullptr);
    // A child can go away between the count and this call, which then gives null and is skipped. A
    // failed count is not positive, so the list stays empty.
    for (int i = 0; i < count; ++i)
        if (AtspiAccessible* child = atspi_accessible_get_child_at_index(_node.get(), i, nullptr))
            children.emplace_back(child);
    return children;
}

Accessible Accessible::Parent() const
{
    return _node ? Accessible(atspi_accessible_get_parent(_node.get(), nullptr)) : Accessible();
}

std::vector<Accessible> Accessible::FindAll(std::function<bool(Accessible const&)> const& matches) const
{
    std::vector<Accessible> found;
    if (_node)
        Collect(*this, matches, found, 0);
    return found;
}

Accessible Accessible::Find(std::function<bool(Accessible const&)> const& matches) const
{
    // Walks the whole searchable tree even when the first node matches; each node costs calls to
    // the other program.
    auto found = FindAll(matches);
    return found.empty() ? Accessible() : found.front();
}

Accessible Accessible::Find(AtspiRole role, std::string const& name) const
{
    // The role is compared first, so the name is asked only of nodes with the right role.
    return Find([&](Accessible const& node) { return node.Role() == role && node.Name() == name; });
}

Accessible Accessible::PageDocument() const
{
    return _node ? FindDocument(*this, 0) : Accessible();
}

std::string Accessible::TextWithin() const
{
    std::string text;
    if (_node)
        CollectText(*this, text, 0);
    return text;
}

Accessible Accessible::Focused() const
{
    // Goes through Find, so focus on an element inside the page is not seen from the window; focus
    // on the web view itself is.
    return Find([](Accessible const& node) { return node.Has(ATSPI_STATE_FOCUSED); });
}

bool Accessible::DoAction(std::string const& name) const
{
    AtspiAction* action = _node ? atspi_accessible_get_action_iface(_node.get()) : nullptr;
    if (!action)
        return false;
    bool done = false;
    int count = atspi_action_get_n_actions(action, nullptr);
    // Stops at the first action of that name that succeeds; if one fails, a later one of the same
    // name is still tried.
    for (int i = 0; i < count && !done; ++i)
        if (Take(atspi_action_get_action_name(action, i, nullptr)) == name)
            done = atspi_action_do_action(action, i, nullptr);
    g_object_unref(action);
    return done;
}

Accessible ApplicationOf(int pid)
{
    Accessible desktop(atspi_get_desktop(0));
    // Names and titles change under the test: ask every time, keep nothing.
    atspi_accessible_set_cache_mask(desktop.get(), ATSPI_CACHE_NONE);
    for (auto const& application : desktop.Children())
        if (atspi_accessible_get_process_id(application.get(), nullptr) == guint(pid)) {
            // Set on the application as well as on the desktop, so that reads of its nodes go to
            // the program each time.
            atspi_accessible_set_cache_mask(application.get(), ATSPI_CACHE_NONE);
            return application;
        }
    return {};
}

std::string Describe(Accessible const& node)
{
    if (!node)
        return "nothing";
    return Take(atspi_accessible_get_role_name(node.get(), nullptr)) + " '" + node.Name() + "'";
}

} // namespace quorvi::test
