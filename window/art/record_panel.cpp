// The record panel: raised lime frame, sunken navy area for the four record lines, OK plate.
#include "window/art/art.h"
#include "window/art/kit.h"

namespace art {

QImage recordPanel() {
  QImage image(recordPanelSize, QImage::Format_RGB32);
  kit::mottle(image, image.rect(), lime, 14, 2, recordNavyArea);
  {
    QPainter painter(&image);
    kit::raisedEdge(painter, image.rect(), darkGreen);
    painter.fillRect(recordNavyArea, QColor(navy));
    kit::sunkenEdge(painter, recordNavyArea);
  }
  kit::okPlate(image, recordOkOutline, 3);
  return image;
}

}  // namespace art
