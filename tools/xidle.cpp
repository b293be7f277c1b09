// Waits until the program of an X window has handled everything sent to it
// before, and drawn what that changed:
//   geocalc_xidle WINDOW [SECONDS]     status 0, or 1 after SECONDS (10)
// It sends the window a _NET_WM_PING and waits for the answer, twice. Qt on
// xcb and Wine both answer the ping from the GUI thread that handles the
// window's X events in order, so the first answer comes after every earlier
// press and key. The second is sent only then, and is read in a later pass
// of the event loop, after the updates those events posted have been painted
// (Qt paints posted updates, Wine flushes its windows' pictures, before the
// loop takes new X events); the pictures travel on the same connection before
// the answer, so the X server holds them by then. A window shown by those
// events is mapped by then too.
#include <X11/Xlib.h>

#include <sys/select.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

bool Ping(Display* display, Window window, long stamp, std::chrono::steady_clock::time_point end) {
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(ping);
    event.xclient.data.l[1] = stamp;
    event.xclient.data.l[2] = static_cast<long>(window);
    if (!XSendEvent(display, window, False, NoEventMask, &event)) return false;
    XFlush(display);
    // The answer goes to the root window, where this client listens.
    while (std::chrono::steady_clock::now() < end) {
        while (XPending(display)) {
            XEvent answer;
            XNextEvent(display, &answer);
            if (answer.type == ClientMessage && answer.xclient.message_type == protocols &&
                answer.xclient.data.l[0] == static_cast<long>(ping) &&
                answer.xclient.data.l[1] == stamp)
                return true;
        }
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(XConnectionNumber(display), &readable);
        timeval tick{0, 50000};
        select(XConnectionNumber(display) + 1, &readable, nullptr, nullptr, &tick);
    }
    return false;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: geocalc_xidle WINDOW [SECONDS]\n");
        return 2;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 10;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "geocalc_xidle: no X display\n");
        return 2;
    }
    XSelectInput(display, XDefaultRootWindow(display),
                 StructureNotifyMask | SubstructureNotifyMask);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    const long stamp = static_cast<long>(getpid() & 0xffffff) << 4;
    const bool idle = Ping(display, window, stamp, end) && Ping(display, window, stamp + 1, end);
    XCloseDisplay(display);
    if (!idle) std::fprintf(stderr, "geocalc_xidle: window %s did not answer\n", argv[1]);
    return idle ? 0 : 1;
}
