// What the X tools of the end-to-end tests and the click bench ask of a window: its title, and whether a changed rectangle touches the table.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>

#include "window/layout.h"

namespace x11 {

// The window's title in UTF-8 (_NET_WM_NAME, else WM_NAME); empty when it has none.
inline std::string titleOf(Display* dpy, Window w) {
  for (const char* property : {"_NET_WM_NAME", "WM_NAME"}) {
    const Atom atom = XInternAtom(dpy, property, False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::string out;
    if (XGetWindowProperty(dpy, w, atom, 0, 256, False, AnyPropertyType, &type, &format, &items, &after, &data) ==
            Success &&
        data && format == 8) {
      out.assign(reinterpret_cast<const char*>(data), items);
    }
    if (data) XFree(data);
    if (!out.empty()) return out;
  }
  return {};
}

// Whether a rectangle of the game window's client area touches the table's cells.
inline bool touchesTable(const XRectangle& r) {
  constexpr layout::Rect cells = layout::kTableCells;
  return r.x <= cells.right() && r.x + r.width > cells.x && r.y <= cells.bottom() && r.y + r.height > cells.y;
}

}  // namespace x11
