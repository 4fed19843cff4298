#include "led_tiles_node.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>
#include <algorithm>

namespace glimmra::quick {

namespace {

// A text moving along one line changes a band of the picture: tiles wider than high
// keep the bands short, and small enough that one LED uploads little.
constexpr int tileWidth = 256;
constexpr int tileHeight = 64;

} // namespace

void LedTilesNode::rebuild(QQuickWindow& window, const QImage& image, qreal dpr) {
    removeAllChildNodes();
    for (QSGImageNode* tile : tiles_) {
        delete tile;
    }
    tiles_.clear();
    places_.clear();
    size_ = image.size();
    dpr_ = dpr;
    across_ = (size_.width() + tileWidth - 1) / tileWidth;
    for (int top = 0; top < size_.height(); top += tileHeight) {
        for (int left = 0; left < size_.width(); left += tileWidth) {
            const QRect place = QRect(left, top, tileWidth, tileHeight) & image.rect();
            QSGImageNode* tile = window.createImageNode();
            tile->setOwnsTexture(true);
            // Each device pixel of the picture is one pixel on the screen.
            tile->setFiltering(QSGTexture::Nearest);
            tile->setRect(QRectF(place.x() / dpr, place.y() / dpr, place.width() / dpr,
                                 place.height() / dpr));
            tiles_.push_back(tile);
            places_.push_back(place);
            upload(window, image, tiles_.size() - 1);
            // Only a tile with its texture joins the tree: a renderer looks at it then.
            appendChildNode(tile);
        }
    }
}

void LedTilesNode::upload(QQuickWindow& window, const QImage& image, std::size_t tile) {
    QSGTexture* texture =
        window.createTextureFromImage(image.copy(places_[tile]), QQuickWindow::TextureIsOpaque);
    tiles_[tile]->setTexture(texture); // deletes the one before, as it owns it
    tiles_[tile]->setSourceRect(QRectF(QPointF(0, 0), texture->textureSize()));
}

void LedTilesNode::sync(QQuickWindow& window, const QImage& image, const QList<QRect>& changed,
                        qreal dpr) {
    if (image.isNull()) {
        removeAllChildNodes();
        for (QSGImageNode* tile : tiles_) {
            delete tile;
        }
        tiles_.clear();
        places_.clear();
        size_ = QSize();
        return;
    }
    if (image.size() != size_ || dpr != dpr_) {
        rebuild(window, image, dpr);
        return;
    }
    std::vector<bool> due(tiles_.size(), false);
    for (const QRect& r : changed) {
        const QRect area = r & image.rect();
        if (area.isEmpty()) {
            continue;
        }
        for (int ty = area.top() / tileHeight; ty <= area.bottom() / tileHeight; ++ty) {
            for (int tx = area.left() / tileWidth; tx <= area.right() / tileWidth; ++tx) {
                due[static_cast<std::size_t>(ty * across_ + tx)] = true;
            }
        }
    }
    for (std::size_t i = 0; i < due.size(); ++i) {
        if (due[i]) {
            upload(window, image, i);
        }
    }
}

} // namespace glimmra::quick
