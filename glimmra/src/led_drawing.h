#pragma once

#include "led_grid.h"
#include "led_matrix.h"
#include "led_pictures.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <cstdint>
#include <vector>

class QPainter;
class QWidget;

namespace glimmra {

// The picture of a widget's LEDs. Every LED is drawn into a cache when it changes and a
// paint only copies it; a widget too large for a cache, or with LEDs of 48 x 48 device
// pixels or more, has its LEDs' pictures copied straight onto the screen instead. It also sees that
// every change reaches the screen: the first LEDs of a burst ask for their own rectangles at once,
// the rest for their box when the burst is over. A paint into the window's backing store that
// still holds the last picture, and that only this drawing asked for, draws just the LEDs that
// changed since, straight into it; the cache catches up when another paint needs it.
class LedDrawing final : public LedMatrix::Observer {
public:
    using Color = glimmra::Color;

    LedDrawing(QWidget& widget, const LedMatrix& leds);

    const LedLook& look() const { return pictures_.look(); }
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
    LedLayout layout() const;
    const LedLayout& currentLayout() const;
    QSize deviceSize(qreal dpr) const;
    QRect toLogical(const QRect& device) const;
    void drawLed(int x, int y);
    // Where an LED's body is drawn, in the widget's device pixels.
    QRect spritePlace(int x, int y) const;
    bool ensureCache();
    void paintWithoutCache(QPainter& painter, const QRegion& region);
    void endBurst();
    void addUnshown(const QRect& led);
    void rememberPlaces();
    void invalidateAll();
    void flushDirty();
    void flushPending();
    void dropDirty();
    // The backing store's image when the painter draws into it unscaled at whole device
    // pixels, with the widget's device origin in it; null otherwise.
    QImage* backingImage(QPainter& painter, QPoint& origin) const;
    // Whether another widget may have pixels in the region that a paint of only the changed
    // LEDs would leave standing; shownOver: one is shown over the region now.
    bool othersOver(const QRegion& region, const QRegion& asked, bool& shownOver) const;
    void markUnshown(int x, int y);
    void clearUnshownBits();
    bool sameBuffer(const QImage& image, const QPoint& origin) const;
    void copyFromCache(QPainter& painter, const QRegion& region);
    void paintChangesOnly(QPainter& painter, QImage& target, const QPoint& origin);
    void afterBackingPaint(const QImage& target, const QPoint& origin, const QRegion& region,
                           const QRegion& asked, bool isCovered);
    void ask(const QRect& logical);
    void ask(const QRegion& logical);

    QWidget& widget_;
    const LedMatrix& leds_;
    // The look, and the layout as the current paint draws.
    LedPictures pictures_;

    QImage cache_;
    bool cacheValid_ = false;
    // The places as last worked out, for the questions between paints.
    mutable LedLayout known_;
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

    // The window's backing store as the last paint into it left it: which buffer, where this
    // widget lies in it, whether it holds the picture but for the LEDs flagged in
    // unshownBits_ (a bit per LED, as pending_), and whether another widget lay over this one.
    struct Shown {
        const uchar* bits = nullptr;
        QSize size;
        qsizetype bytesPerLine = 0;
        QPoint origin;
        bool valid = false;
        bool covered = true;
    };
    Shown shown_;
    std::vector<std::uint64_t> unshownBits_;
    int unshownTop_ = 0;
    int unshownBottom_ = -1;
    // What this drawing asked to be repainted since the last paint into the backing store.
    QRegion asked_;

    // Each column's and row's sprite place in device pixels while the cache is valid.
    std::vector<int> spriteLefts_;
    std::vector<int> spriteWidths_;
    std::vector<int> spriteTops_;
    std::vector<int> spriteHeights_;
    bool placesKnown_ = false;
};

} // namespace glimmra
