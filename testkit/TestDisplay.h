#ifndef QUILLON_TESTKIT_TESTDISPLAY_H
#define QUILLON_TESTKIT_TESTDISPLAY_H

// Test programs that draw on an X display call prepareDisplay() before Qt connects.
#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <xcb/xcb.h>

namespace testkit {

// True once a connection to $DISPLAY succeeds within `seconds`; otherwise prints
// "could not connect to display ..." and returns false. On a loaded machine a server can
// be slow to accept a connection, and Qt gives up at the first refusal by aborting.
inline bool waitForDisplay(int seconds = 30)
{
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) {
        std::fprintf(stderr, "could not connect to display: DISPLAY is not set\n");
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    auto pause = std::chrono::milliseconds(50);
    int error = 0;
    for (;;) {
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        error = xcb_connection_has_error(connection);
        xcb_disconnect(connection);
        if (error == 0)
            return true;
        if (std::chrono::steady_clock::now() + pause > deadline)
            break;
        std::this_thread::sleep_for(pause);
        if (pause < std::chrono::seconds(1))
            pause *= 2;
    }
    std::fprintf(stderr, "could not connect to display %s within %d s (xcb error %d)\n", name,
                 seconds, error);
    return false;
}

// Under LeakSanitizer: keeps the OpenGL driver loaded to the end of the process. The
// driver's own allocations outlive it, and once it is unloaded at exit their stacks name
// no library, so they could not be told from leaks of ours (fuzz/lsan.supp names it).
inline void keepGraphicsDriverLoaded()
{
#ifdef QUILLON_GRAPHICS_DRIVER
    dlopen(QUILLON_GRAPHICS_DRIVER, RTLD_LAZY | RTLD_NODELETE);
#endif
}

inline bool prepareDisplay()
{
    keepGraphicsDriverLoaded();
    return waitForDisplay();
}

}  // namespace testkit

#endif
