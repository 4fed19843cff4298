#pragma once

#include "led_grid.h"
#include "led_matrix.h"

#include <QImage>
#include <QMargins>
#include <QRect>
#include <cstdint>
#include <unordered_map>

class QPainter;

namespace glimmra {

// The pictures of the LEDs for one look and layout, whatever surface shows them: each
// kind of LED (its size and colours) drawn once and copied into a picture of the grid,
// the frame, and the thumbnail's pixels when there are fewer pixels than LEDs.
class LedPictures {
public:
    using Color = glimmra::Color;

    explicit LedPictures(const LedMatrix& leds) : leds_(leds) {}

    const LedLook& look() const { return look_; }
    // The caller drops the pictures when the look changes.
    void setLook(const LedLook& look) { look_ = look; }
    const LedLayout& layout() const { return layout_; }
    // The pictures are drawn for this layout; another density drops them.
    void setLayout(const LedLayout& layout);
    // Forgets every picture and rim, for another look or size.
    void clear();

    // The colours the LED shows; false when it is hidden.
    bool ledColours(int x, int y, Color& fill, Color& rim) const;
    // The picture of a body of this size and these colours; null when too large to keep.
    const QImage* sprite(int width, int height, Color fill, Color rim);
    // Paints an LED's body at its place, on the background.
    void paintLed(QPainter& painter, const QRect& place, Color fill, Color rim) const;
    // Draws the LED (x, y) at its place in an RGB32 image that is held detached.
    void drawLed(QImage& target, const QRect& place, int x, int y);
    // The same without a painter of its own, for an image another painter holds: false,
    // with nothing drawn, for an LED too large to keep as a picture.
    bool copyLed(QImage& target, const QRect& place, int x, int y);
    // Draws the thumbnail's pixels of a device rectangle into an RGB32 image, held
    // detached, whose top-left pixel is the device pixel targetOrigin.
    void drawThumbnail(QImage& target, const QRect& pixels, const QPoint& targetOrigin) const;
    // The frame around the grid, in device pixels.
    void drawFrame(QPainter& painter) const;

private:
    struct SpriteKey {
        int width;
        int height;
        Color fill;
        Color rim;
        bool operator==(const SpriteKey&) const = default;
    };
    struct SpriteKeyHash {
        std::size_t operator()(const SpriteKey& k) const;
    };

    // The rim in device pixels for a body of this size: the look's width at the
    // screen's density, narrowed until the inside covers a quarter of the body.
    QMargins rimFor(int width, int height) const;
    QMargins tiledRim(int wanted) const;

    const LedMatrix& leds_;
    LedLook look_;
    LedLayout layout_;
    qreal dpr_ = 0;

    std::unordered_map<SpriteKey, QImage, SpriteKeyHash> sprites_;
    // The rim chosen for each body size at the current look and density.
    mutable std::unordered_map<std::uint64_t, QMargins> rims_;
    // The two pictures found last, recent_[last_] the latest: a moving text asks for the
    // lit and the unlit one in turns.
    struct Recent {
        SpriteKey key{0, 0, 0, 0};
        const QImage* image = nullptr;
    };
    Recent recent_[2];
    int last_ = 0;
};

} // namespace glimmra
