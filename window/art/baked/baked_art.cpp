// The start-up pictures: at ratio 1 as the build drew them, wrapped over the program's own pixels; drawn now at other ratios.
#include "window/art/baked/baked_art.h"

#include <QHash>

extern "C" {
// The linked pixel arrays. wrap reads each one as width x height 32-bit pixels, with no header of
// its own.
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

// Qt does not copy the pixels when the image is built over an outside const buffer: it reads them
// in place and makes a deep copy only when something paints on the image. The row stride is width
// * 4 because both formats use four bytes a pixel.
QImage wrap(const unsigned char* pixels, int width, int height,
            QImage::Format format = QImage::Format_RGB32) {
  return QImage(pixels, width, height, width * 4, format);
}

// The card sheet at a ratio other than 1, drawn once: the tinted sheet is made from it.
QImage drawnSheet(int ratio) {
  // Holds one sheet per ratio for the rest of the run. Later calls at the same ratio return the
  // same implicitly shared image instead of drawing the sheet again.
  static QHash<int, QImage> sheets;
  auto found = sheets.constFind(ratio);
  if (found == sheets.constEnd()) found = sheets.insert(ratio, art::cardSheet(ratio));
  return *found;
}

}  // namespace

namespace art::baked {

QImage cardSheet(int ratio) {
  // Ratio 1 gives the linked 819 x 431 drawing; any other ratio goes through the cache to
  // art::cardSheet.
  return ratio == 1 ? wrap(rimbelo_baked_card_sheet, 819, 431) : drawnSheet(ratio);
}

QImage tintedSheet(int ratio) {
  // At other ratios the tint is taken from the cached sheet, so both sheets share one drawing. The
  // tinting itself runs again on every call.
  return ratio == 1 ? wrap(rimbelo_baked_tinted_sheet, 819, 431) : art::tintedSheet(drawnSheet(ratio));
}

QImage tableArt(int ratio) { return ratio == 1 ? wrap(rimbelo_baked_table, 800, 546) : art::tableArt(ratio); }

QImage buttonFace(ButtonWord word, int ratio) {
  if (ratio != 1) return art::buttonFace(word, ratio);
  switch (word) {
    case ButtonWord::Start: return wrap(rimbelo_baked_button_start, 116, 32);
    case ButtonWord::Help: return wrap(rimbelo_baked_button_help, 116, 32);
    case ButtonWord::Record: return wrap(rimbelo_baked_button_record, 116, 32);
    // End leaves the switch so that the final return serves it. Any value outside the four
    // enumerators also falls through to the END face.
    case ButtonWord::End: break;
  }
  return wrap(rimbelo_baked_button_end, 116, 32);
}

QImage clockPanel(int ratio) {
  return ratio == 1 ? wrap(rimbelo_baked_clock_panel, 103, 32) : art::clockPanel(ratio);
}

QImage recordPanel(int ratio) {
  return ratio == 1 ? wrap(rimbelo_baked_record_panel, 244, 190) : art::recordPanel(ratio);
}

QImage windowIcon(int ratio) {
  // Only the icon is ARGB32, because it is transparent around the head; the other linked images
  // are opaque RGB32.
  return ratio == 1 ? wrap(rimbelo_baked_icon, 32, 32, QImage::Format_ARGB32) : art::windowIcon(ratio);
}

}  // namespace art::baked
