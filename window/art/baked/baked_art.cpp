// The start-up pictures as the build drew them, wrapped as images over the program's own pixels.
#include "window/art/baked/baked_art.h"

extern "C" {
extern const unsigned char rimbelo_baked_card_sheet[];
extern const unsigned char rimbelo_baked_tinted_sheet[];
extern const unsigned char rimbelo_baked_table[];
extern const unsigned char rimbelo_baked_button_start[];
extern const unsigned char rimbelo_baked_button_help[];
extern const unsigned char rimbelo_baked_button_record[];
extern const unsigned char rimbelo_baked_button_end[];
extern const unsigned char rimbelo_baked_clock_panel[];
extern const unsigned char rimbelo_baked_record_panel[];
extern const unsigned char rimbelo_baked_icon[];
}

namespace {
QImage wrap(const unsigned char* pixels, int width, int height,
            QImage::Format format = QImage::Format_RGB32) {
  return QImage(pixels, width, height, width * 4, format);
}
}  // namespace

namespace art::baked {

QImage cardSheet() { return wrap(rimbelo_baked_card_sheet, 819, 431); }
QImage tintedSheet() { return wrap(rimbelo_baked_tinted_sheet, 819, 431); }
QImage tableArt() { return wrap(rimbelo_baked_table, 800, 546); }

QImage buttonFace(ButtonWord word) {
  switch (word) {
    case ButtonWord::Start: return wrap(rimbelo_baked_button_start, 116, 32);
    case ButtonWord::Help: return wrap(rimbelo_baked_button_help, 116, 32);
    case ButtonWord::Record: return wrap(rimbelo_baked_button_record, 116, 32);
    case ButtonWord::End: break;
  }
  return wrap(rimbelo_baked_button_end, 116, 32);
}

QImage clockPanel() { return wrap(rimbelo_baked_clock_panel, 103, 32); }
QImage recordPanel() { return wrap(rimbelo_baked_record_panel, 244, 190); }
QImage windowIcon() { return wrap(rimbelo_baked_icon, 32, 32, QImage::Format_ARGB32); }

}  // namespace art::baked
