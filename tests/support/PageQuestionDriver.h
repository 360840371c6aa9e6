#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

typedef struct _GtkWidget GtkWidget;

namespace platform::ui {
class WebView;
}

namespace quorvi::test {

// The question a site asks over a tab's page (platform::ui::detail::
// PageQuestion), read and answered the way its person would: found by what a
// screen reader knows it as, a dialog (or, for a notice, an alert) on screen.
class PageQuestionDriver {
public:
    // The question shown over the view's page, if any.
    static std::optional<PageQuestionDriver> Find(platform::ui::WebView const& view);

    explicit PageQuestionDriver(GtkWidget* question) : _question(question) {}

    GtkWidget* Widget() const { return _question; }
    bool IsShown() const;
    bool IsNotice() const;
    std::string Text() const;
    std::vector<std::string> ButtonLabels() const;
    // The fields' names, as placeholder and as what a screen reader calls them.
    std::vector<std::string> FieldNames() const;
    // The field that has the keyboard, if any (its place in FieldNames).
    std::optional<std::size_t> FocusedField() const;
    // The button that has the keyboard ("" when none).
    std::string FocusedButton() const;
    // Clicks the button with that label; false when there is none.
    bool Click(std::string_view label) const;

private:
    std::vector<GtkWidget*> Fields() const;
    GtkWidget* _question;
};

} // namespace quorvi::test
