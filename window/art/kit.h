// Drawing helpers that several pictures of the artwork share: fonts, textures, edges, suit signs.
#pragma once

#include <QFont>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRect>
#include <QStringList>
#include <cstdint>

namespace art::kit {

// ---- Fonts (fixed pixel sizes, so every start renders alike) ----
QFont latinFont(const QString& family, int pixelSize, bool bold, bool italic);
QFont japaneseFont(int pixelSize);

// ---- Painting ----
// A picture of the given logical size with ratio x ratio device pixels per logical pixel.
QImage canvas(QSize size, int ratio, QImage::Format format = QImage::Format_RGB32);
// Device pixels per logical pixel of a picture.
int ratioOf(const QImage& image);

// A painter on the image with anti-aliasing for shapes, text and scaled images.
void smooth(QPainter& painter);

// Fills area of image, all but the hole, with a fixed-seed mottle around base;
// spread is about the largest step in each channel away from base. Area and
// hole are logical; the blotches keep their logical size at any ratio.
void mottle(QImage& image, const QRect& area, QRgb base, int spread, std::uint32_t seed,
            const QRect& hole = QRect());

// Two lines around inner: shadow above and left (dark green outside, black
// inside), light below and right (pale green inside, white outside).
void sunkenEdge(QPainter& painter, const QRect& inner);

// Two lines just inside outer: white above and left, shadow then black below and right.
void raisedEdge(QPainter& painter, const QRect& outer, QRgb shadow);

// One-pixel lines of a rectangle's outline (integer pixels, both ends included).
void outline(QPainter& painter, const QRect& rect, QRgb colour);

// The small OK button of the panels: a black outline around a mottled pink face.
void okPlate(QImage& image, const QRect& outline, std::uint32_t seed);

// ---- Suits and cards ----
enum class Suit { Clubs, Diamonds, Hearts, Spades };

QColor inkOf(Suit suit);  // black or red
// A suit sign drawn as a smooth shape; a negative height turns it upside down.
void drawSuit(QPainter& painter, Suit suit, QPointF centre, qreal height);

// Suit signs rendered once per size, turn and sub-pixel offset, then copied:
// much cheaper than filling the curves again for each of the sheet's pips.
// Only for painters that are not turned or scaled.
class SuitStamps {
public:
  void draw(QPainter& painter, Suit suit, QPointF centre, qreal height);

private:
  QHash<quint64, QImage> cache_;
};

// Every card picture is one 63 x 86 cell on navy. The card covers x 1..61,
// y 1..84 and looks the same after a half turn about its centre (31.5, 43).
QImage cardBlank(int ratio);  // the white card with its black outline
QImage cardFace(const QImage& blank, SuitStamps& stamps, Suit suit, int rank);  // rank 0 ace .. 12 king
QImage jokerCard(const QImage& blank);
QImage cardBack(const QImage& blank);

// Copies the given (logical) part of a cell, turned half round, onto the
// matching part on the other side of the card's centre.
void mirrorHalfTurn(QImage& card, const QRect& part);

// The upper half of a court card's framed figure, frame top-left at (0, 0), w wide and h high.
void drawCourtHalf(QPainter& painter, Suit suit, int rank, qreal w, qreal h);

// The joker's head: pointed cap, clown face and ruff, filling box.
void drawJokerHead(QPainter& painter, const QRectF& box);

// ---- Texts ----
// Every Japanese text that the help panel prints.
QStringList helpPanelTexts();

}  // namespace art::kit
