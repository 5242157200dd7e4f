#ifndef QUILLON_TESTKIT_TESTDISPLAY_H
#define QUILLON_TESTKIT_TESTDISPLAY_H

// Test programs that draw on an X display call prepareDisplay() before Qt connects; a test
// that looks at the whole screen runs its program on a PrivateDisplay.
#include <dlfcn.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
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
        std::this_thread::sleep_for(pause);  // pacing between attempts
        if (pause < std::chrono::seconds(1))
            pause *= 2;
    }
    std::fprintf(stderr, "could not connect to display %s within %d s (xcb error %d)\n", name,
                 seconds, error);
    return false;
}

// Keeps the OpenGL driver loaded to the end of the process, for LeakSanitizer: the
// driver's own allocations outlive it, and once it is unloaded at exit their stacks name
// no library, so they could not be told from leaks of ours (fuzz/lsan.supp names it).
// Loaded as the display's client library loads it (its vendor library first), all its
// symbols bound now: a program whose tests are forked from it (ForkedTests.h) calls this
// before forking, and each test then starts with the driver loaded and relocated.
inline void keepGraphicsDriverLoaded()
{
#ifdef QUILLON_GRAPHICS_DRIVER
    dlopen("libGLX_mesa.so.0", RTLD_LAZY | RTLD_NODELETE);
    dlopen(QUILLON_GRAPHICS_DRIVER, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
#endif
}

inline bool prepareDisplay()
{
    keepGraphicsDriverLoaded();
    return waitForDisplay();
}

// A virtual X server of a test's own, for a test that looks at the whole screen: nothing
// of the tests running beside it shows there. The server names its display once it
// accepts connections; name() stays empty when it did not within `seconds`.
class PrivateDisplay {
public:
    explicit PrivateDisplay(int seconds = 20)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
                   "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (m_pid > 0 && std::chrono::steady_clock::now() < deadline) {
            pollfd wait{fds[0], POLLIN, 0};
            if (poll(&wait, 1, 100) <= 0)
                continue;
            char c;
            if (read(fds[0], &c, 1) != 1)
                break;
            if (c == '\n') {
                m_name = ":" + number;
                break;
            }
            number += c;
        }
        close(fds[0]);
    }
    ~PrivateDisplay()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    const std::string& name() const { return m_name; }

    // Mean red, green and blue (0 to 255) of a rectangle of the screen; false when the
    // screen could not be read.
    bool meanColour(int x, int y, int width, int height, double rgb[3]) const
    {
        xcb_connection_t* connection = xcb_connect(m_name.c_str(), nullptr);
        bool read = false;
        if (!xcb_connection_has_error(connection)) {
            const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
            xcb_get_image_reply_t* image = xcb_get_image_reply(
                connection,
                xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, static_cast<int16_t>(x),
                              static_cast<int16_t>(y), static_cast<uint16_t>(width),
                              static_cast<uint16_t>(height), ~0u),
                nullptr);
            // Depth 24 comes as 32-bit pixels, blue first.
            if (image && xcb_get_image_data_length(image) == 4 * width * height) {
                const uint8_t* p = xcb_get_image_data(image);
                rgb[0] = rgb[1] = rgb[2] = 0.0;
                for (int i = 0; i < width * height; ++i, p += 4) {
                    rgb[0] += p[2];
                    rgb[1] += p[1];
                    rgb[2] += p[0];
                }
                for (int k = 0; k < 3; ++k)
                    rgb[k] /= width * height;
                read = true;
            }
            std::free(image);
        }
        xcb_disconnect(connection);
        return read;
    }

private:
    pid_t m_pid = -1;
    std::string m_name;
};

}  // namespace testkit

#endif
