#pragma once

#include <string>

namespace platform {

// Whether `url` is a web address the game may hand to the browser: "http://" or "https://"
// (scheme in any case) followed by a host, with no spaces or control characters anywhere.
// Other schemes (file:, javascript:, custom handlers) could run or open anything on the
// player's machine, so the game never opens them.
bool isWebAddress(const std::string& url);

// Opens `url` in a new window of the system browser. False (with one line on stderr) when the
// address is not a web address or the system cannot open it; never throws.
bool openUrl(const std::string& url);

// Asks the player `question` with a yes and a no (in the browser, the page's own dialog) and
// returns the answer. The desktop program, whose back key reaches only the advertising service's
// stand-in and closes nothing, does not ask: true.
bool confirmLeaving(const std::string& question);

// In the browser, leaves the game's page for the one the player came from; the desktop program
// has no page to leave and does nothing.
void leavePage();

}  // namespace platform
