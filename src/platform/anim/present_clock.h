#pragma once

namespace platform {

// A clock in milliseconds for what a present costs, as this platform can see it: the process's
// processor time on all threads on the desktop (a software rasterizer draws on several); in the
// browser, the page thread's own time (its WebGL calls are recorded there and rasterized in the
// browser's GPU process, which the page cannot see). Only differences between two readings mean
// anything.
double presentClockMs();

}  // namespace platform
