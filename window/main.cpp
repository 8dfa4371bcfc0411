// Rimbelo's entry point: one window, one event loop.
#include <QApplication>

#include "window/form1.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  Form1 form;
  form.start();
  return app.exec();
}
