// Rimbelo's entry point: one window, one event loop.
#include <QApplication>

#include "window/form1.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  Form1 form;
  form.start();
  const int status = app.exec();
  form.writeBeforeExit();  // results still waiting get one more try, or a word on stderr
  return status;
}
