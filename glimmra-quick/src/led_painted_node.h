#pragma once

#include <QImage>
#include <QSGRenderNode>

class QQuickWindow;

namespace glimmra::quick {

// The picture of the LEDs under the software renderer, blitted one to one onto device
// pixels with the renderer's painter. That renderer clips every node to the window's
// size in whole logical pixels: at a fractional scale the last device column or row
// lies outside and no image node ever reaches it, so the grid's edge went missing.
class LedPaintedNode final : public QSGRenderNode {
public:
    explicit LedPaintedNode(QQuickWindow& window) : window_(window) {}

    // The picture in device pixels and the ratio it was drawn for.
    void sync(const QImage& image, qreal dpr);

    void render(const RenderState* state) override;
    StateFlags changedStates() const override { return {}; }
    RenderingFlags flags() const override { return BoundedRectRendering | OpaqueRendering; }
    QRectF rect() const override;

private:
    QQuickWindow& window_;
    QImage image_;
    qreal dpr_ = 1;
};

} // namespace glimmra::quick
