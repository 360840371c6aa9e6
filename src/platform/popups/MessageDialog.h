#pragma once

#include "platform/foundation/Async.h"
#include "platform/foundation/Handle.h"
#include "platform/popups/UICommand.h"
#include "platform/popups/UICommandVector.h"

#include <string>
#include <string_view>

namespace platform::popups {

struct MessageDialogImpl;

// A modal message over the application's window: a title, the content, and
// one button per command in order (a single "Закрыть" when there are none).
class MessageDialog : public foundation::Handle<MessageDialogImpl> {
public:
    using Handle::Handle;
    explicit MessageDialog(std::string_view content);
    MessageDialog(std::string_view content, std::string_view title);

    std::string Content() const;
    void Content(std::string_view content);
    std::string Title() const;
    void Title(std::string_view title);
    UICommandVector Commands() const;

    // Shows the dialog; completes when it closes. Choosing a button runs that
    // command's Invoked handler and gives that command; closing the dialog
    // otherwise (Escape, the window's close button) gives a null command. The
    // dialog stays open until then, whether or not this handle is kept.
    foundation::IAsyncOperation<IUICommand> ShowAsync();
};

} // namespace platform::popups

extern template class platform::foundation::Handle<platform::popups::MessageDialogImpl>;
