// The platform contract: every service the game takes from the system, and what each one promises.
//
// The window (window/ and window/art/) reaches the system through this header
// only, and its build fails when one of its files includes any other header of
// platform/ (tools/check-window-includes.sh). The program's main is the one
// place that makes the services below that stand on the system (systemServices)
// and hands them to the window; tests hand in their own. The rules, the records
// and the sound (rules/, records/, sound/) reach none of it, and their build
// allows nothing beyond the standard libraries. A service that is missing on the
// machine makes the game quieter or plainer, never stop.
//
// Surfaces (surface.h)
//   Surface: an image that keeps every pixel drawn on it; refresh() brings the
//   screen up to date with it.
//   bitBlt(dst, dx, dy, w, h, src, sx, sy) copies columns sx .. sx+w-1 and rows
//   sy .. sy+h-1 of src to columns dx .. dx+w-1 and rows dy .. dy+h-1 of dst,
//   pixel for pixel. Whatever falls outside either image is left out; a w or h
//   of 0 or less copies nothing.
//
// The window (kept_window.h)
//   KeptWindow: a fixed client area with its own surface; pointer events over
//   its background (not over a visible control); the close request, which its
//   handler may refuse; endProgram(), after which no handler runs. It centres
//   itself on the screen, with or without a window manager's frame.
//
// Controls (picture_box.h, label.h, mouse.h)
//   PictureBox: a surface control with an optional one-pixel border; MouseDown,
//   MouseUp (to the pressed control wherever the button is released), then
//   Click when the left button is released over it. Label: one line of text on
//   a transparent ground. A hidden control gets no events: its place is the
//   window's. MouseArgs: button (mousebutton::kLeft, kRight, kMiddle), keys, and
//   the position in the control's own pixels, inside its border.
//
// Fonts (fonts.h)
//   Faces by the name the game asks for, then one list of Japanese and Latin
//   faces found on Linux; with none of them installed, Qt's default face.
//
// Timers (timer.h)
//   Timer: runs its handler every interval while enabled. One made not to run
//   under a message box lets the ticks that come while a box is open pass.
//   Test seam: Timer::testSwitch holds the system's ticks, watches them, or
//   shortens every interval.
//
// Message boxes (message_box.h)
//   messageBox(): modal, returns the answer (msgbox::kOk, kYes, kNo) once the
//   player gives it; the title defaults to the program's. The standard buttons
//   read in Japanese when Qt's translations are installed, else in English.
//   Test seam: setMessageBoxResponder answers boxes without showing them.
//
// Ending from outside (program_end.h)
//   ProgramEnd: while it lives, SIGTERM, SIGINT and SIGHUP end the event loop
//   (a message box open then answers "no"), and an exit() from within the loop
//   (Qt's answer to a broken X server connection) runs its last words first;
//   finish() runs them after exec() and then ends as the signal would have.
//
// Random numbers (random.h)
//   Random: fractions in [0, 1) at full double resolution; randomize() mixes
//   the clock into the state, so two re-seeds within one tick still differ.
//
// Multimedia (sound/multimedia.h; made on SDL2_mixer by systemServices())
//   sndPlaySound() plays a wave file; mciSendString() takes the music command
//   strings. With no audio device, or a file missing or unreadable, effects
//   are silent or a short default sound, commands return a non-zero code, and
//   the game goes on without sound.
//
// Text files (records/record_storage.h; made on POSIX by systemServices())
//   RecordStorage: one small text file read without blocking, replaced whole
//   (a reader sees the old records or the new, never a mixture), copied aside
//   when unreadable, under a lock every copy of the game honours by whatever
//   name it reaches the file. A file that cannot be read or written
//   is reported with its reason and left as it is; the game goes on.
#pragma once

#include "platform/fonts.h"
#include "platform/kept_window.h"
#include "platform/label.h"
#include "platform/message_box.h"
#include "platform/mouse.h"
#include "platform/picture_box.h"
#include "platform/program_end.h"
#include "platform/random.h"
#include "platform/surface.h"
#include "platform/timer.h"
#include "records/record_storage.h"
#include "sound/multimedia.h"

#include <memory>

// The services the window takes from whoever makes it, each for the whole life
// of the window.
struct SystemServices {
  std::unique_ptr<Multimedia> multimedia;
  std::unique_ptr<RecordStorage> recordFiles;
};

// The program's own: multimedia on SDL2_mixer and FluidSynth (nothing opened
// until the window warms it up), the record file on POSIX file calls.
SystemServices systemServices();
