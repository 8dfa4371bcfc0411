// The record panel: raised lime frame, sunken navy area for the four record lines, OK plate.
#include "window/art/art.h"
#include "window/art/kit.h"

namespace art {

QImage recordPanel(int ratio) {
  QImage image = kit::canvas(recordPanelSize, ratio);
  const QRect whole(QPoint(0, 0), recordPanelSize);
  kit::mottle(image, whole, lime, 14, 2, recordNavyArea);
  {
    QPainter painter(&image);
    kit::raisedEdge(painter, whole, darkGreen);
    painter.fillRect(recordNavyArea, QColor(navy));
    kit::sunkenEdge(painter, recordNavyArea);
  }
  kit::okPlate(image, recordOkOutline, 3);
  return image;
}

}  // namespace art
