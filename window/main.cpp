// Rimbelo's entry point: the sound on SDL2_mixer, one window, one event loop.
#include <QApplication>

#include <memory>

#include "platform/audio/sdl_multimedia.h"
#include "platform/message_box.h"
#include "window/form1.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  loadStandardButtonTexts();  // the boxes' buttons in Japanese, or in English without the translation
  Form1 form(std::make_unique<SdlMultimedia>());
  form.start();
  const int status = app.exec();
  form.writeBeforeExit();  // results still waiting get one more try, or a word on stderr
  return status;
}
