// The window's close button, as a window manager delivers it: the app ends cleanly with exit
// code 0; a real-time windowed run also says whether it has sound. (X11's headers define macros
// such as None and Bool; this file keeps them to itself.)
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/ChildProcess.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/Xvfb.h"

// Last: its macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace lframe::test {
namespace {

// The top-level window named `name`, or 0 when there is none yet.
::Window findWindow(Display* display, const std::string& name) {
    ::Window root = DefaultRootWindow(display);
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    ::Window found = 0;
    if (XQueryTree(display, root, &root, &parent, &children, &count) == 0) return 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        char* title = nullptr;
        if (XFetchName(display, children[i], &title) != 0 && title != nullptr) {
            if (name == title) found = children[i];
            XFree(title);
        }
    }
    if (children != nullptr) XFree(children);
    return found;
}

// What a window manager sends when the user clicks a window's close button.
void sendDeleteWindow(Display* display, ::Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

// Each edition's window carries its own program name as its title.
class ThistleWindow : public ::testing::TestWithParam<std::string> {};

TEST_P(ThistleWindow, TheCloseButtonEndsTheAppWithExitCodeZero) {
    const std::string program = GetParam();
    lframe::test::Xvfb xvfb;
    if (!xvfb.ok()) GTEST_SKIP() << "no virtual display: " << xvfb.error();
    lframe::test::ScopedEnv displayName("DISPLAY", xvfb.display().c_str());
    lframe::test::TempDir root;
    // Real time with no frame limit: only the close ends the run (ctest's time-out, if it never
    // comes).
    lframe::test::ChildProcess host(lframe::test::buildProgram("app/" + program),
                                    {"--persistent-dir", root.str() + "/p", "--cache-dir",
                                     root.str() + "/c", "--width", "320", "--height", "180"},
                                    true);
    std::string text = host.readUntil(program + ": window");
    ASSERT_NE(text.find(program + ": window"), std::string::npos) << text;

    Display* display = XOpenDisplay(xvfb.display().c_str());
    ASSERT_NE(display, nullptr);
    ::Window window = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((window = findWindow(display, program)) == 0 &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_NE(window, 0u);
    const auto sent = std::chrono::steady_clock::now();
    sendDeleteWindow(display, window);
    XCloseDisplay(display);

    text += host.readAll();
    EXPECT_EQ(host.wait(), 0) << text;
    EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(30)) << text;
    EXPECT_EQ(text.find("[Error]"), std::string::npos) << text;
    // Sound or none, said once in the host's words; the sound library's own chatter stays off.
    const bool sound = text.find(program + ": sound on ") != std::string::npos;
    const bool silent = text.find(program + ": running without sound (") != std::string::npos;
    EXPECT_NE(sound, silent) << text;
    EXPECT_EQ(text.find("ALSA lib"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(BothEditions, ThistleWindow,
                         ::testing::Values(std::string("thistle"), std::string("emberfolk")),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace lframe::test
