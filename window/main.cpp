// Rimbelo's entry point: one window, one event loop.
#include <QApplication>

#include "platform/message_box.h"
#include "window/form1.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  loadStandardButtonTexts();  // the boxes' buttons in Japanese, or in English without the translation
  Form1 form;
  form.start();
  const int status = app.exec();
  form.writeBeforeExit();  // results still waiting get one more try, or a word on stderr
  return status;
}
