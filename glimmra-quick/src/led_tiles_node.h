#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QSGNode>
#include <vector>

class QQuickWindow;
class QSGImageNode;

namespace glimmra::quick {

// The picture of the LEDs in the scene graph (but for the software renderer at a
// fractional scale): tiles of it as textures, each drawn pixel for pixel at its place,
// so that a change uploads only the tiles it touches.
class LedTilesNode final : public QSGNode {
public:
    // Brings the tiles up to the image; changed holds the device rectangles drawn since
    // the last call.
    void sync(QQuickWindow& window, const QImage& image, const QList<QRect>& changed, qreal dpr);

private:
    void rebuild(QQuickWindow& window, const QImage& image, qreal dpr);
    void upload(QQuickWindow& window, const QImage& image, std::size_t tile);

    QSize size_;
    qreal dpr_ = 0;
    int across_ = 0;
    std::vector<QRect> places_; // each tile's device pixels
    std::vector<QSGImageNode*> tiles_;
};

} // namespace glimmra::quick
