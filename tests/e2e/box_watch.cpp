// Takes the first screenshot in which a message box of the game shows, and tells whether the table changed after the box appeared.
//
//   e2e_box_watch WINDOW TITLE FILE
//
// Watches the game's window WINDOW (XDamage, raw rectangles) and every window
// mapped on the screen. Prints "watching" once it watches. When a window
// titled TITLE is mapped, it holds the X server still, collects every change
// the server made after that map, and saves the game window's client area as
// the screen shows it then (the box over it) in FILE. Then it prints
//   box X,Y,W,H          the box's rectangle relative to the game's window
//   changed-after N      changes inside the table cells between the map and the screenshot
// and exits 0. With N 0 the screenshot is exactly the screen at the moment the
// box appeared, whatever the speed of the machine. It waits for the box until it
// is ended (the calling script bounds that wait, after its own play is over, so a
// slow game never runs into a deadline of the watcher's own); 2 on a usage error.
#include <QImage>
#include <QString>

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/e2e/x11_window.h"
#include "window/layout.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: e2e_box_watch WINDOW TITLE FILE\n");
    return 2;
  }
  const Window game = std::strtoul(argv[1], nullptr, 0);
  const std::string title = argv[2];
  const QString file = QString::fromLocal8Bit(argv[3]);
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy || !game) {
    std::fprintf(stderr, "e2e_box_watch: no display or no window\n");
    return 2;
  }
  int damageEvent = 0, damageError = 0;
  if (!XDamageQueryExtension(dpy, &damageEvent, &damageError)) {
    std::fprintf(stderr, "e2e_box_watch: the X server has no DAMAGE extension\n");
    return 2;
  }
  const Window root = DefaultRootWindow(dpy);
  XSelectInput(dpy, root, SubstructureNotifyMask);
  XDamageCreate(dpy, game, XDamageReportRawRectangles);
  XSync(dpy, False);
  std::printf("watching\n");
  std::fflush(stdout);

  for (;;) {
    XEvent event;
    XNextEvent(dpy, &event);
    if (event.type != MapNotify || event.xmap.window == game || x11::titleOf(dpy, event.xmap.window) != title) continue;

    // The box is on the screen. Hold the server still; every event queued
    // behind the map happened after it.
    const Window box = event.xmap.window;
    XGrabServer(dpy);
    XSync(dpy, False);
    int changedAfter = 0;
    while (XPending(dpy)) {
      XNextEvent(dpy, &event);
      if (event.type == damageEvent + XDamageNotify) {
        const auto& d = reinterpret_cast<const XDamageNotifyEvent&>(event);
        if (d.drawable == game && x11::touchesTable(d.area)) ++changedAfter;
      }
    }
    int gx = 0, gy = 0, bx = 0, by = 0;
    Window child = 0;
    XTranslateCoordinates(dpy, game, root, 0, 0, &gx, &gy, &child);
    XTranslateCoordinates(dpy, box, root, 0, 0, &bx, &by, &child);
    XWindowAttributes boxAttributes;
    XGetWindowAttributes(dpy, box, &boxAttributes);
    XImage* shot = XGetImage(dpy, root, gx, gy, layout::kClient.width, layout::kClient.height, AllPlanes, ZPixmap);
    XUngrabServer(dpy);
    XSync(dpy, False);
    if (!shot) {
      std::fprintf(stderr, "e2e_box_watch: cannot read the screen\n");
      return 1;
    }
    const QImage image = QImage(reinterpret_cast<const uchar*>(shot->data), shot->width, shot->height,
                                shot->bytes_per_line, QImage::Format_RGB32)
                             .copy();
    XDestroyImage(shot);
    if (!image.save(file)) {
      std::fprintf(stderr, "e2e_box_watch: cannot write %s\n", argv[3]);
      return 1;
    }
    std::printf("box %d,%d,%d,%d\nchanged-after %d\n", bx - gx, by - gy, boxAttributes.width, boxAttributes.height,
                changedAfter);
    XCloseDisplay(dpy);
    return 0;
  }
}
