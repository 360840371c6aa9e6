#pragma once

#include "support/FocusedBrowser.h"
#include "support/MainLoop.h"

#include <optional>
#include <string>
#include <utility>

namespace quorvi::test {

// The browser's own pages (history, bookmarks, past downloads, site
// permissions), read as a person sees them in the first tab.
class OwnPageTest : public FocusedBrowserTest {
protected:
    // The address box's form of the plain site's `path`, as the records keep it.
    static std::string Shown(std::string const& path);

    WebKitWebView* View() const;
    // What the page in the first tab says.
    std::string Text() const;
    // Loads `address` in the first tab and waits for it to show.
    void Open(std::string const& address) const;

    // What the browser's store answers to `ask`, once the loop brings it.
    template <typename Answer, typename Ask>
    static Answer StoreAnswer(Ask ask)
    {
        std::optional<Answer> answer;
        ask([&](Answer given) { answer = std::move(given); });
        EXPECT_TRUE(PumpUntil([&] { return answer.has_value(); }));
        return answer.value_or(Answer{});
    }
};

} // namespace quorvi::test
