// Rimbelo's entry point: the system's services, one window, one event loop.
#include <QApplication>

#include "platform/platform.h"
#include "window/form1.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  loadStandardButtonTexts();  // the boxes' buttons in Japanese, or in English without the translation
  // The one place the program's own services are made: the sound on SDL2_mixer
  // and the record file on POSIX, handed to the window for its whole life.
  Form1 form(systemServices());
  // Results still waiting get one more try, or a word on stderr, however the
  // run ends: the event loop's return, a signal asking to quit (it ends the
  // loop), or the X server going away (Qt then ends the process from within).
  ProgramEnd end([&form] { form.writeBeforeExit(); });
  form.start();
  return end.finish(app.exec());
}
