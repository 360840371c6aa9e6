#pragma once

#include <string>

namespace platform::web {

// The page a view shows instead of loading `address` again after its web
// process ended twice within a minute.
std::string RepeatedEndPage(std::string const& address);

// The page a view shows instead of loading `address` again after its web
// process ended, when the page there answered a form sent with POST: loading
// it again would send the form again. It offers to send the form again, by
// going `stepsBack` entries back in the history to the answer, and a way
// back to `sentFrom`, the page the form was sent from, that sends nothing
// (left out when "").
std::string PostAnswerPage(std::string const& address, int stepsBack, std::string const& sentFrom);

} // namespace platform::web
