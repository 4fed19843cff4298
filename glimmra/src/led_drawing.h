#pragma once

#include "led_matrix.h"
#include <Glimmra/color.h>

#include <QImage>
#include <QMargins>
#include <QRect>
#include <QRegion>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

class QPainter;
class QWidget;

namespace glimmra {

// How the LEDs look, apart from each one's state and own colours.
struct LedLook {
    glimmra::Color backColor = 0x000000;
    glimmra::Color highBack = 0x0000FF;
    glimmra::Color highBorder = 0xC0C0FF;
    glimmra::Color loBack = 0x000040;
    glimmra::Color loBorder = 0x000000;
    int shape = 2;       // 0 rectangle filling its cell, 1 square, 2 oval, 3 circle
    int appearance = 0;  // 1 a sunken 3D frame, 0 flat
    int borderStyle = 1; // 1 a frame line, 0 none
    int drawWidth = 1;   // rim width in pixels
    bool operator==(const LedLook&) const = default;
};

// The picture of a widget's LEDs. Every LED is drawn into a cache when it changes and a
// paint only copies it; a widget too large for a cache, or with LEDs of 48 x 48 device
// pixels or more, has its LEDs' pictures copied straight onto the screen instead. It also sees that
// every change reaches the screen: the first LEDs of a burst ask for their own rectangles at once,
// the rest for their box when the burst is over.
class LedDrawing final : public LedMatrix::Observer {
public:
    using Color = glimmra::Color;

    LedDrawing(QWidget& widget, const LedMatrix& leds);

    const LedLook& look() const { return look_; }
    // Redraws everything when it differs.
    void setLook(const LedLook& look);
    // The widget's size, density or palette changed.
    void lookChanged();

    // Paints the region, in the widget's logical coordinates.
    void paint(QPainter& painter, const QRegion& region);
    // An LED's cell in the widget's logical coordinates, as it is drawn.
    QRect ledRect(int x, int y) const;
    // The LED column and row under a point, whole numbers; off the grid beyond it.
    QPointF ledAt(const QPointF& pos) const;

    void ledChanged(int x, int y) override;
    void rowChanged(int y, int x, std::uint32_t mask) override;
    void bitsChanged(int y0, int y1, const std::uint64_t* changed, int wordsPerRow) override;
    void allChanged() override;

private:
    // Where the LEDs lie along one axis, in device pixels. The cells tile the grid,
    // their sizes differing by one pixel at most. Shapes with a gap draw a body of one
    // size in every cell, so that bodies are alike and gaps differ by a pixel at most;
    // below four pixels a LED, where a gap of two pixels beside one of one reads as
    // pairs of LEDs, the gap is the same in every cell and the bodies differ instead.
    // With fewer pixels than LEDs each pixel stands for the LEDs it covers.
    struct Axis {
        int origin = 0;
        int length = 0;
        int count = 1;
        int body = 0;  // the body's length; 0: the body is its cell
        int inset = 0; // where the body starts in its cell
        int gap = 0;   // if not 0, the gap in every cell, the body taking the rest
        bool thumbnail() const { return length < count; }
        int cellStart(int i) const {
            return origin + static_cast<int>(static_cast<std::int64_t>(i) * length / count);
        }
        int cellEnd(int i) const { return cellStart(i + 1); }
        int spriteStart(int i) const { return cellStart(i) + (body ? inset : 0); }
        int spriteLength(int i) const {
            if (!body) {
                return cellEnd(i) - cellStart(i);
            }
            return gap ? cellEnd(i) - cellStart(i) - gap : body;
        }
        // The pixels an LED shows on, first and last.
        std::pair<int, int> pixelsOf(int i) const;
        // The LEDs a pixel of the grid shows, first and last.
        std::pair<int, int> ledsAt(int pixel) const;
        // The LED whose cell holds the pixel; off the grid beyond either end.
        std::int64_t indexAt(std::int64_t pixel) const;
    };

    // The places of the frame, the cells and the LEDs in device pixels, for one size
    // and density of the widget.
    struct Layout {
        qreal dpr = 1;
        QSize device;
        int frame = 0;
        Axis columns;
        Axis rows;
        bool thumbnail() const { return columns.thumbnail() || rows.thumbnail(); }
        bool empty() const { return columns.length <= 0 || rows.length <= 0; }
        // What an LED owns on the screen: its cell, or the pixels that show it.
        QRect cell(int x, int y) const;
        // Where its body is drawn.
        QRect sprite(int x, int y) const;
    };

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

    int frameWidth() const;
    Layout layout() const;
    const Layout& currentLayout() const;
    QSize deviceSize(qreal dpr) const;
    // The rim in device pixels for a body of this size: the look's width at the
    // screen's density, narrowed until the inside covers a quarter of the body.
    QMargins rimFor(int width, int height) const;
    QMargins tiledRim(int wanted) const;
    // The colour a thumbnail pixel shows for the LEDs it covers; false: background.
    bool thumbnailColour(std::pair<int, int> xs, std::pair<int, int> ys, Color& fill) const;
    // Draws the thumbnail's pixels of a device rectangle into an image whose top-left
    // pixel is the device pixel targetOrigin.
    void drawThumbnailPixels(QImage& target, const QRect& pixels, const QPoint& targetOrigin) const;
    QRect toLogical(const QRect& device) const;
    void paintLed(QPainter& painter, const QRect& place, Color fill, Color rim) const;
    const QImage* sprite(int width, int height, Color fill, Color rim);
    bool ledColours(int x, int y, Color& fill, Color& rim) const;
    void drawLed(int x, int y);
    void drawFrame(QPainter& painter) const;
    bool ensureCache();
    void paintWithoutCache(QPainter& painter, const QRegion& region);
    void endBurst();
    void addUnshown(const QRect& led);
    void clearSprites();
    void rememberPlaces();
    void invalidateAll();
    void flushDirty();
    void flushPending();
    void dropDirty();

    QWidget& widget_;
    const LedMatrix& leds_;
    LedLook look_;

    QImage cache_;
    bool cacheValid_ = false;
    Layout layout_; // as the current paint draws
    // The places as last worked out, for the questions between paints.
    mutable Layout known_;
    mutable bool knownValid_ = false;
    // What the cache lacks: the LEDs changed since they were last drawn into it, in a
    // list and flagged by grid index.
    std::vector<int> dirty_;
    std::vector<std::uint8_t> waiting_;
    // The same for a moved text, as a bit per LED in rows of 64-column words, pending
    // in rows pendingTop_ to pendingBottom_ (none while pendingTop_ > pendingBottom_).
    std::vector<std::uint64_t> pending_;
    int pendingWords_ = 0;
    int pendingTop_ = 0;
    int pendingBottom_ = -1;
    // What the screen lacks, apart from what update() already has: the LEDs of a burst
    // past the first ones, as boxes of LED indices asked for when the burst is over. A
    // paint drawing the LEDs into the cache leaves it alone, so nothing it holds can be
    // lost.
    int burstSize_ = 0;
    std::vector<QRect> unshown_;
    bool burstEndQueued_ = false;

    std::unordered_map<SpriteKey, QImage, SpriteKeyHash> sprites_;
    // The rim chosen for each body size at the current look and density.
    mutable std::unordered_map<std::uint64_t, QMargins> rims_;
    qreal spriteDpr_ = 0;
    SpriteKey lastSpriteKey_{0, 0, 0, 0};
    const QImage* lastSprite_ = nullptr;
    SpriteKey otherSpriteKey_{0, 0, 0, 0};
    const QImage* otherSprite_ = nullptr;
    // Each column's and row's sprite place in device pixels while the cache is valid.
    std::vector<int> spriteLefts_;
    std::vector<int> spriteWidths_;
    std::vector<int> spriteTops_;
    std::vector<int> spriteHeights_;
    bool placesKnown_ = false;
};

} // namespace glimmra
