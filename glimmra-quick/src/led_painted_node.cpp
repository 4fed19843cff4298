#include "led_painted_node.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGClipNode>
#include <QSGRendererInterface>
#include <QSGTransformNode>
#include <cmath>

namespace glimmra::quick {

namespace {

// A rectangle in logical window coordinates as the device pixels it touches.
QRect toDevice(const QRectF& logical, qreal dpr) {
    return QRectF(logical.x() * dpr, logical.y() * dpr, logical.width() * dpr,
                  logical.height() * dpr)
        .toAlignedRect();
}

// A node's transform to the window, from the transform nodes above it: the software
// renderer gives clip nodes none of their own.
QTransform worldOf(const QSGNode* node) {
    QTransform world;
    for (const QSGNode* n = node->parent(); n; n = n->parent()) {
        if (n->type() == QSGNode::TransformNodeType) {
            world *= static_cast<const QSGTransformNode*>(n)->matrix().toTransform();
        }
    }
    return world;
}

} // namespace

void LedPaintedNode::sync(const QImage& image, qreal dpr) {
    image_ = image; // shared until the panel draws again
    dpr_ = dpr;
    markDirty(DirtyMaterial);
}

QRectF LedPaintedNode::rect() const {
    return {0, 0, image_.width() / dpr_, image_.height() / dpr_};
}

void LedPaintedNode::render(const RenderState* state) {
    auto* painter = static_cast<QPainter*>(
        window_.rendererInterface()->getResource(&window_, QSGRendererInterface::PainterResource));
    if (!painter || image_.isNull()) {
        return;
    }
    const QTransform world = matrix()->toTransform();
    const QPointF origin = world.map(QPointF(0, 0)) * dpr_;
    const QPoint at(static_cast<int>(std::lround(origin.x())),
                    static_cast<int>(std::lround(origin.y())));

    // Where the renderer wants this node drawn, in device pixels.
    QRegion clip;
    if (const QRegion* dirty = state->clipRegion()) {
        for (const QRect& r : *dirty) {
            clip += toDevice(r, dpr_);
        }
    }
    // And the device pixels beyond the renderer's area, which nothing else draws, as
    // far as the clips above the item allow.
    const QPaintDevice* device = painter->device();
    const qreal ratio = device->devicePixelRatio();
    const QSize area(static_cast<int>(static_cast<int>(device->width() / ratio) * ratio),
                     static_cast<int>(static_cast<int>(device->height() / ratio) * ratio));
    QRegion beyond =
        QRegion(0, 0, device->width(), device->height()) - QRegion(QRect(QPoint(0, 0), area));
    beyond &= QRect(at, image_.size());
    for (const QSGClipNode* c = clipList(); c && !beyond.isEmpty(); c = c->clipList()) {
        beyond &= toDevice(worldOf(c).mapRect(c->clipRect()), dpr_);
    }
    clip += beyond;

    painter->save();
    // Undoes the painter's own scale, so that a picture pixel is a device pixel.
    painter->setTransform(QTransform::fromScale(1 / dpr_, 1 / dpr_));
    painter->setClipRegion(clip);
    painter->setOpacity(inheritedOpacity());
    painter->drawImage(at, image_);
    painter->restore();
}

} // namespace glimmra::quick
