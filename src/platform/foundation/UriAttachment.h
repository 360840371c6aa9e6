#pragma once

// For platform code that hands out an address together with something that
// must live exactly as long as the address is held (a download waiting to be
// taken over, say). Copies of a Uri share it; a Uri parsed again from the
// same text has none.

#include "platform/foundation/Uri.h"

#include <memory>

namespace platform::foundation::detail {

struct UriAttachment {
    virtual ~UriAttachment() = default;
};

void Attach(Uri const& uri, std::shared_ptr<UriAttachment> attachment);
std::shared_ptr<UriAttachment> AttachmentOf(Uri const& uri);

} // namespace platform::foundation::detail
