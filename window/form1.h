// Form1: the game's one window.
#pragma once

#include <QWidget>

class Form1 : public QWidget {
  Q_OBJECT
public:
  Form1();
  void start();
};
