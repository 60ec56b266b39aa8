#pragma once

#include <string>

namespace platform {

// Opens `url` in a new window of the system browser. False (with one line on stderr) when the
// address is not an absolute URL ("scheme:...") or the system cannot open it; never throws.
bool openUrl(const std::string& url);

}  // namespace platform
