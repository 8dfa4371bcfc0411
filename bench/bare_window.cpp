// The floor for the first-frame benchmark: a bare Qt 6 window of 792 x 541 that paints one colour.
// Built twice: plain, and linked with SDL2_mixer (touched once, never started) to show what its libraries cost.
#include <QApplication>
#include <QPainter>
#include <QWidget>

#ifdef BARE_WINDOW_WITH_SDL_MIXER
#include <SDL_mixer.h>
#endif

namespace {

class BareWindow : public QWidget {
protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(0, 0, 128)); }
};

}  // namespace

int main(int argc, char** argv) {
#ifdef BARE_WINDOW_WITH_SDL_MIXER
  if (!Mix_Linked_Version()) return 1;
#endif
  QApplication app(argc, argv);
  BareWindow window;
  window.setWindowTitle(QStringLiteral("bare"));
  window.setFixedSize(792, 541);
  window.show();
  return app.exec();
}
