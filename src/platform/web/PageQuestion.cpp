/*
 * Keeps a queue of questions and builds widgets for the one at its front, inside a container that
 * stays hidden while the queue is empty. Ask appends; Choose, Withdraw and PageGone remove
 * entries, then run TakeDown and ShowFirst in that order, so that the old panel is gone before the
 * next is built. Buttons, Enter in a field and Refuse all end in Choose, which hands the answer to
 * the callback stored with the question. The raw widget pointers are valid only between ShowFirst
 * and the next TakeDown.
 */
#include "platform/web/PageQuestion.h"

#include "platform/web/WebViewOverlay.h"

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <algorithm>
#include <utility>

namespace platform::web {
namespace {

constexpr char const* answerKey = "quorvi-answer";

GtkWidget* NewField(PageQuestion::Field const& field)
{
    GtkWidget* entry = field.secret ? gtk_password_entry_new() : gtk_entry_new();
    if (field.secret)
        gtk_password_entry_set_show_peek_icon(GTK_PASSWORD_ENTRY(entry), TRUE);
    // Set by property name because the two entry types share no class with a placeholder setter;
    // the calls below go through GtkEditable, which both implement.
    g_object_set(entry, "placeholder-text", field.name.c_str(), nullptr);
    gtk_editable_set_width_chars(GTK_EDITABLE(entry), 18);
    gtk_editable_set_text(GTK_EDITABLE(entry), field.text.c_str());
    gtk_accessible_update_property(GTK_ACCESSIBLE(entry), GTK_ACCESSIBLE_PROPERTY_LABEL, field.name.c_str(), -1);
    return entry;
}

} // namespace

PageQuestion::PageQuestion(WebKitWebView* view)
    : _view(view), _container(foundation::GObjectPtr<GtkWidget>::RefSink(gtk_box_new(GTK_ORIENTATION_VERTICAL, 0)))
{
    gtk_widget_set_halign(Widget(), GTK_ALIGN_CENTER);
    gtk_widget_set_valign(Widget(), GTK_ALIGN_START);
    // Out of the way, and out of the accessibility tree, until a site asks.
    gtk_widget_set_visible(Widget(), FALSE);
    // Shown with its tab: the question it holds takes the keyboard then.
    g_signal_connect_swapped(Widget(), "map", G_CALLBACK(+[](PageQuestion* self) { self->TakeKeyboard(); }), this);
}

// The widgets can outlive us inside the overlay: nothing they emit may
// reach us after this.
PageQuestion::~PageQuestion()
{
    g_signal_handlers_disconnect_by_data(Widget(), this);
    TakeDown(false);
}

// Ids count up from 1, so 0 is not handed out unless the counter wraps. A question asked while
// another is shown just waits: the size is then above 1, and ShowFirst reaches it once those
// before it are gone.
PageQuestion::Id PageQuestion::Ask(Question question, Answered answered)
{
    Id id = ++_lastId;
    _asked.push_back({id, std::move(question), std::move(answered)});
    if (_asked.size() == 1)
        ShowFirst();
    return id;
}

void PageQuestion::Retext(Id id, std::string text)
{
    auto asked = std::find_if(_asked.begin(), _asked.end(), [id](Asked const& each) { return each.id == id; });
    if (asked == _asked.end())
        return;
    // Stored even for a waiting question, since ShowFirst reads the text from here when its turn
    // comes. Widgets need a change only for the front one.
    asked->question.text = std::move(text);
    if (asked != _asked.begin() || !_shown)
        return;
    gtk_label_set_text(GTK_LABEL(_label), asked->question.text.c_str());
    gtk_accessible_update_property(GTK_ACCESSIBLE(_shown), GTK_ACCESSIBLE_PROPERTY_LABEL, asked->question.text.c_str(),
                                   -1);
}

void PageQuestion::Withdraw(Id id)
{
    auto asked = std::find_if(_asked.begin(), _asked.end(), [id](Asked const& each) { return each.id == id; });
    if (asked == _asked.end())
        return;
    // Worked out before the erase, which invalidates the iterator. Withdrawing a waiting question
    // leaves the panel as it is.
    bool shown = asked == _asked.begin();
    _asked.erase(asked);
    if (!shown)
        return;
    TakeDown();
    ShowFirst();
}

void PageQuestion::PageGone()
{
    // The queue is emptied before any callback runs, so one that asks something new starts a fresh
    // queue and doesn't disturb this loop. The clear is needed because a moved-from deque has no
    // promised content.
    std::deque<Asked> gone = std::move(_asked);
    _asked.clear();
    TakeDown();
    ShowFirst();
    for (Asked const& asked : gone)
        if (asked.answered)
            asked.answered(std::nullopt, {});
}

void PageQuestion::Refuse()
{
    // With three answers this chooses index 2, with one index 0. The check for an empty list keeps
    // the subtraction from wrapping round.
    if (!_asked.empty() && _shown && !_asked.front().question.answers.empty())
        Choose(_asked.front().question.answers.size() - 1);
}

bool PageQuestion::IsAsking() const
{
    // Looks at the whole queue: a question waiting behind a notice counts too.
    return std::any_of(_asked.begin(), _asked.end(), [](Asked const& asked) { return asked.question.takesKeyboard; });
}

bool PageQuestion::HasFocus() const
{
    GtkRoot* root = gtk_widget_get_root(Widget());
    GtkWidget* focus = root ? gtk_root_get_focus(root) : nullptr;
    return focus && gtk_widget_is_ancestor(focus, Widget());
}

void PageQuestion::ShowFirst()
{
    if (_asked.empty()) {
        gtk_widget_set_visible(Widget(), FALSE);
        return;
    }
    Question const& question = _asked.front().question;
    // A dialog that takes the keyboard is heard as the keyboard enters it; a
    // notice is an alert, heard as it shows.
    _shown = GTK_WIDGET(
        g_object_new(GTK_TYPE_BOX, "orientation", GTK_ORIENTATION_VERTICAL, "spacing", 8, "accessible-role",
                     question.takesKeyboard ? GTK_ACCESSIBLE_ROLE_DIALOG : GTK_ACCESSIBLE_ROLE_ALERT, nullptr));
    gtk_accessible_update_property(GTK_ACCESSIBLE(_shown), GTK_ACCESSIBLE_PROPERTY_LABEL, question.text.c_str(), -1);
    LookOverPage(_shown, PanelRoom::Text);

    _label = gtk_label_new(question.text.c_str());
    gtk_label_set_wrap(GTK_LABEL(_label), TRUE);
    gtk_label_set_max_width_chars(GTK_LABEL(_label), 60);
    gtk_label_set_xalign(GTK_LABEL(_label), 0);
    gtk_box_append(GTK_BOX(_shown), _label);

    GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
    gtk_widget_set_halign(row, GTK_ALIGN_END);
    gtk_box_append(GTK_BOX(_shown), row);
    for (Field const& field : question.fields) {
        GtkWidget* entry = NewField(field);
        g_signal_connect_swapped(entry, "activate", G_CALLBACK(+[](PageQuestion* self) { self->Choose(0); }), this);
        gtk_box_append(GTK_BOX(row), entry);
        _fields.push_back(entry);
    }
    for (std::size_t i = 0; i < question.answers.size(); ++i) {
        GtkWidget* button = gtk_button_new_with_label(question.answers[i].c_str());
        if (i == 0 && question.answers.size() > 1)
            gtk_widget_add_css_class(button, "suggested-action");
        // Index 0 is stored as a null pointer, which reads back as 0, so the first answer needs no
        // special case.
        g_object_set_data(G_OBJECT(button), answerKey, GSIZE_TO_POINTER(i));
        g_signal_connect(button, "clicked", G_CALLBACK(+[](GtkButton* clicked, PageQuestion* self) {
                             self->Choose(GPOINTER_TO_SIZE(g_object_get_data(G_OBJECT(clicked), answerKey)));
                         }),
                         this);
        gtk_box_append(GTK_BOX(row), button);
        _buttons.push_back(button);
    }
    gtk_box_append(GTK_BOX(Widget()), _shown);
    // Must come before TakeKeyboard, which ignores a panel that isn't mapped. In a hidden tab
    // nothing is mapped yet, and the "map" handler from the constructor tries again. When one
    // question follows another the container stays mapped and sends no such signal, so the direct
    // call is needed.
    gtk_widget_set_visible(Widget(), TRUE);
    TakeKeyboard();
}

// Not from someone typing elsewhere (the address box, the find field): a
// page must not be able to take their keys away.
void PageQuestion::TakeKeyboard()
{
    if (!_shown || _asked.empty() || !_asked.front().question.takesKeyboard || !gtk_widget_get_mapped(_shown) ||
        HasFocus())
        return;
    GtkRoot* root = gtk_widget_get_root(Widget());
    GtkWidget* focus = root ? gtk_root_get_focus(root) : nullptr;
    // The page view is no GtkEditable, so focus on the page itself doesn't hold the question back.
    if (focus && GTK_IS_EDITABLE(focus))
        return;
    // The first field, or else the refusal: a key pressed by chance refuses.
    GtkWidget* first = !_fields.empty() ? _fields.front() : !_buttons.empty() ? _buttons.back() : nullptr;
    if (first)
        gtk_widget_grab_focus(first);
}

void PageQuestion::TakeDown(bool keyboardBackToPage)
{
    if (!_shown)
        return;
    // Asked before the panel is removed, as afterwards the focus is no longer inside it. The
    // destructor passes false, so the view is not touched there.
    bool hadFocus = keyboardBackToPage && HasFocus();
    for (GtkWidget* field : _fields) {
        g_signal_handlers_disconnect_by_data(field, this);
        // A password goes with its question.
        gtk_editable_set_text(GTK_EDITABLE(field), "");
    }
    for (GtkWidget* button : _buttons)
        g_signal_handlers_disconnect_by_data(button, this);
    _fields.clear();
    _buttons.clear();
    gtk_box_remove(GTK_BOX(Widget()), std::exchange(_shown, nullptr));
    _label = nullptr;
    if (hadFocus)
        gtk_widget_grab_focus(GTK_WIDGET(_view));
}

void PageQuestion::Choose(std::size_t answer)
{
    if (_asked.empty() || !_shown)
        return;
    std::vector<std::string> values;
    // Copied out first, because TakeDown blanks the fields.
    for (GtkWidget* field : _fields)
        values.emplace_back(gtk_editable_get_text(GTK_EDITABLE(field)));
    // Moved out of the queue so that the callback outlives its entry. It is called last, with the
    // next question already showing, so it may ask another, and no member is used after it
    // returns.
    Asked asked = std::move(_asked.front());
    _asked.pop_front();
    TakeDown();
    ShowFirst();
    if (asked.answered)
        asked.answered(answer, values);
}

} // namespace platform::web
