#include "led_drawing.h"

#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace glimmra {

namespace {

// A cache above this many device pixels (256 MiB) is not made; such a widget is drawn
// straight onto the screen. A maximised widget on an 8K screen still gets its cache.
constexpr std::int64_t maxCachePixels = std::int64_t{8192} * 8192;

// A larger LED is drawn each time rather than kept as a picture (4 MiB).
constexpr std::int64_t maxSpritePixels = 1024 * 1024;

// LEDs of this many device pixels or more are copied from their pictures straight onto
// the screen, without a cache between: a clock on a large window changes tall digits
// many times a second, and each copy of their pixels costs more than a paint's calls.
constexpr std::int64_t directLedPixels = 48 * 48;

// Up to this many changes in one burst repaint their own rectangles; more, the box
// around the rest.
constexpr int separateLimit = 4;

QRgb rgbOf(glimmra::Color c) {
    return glimmra::toQColor(c).rgb();
}

void paintBody(QPainter& painter, const QRect& body, int shape, const QColor& back,
               const QColor& fill, const QColor& rim, const QMargins& rimWidths) {
    const QRect inner = body.marginsRemoved(rimWidths);
    const int rimWidth = rimWidths.left();
    const int side = std::min(body.width(), body.height());
    if (shape >= 2 && side >= 8) {
        // The outline is smooth against the background. The inside is smooth too where
        // the rim is wide enough to keep its own colour between two soft edges;
        // otherwise it keeps whole pixels, so that a thin rim still shows.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(rim);
        painter.drawEllipse(QRectF(body));
        painter.setRenderHint(QPainter::Antialiasing, side >= 12 && rimWidth >= 2);
        painter.setBrush(fill);
        if (!inner.isEmpty()) {
            painter.drawEllipse(QRectF(inner));
        }
        painter.restore();
        return;
    }
    painter.fillRect(body, rim);
    painter.fillRect(inner, fill);
    if (shape >= 2 && side >= 4) {
        // Too small for a curve: a round LED loses its corner pixels.
        for (const QPoint& corner :
             {body.topLeft(), body.topRight(), body.bottomLeft(), body.bottomRight()}) {
            painter.fillRect(QRect(corner, QSize(1, 1)), back);
        }
    }
}

double insideShare(int shape, int width, int height, int rim) {
    const std::int64_t inner =
        static_cast<std::int64_t>(std::max(0, width - 2 * rim)) * std::max(0, height - 2 * rim);
    const std::int64_t all = static_cast<std::int64_t>(width) * height;
    const bool round = shape >= 2 && std::min(width, height) >= 4;
    if (!round) {
        return static_cast<double>(inner) / all;
    }
    if (all > 64 * 64) {
        // Large enough for the areas, less what the soft edges take.
        const double edge = rim >= 2 ? 1.0 : 0.0;
        return (std::max(0.0, width - 2.0 * rim - edge) *
                std::max(0.0, height - 2.0 * rim - edge)) /
               ((width + 1.0) * (height + 1.0));
    }
    // Small: count the pixels as they are drawn.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        paintBody(painter, image.rect(), shape, Qt::black, Qt::white, QColor(0x80, 0x80, 0x80),
                  QMargins(rim, rim, rim, rim));
    }
    int body = 0;
    int inside = 0;
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb c = line[x] & 0xFFFFFF;
            body += c != 0 ? 1 : 0;
            inside += c == 0xFFFFFF ? 1 : 0;
        }
    }
    return body ? static_cast<double>(inside) / body : 0;
}

// A sprite's row into the cache. Most rows are a few dozen bytes, and a moving text
// copies thousands of them a tick: two fixed-size copies that may overlap cost less
// than a call that has to find out the length first.
inline void copyRow(uchar* to, const uchar* from, std::size_t n) {
    if (n >= 32 && n <= 64) {
        std::memcpy(to, from, 32);
        std::memcpy(to + n - 32, from + n - 32, 32);
    } else if (n >= 16 && n < 32) {
        std::memcpy(to, from, 16);
        std::memcpy(to + n - 16, from + n - 16, 16);
    } else if (n >= 8 && n < 16) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else {
        std::memcpy(to, from, n);
    }
}

// The device pixels a logical rectangle touches.
QRect deviceRect(const QRect& logical, qreal dpr) {
    return QRect(QPoint(static_cast<int>(std::floor(logical.left() * dpr)),
                        static_cast<int>(std::floor(logical.top() * dpr))),
                 QPoint(static_cast<int>(std::ceil((logical.right() + 1) * dpr)) - 1,
                        static_cast<int>(std::ceil((logical.bottom() + 1) * dpr)) - 1));
}

} // namespace

LedDrawing::LedDrawing(QWidget& widget, const LedMatrix& leds) : widget_(widget), leds_(leds) {
    waiting_.assign(static_cast<std::size_t>(leds_.columns()) * leds_.rows(), 0);
}

std::pair<int, int> LedDrawing::Axis::pixelsOf(int i) const {
    if (!thumbnail()) {
        return {cellStart(i), cellEnd(i) - 1};
    }
    // Every pixel that covers part of the LED shows it.
    const std::int64_t first = static_cast<std::int64_t>(i) * length / count;
    const std::int64_t last = (static_cast<std::int64_t>(i + 1) * length + count - 1) / count - 1;
    return {origin + static_cast<int>(first),
            origin + static_cast<int>(std::min<std::int64_t>(last, length - 1))};
}

std::pair<int, int> LedDrawing::Axis::ledsAt(int pixel) const {
    if (!thumbnail()) {
        const int i = static_cast<int>(indexAt(pixel));
        return {i, i};
    }
    const std::int64_t p = pixel - origin;
    const std::int64_t first = p * count / length;
    const std::int64_t last = ((p + 1) * count + length - 1) / length - 1;
    return {static_cast<int>(first), static_cast<int>(std::min<std::int64_t>(last, count - 1))};
}

std::int64_t LedDrawing::Axis::indexAt(std::int64_t pixel) const {
    const std::int64_t p = pixel - origin;
    if (length <= 0) {
        return p < 0 ? -1 : count; // the frame leaves no room: every pixel is off the grid
    }
    // The last cell starting at or before the pixel; off the grid the cells go on at
    // the same pitch.
    return floorDiv((p + 1) * count - 1, length);
}

int LedDrawing::frameWidth() const {
    if (!look_.borderStyle) {
        return 0;
    }
    return look_.appearance ? 2 : 1;
}

LedDrawing::Layout LedDrawing::layout() const {
    Layout l;
    l.dpr = widget_.devicePixelRatioF();
    l.device = deviceSize(l.dpr);
    // The grid lies inside the frame, so the frame never covers an LED.
    l.frame = static_cast<int>(std::lround(frameWidth() * l.dpr));
    l.columns = {l.frame, std::max(0, l.device.width() - 2 * l.frame), leds_.columns()};
    l.rows = {l.frame, std::max(0, l.device.height() - 2 * l.frame), leds_.rows()};
    if (look_.shape == 0 || l.empty()) {
        return l; // rectangles fill their cells
    }
    // Shapes 1 to 3 keep about a seventh of the pitch free, at least a pixel, on an
    // axis of two pixels a LED or more; the same gap both ways, so rows and columns
    // look alike. Narrower cells give the whole cell to the body.
    const double pitchX = static_cast<double>(l.columns.length) / l.columns.count;
    const double pitchY = static_cast<double>(l.rows.length) / l.rows.count;
    const int wanted = std::max(1, static_cast<int>(std::lround(std::min(pitchX, pitchY) * 0.14)));
    auto part = [wanted](Axis& axis) {
        const int narrowest = axis.length / axis.count;
        if (narrowest < 2) {
            return;
        }
        const int gap = std::min(wanted, narrowest - 1);
        axis.body = narrowest - gap;
        axis.inset = gap / 2;
        if (narrowest < 4) {
            axis.gap = gap;
        }
    };
    part(l.columns);
    part(l.rows);
    return l;
}

QRect LedDrawing::Layout::cell(int x, int y) const {
    const auto [left, right] = columns.pixelsOf(x);
    const auto [top, bottom] = rows.pixelsOf(y);
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QRect LedDrawing::Layout::sprite(int x, int y) const {
    if (thumbnail()) {
        return cell(x, y);
    }
    return QRect(columns.spriteStart(x), rows.spriteStart(y), columns.spriteLength(x),
                 rows.spriteLength(y));
}

QSize LedDrawing::deviceSize(qreal dpr) const {
    return {static_cast<int>(std::lround(widget_.width() * dpr)),
            static_cast<int>(std::lround(widget_.height() * dpr))};
}

const LedDrawing::Layout& LedDrawing::currentLayout() const {
    // Asking the widget for its density walks up to its screen: the places are kept
    // from one size change or paint to the next.
    if (!knownValid_ || known_.device != deviceSize(known_.dpr)) {
        known_ = layout();
        knownValid_ = true;
    }
    return known_;
}

QRect LedDrawing::toLogical(const QRect& device) const {
    const qreal dpr = currentLayout().dpr;
    return QRectF(device.x() / dpr, device.y() / dpr, device.width() / dpr, device.height() / dpr)
        .toAlignedRect();
}

QRect LedDrawing::ledRect(int x, int y) const {
    // At a fractional density the last device pixel may reach past the widget.
    return toLogical(currentLayout().cell(x, y)) & widget_.rect();
}

std::size_t LedDrawing::SpriteKeyHash::operator()(const SpriteKey& k) const {
    std::uint64_t h = (static_cast<std::uint64_t>(k.width) << 48) ^
                      (static_cast<std::uint64_t>(k.height) << 32) ^ k.fill;
    h ^= static_cast<std::uint64_t>(k.rim) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(h ^ (h >> 29));
}

QMargins LedDrawing::rimFor(int width, int height) const {
    const std::uint64_t key =
        (static_cast<std::uint64_t>(width) << 32) | static_cast<std::uint32_t>(height);
    if (const auto found = rims_.find(key); found != rims_.end()) {
        return found->second;
    }
    const int wanted = std::max(1, static_cast<int>(std::lround(look_.drawWidth * layout_.dpr)));
    QMargins rim;
    if (look_.shape == 0) {
        rim = tiledRim(wanted);
    } else {
        // The inside wins: the rim narrows, down to none, until the inside covers at
        // least a quarter of the body.
        int r = std::min(wanted, std::min(width, height) / 2);
        while (r > 0 && insideShare(look_.shape, width, height, r) < 0.25) {
            --r;
        }
        rim = QMargins(r, r, r, r);
    }
    rims_.emplace(key, rim);
    return rim;
}

QMargins LedDrawing::tiledRim(int wanted) const {
    // Tiled cells differ by a pixel, so each would get a rim of its own; one rim for
    // all of them keeps the grid even. It is chosen for the smallest cell: on both
    // sides where the inside keeps a quarter of it, else on the top and left only,
    // as a line between the cells.
    const int w = layout_.columns.length / layout_.columns.count;
    const int h = layout_.rows.length / layout_.rows.count;
    if (w < 3 || h < 3) {
        return {}; // no cell of 4 x 4 pixels: the inside alone
    }
    auto fits = [&](int sidesX, int rx, int sidesY, int ry) {
        return 4 * static_cast<std::int64_t>(w - sidesX * rx) * (h - sidesY * ry) >=
               static_cast<std::int64_t>(w) * h;
    };
    for (int r = std::min(wanted, std::min(w, h) / 2); r > 0; --r) {
        if (fits(2, r, 2, r)) {
            return {r, r, r, r};
        }
    }
    for (int r = std::min(wanted, std::min(w, h) - 1); r > 0; --r) {
        if (fits(2, std::min(r, w / 2), 1, r) && w >= h) {
            const int rx = std::min(r, w / 2);
            return {rx, r, rx, 0};
        }
        if (fits(1, r, 2, std::min(r, h / 2))) {
            const int ry = std::min(r, h / 2);
            return {r, ry, 0, ry};
        }
        if (fits(1, r, 1, r)) {
            return {r, r, 0, 0};
        }
    }
    return {};
}

void LedDrawing::paintLed(QPainter& painter, const QRect& place, Color fill, Color rim) const {
    painter.fillRect(place, glimmra::toQColor(look_.backColor));
    // The body lies on whole pixels, so every edge is crisp. A square and a circle
    // take the middle of the place; the others fill it. So does any shape in a place of
    // three pixels or less each way, below four pixels a LED: squaring it there would
    // hand the gaps back the pixel that the bodies take, and a shape that small shows
    // as a dot either way.
    QRect body = place;
    const bool tiny = std::max(place.width(), place.height()) <= 3;
    if ((look_.shape == 1 || look_.shape == 3) && !tiny) {
        const int side = std::min(place.width(), place.height());
        body = QRect(place.left() + (place.width() - side) / 2,
                     place.top() + (place.height() - side) / 2, side, side);
    }
    paintBody(painter, body, look_.shape, glimmra::toQColor(look_.backColor),
              glimmra::toQColor(fill), glimmra::toQColor(rim), rimFor(body.width(), body.height()));
}

const QImage* LedDrawing::sprite(int width, int height, Color fill, Color rim) {
    if (static_cast<std::int64_t>(width) * height > maxSpritePixels) {
        return nullptr;
    }
    const SpriteKey key{width, height, fill, rim};
    if (lastSprite_ && lastSpriteKey_ == key) {
        return lastSprite_;
    }
    // A moving text asks for the lit and the unlit picture in turns.
    if (otherSprite_ && otherSpriteKey_ == key) {
        std::swap(lastSprite_, otherSprite_);
        std::swap(lastSpriteKey_, otherSpriteKey_);
        return lastSprite_;
    }
    otherSprite_ = lastSprite_;
    otherSpriteKey_ = lastSpriteKey_;
    const auto found = sprites_.find(key);
    if (found != sprites_.end()) {
        lastSpriteKey_ = key;
        lastSprite_ = &found->second;
        return lastSprite_;
    }
    if (sprites_.size() > 4096) {
        // Thousands of own colours: start again rather than grow without bound.
        clearSprites();
    }
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) {
        return nullptr;
    }
    QPainter painter(&image);
    paintLed(painter, image.rect(), fill, rim);
    painter.end();
    lastSprite_ = &sprites_.emplace(key, std::move(image)).first->second;
    lastSpriteKey_ = key;
    return lastSprite_;
}

bool LedDrawing::ledColours(int x, int y, Color& fill, Color& rim) const {
    const Led& led = leds_.at(x, y);
    if (!led.visible) {
        return false;
    }
    fill = led.lit ? look_.highBack : look_.loBack;
    rim = led.lit ? look_.highBorder : look_.loBorder;
    if (!led.lit) {
        // An unlit LED with own colours shows them; a lit one shows the lit colours.
        if (led.ownBack) {
            fill = led.back;
        }
        if (led.ownBorder) {
            rim = led.border;
        }
    }
    return true;
}

bool LedDrawing::thumbnailColour(std::pair<int, int> xs, std::pair<int, int> ys,
                                 Color& fill) const {
    // Lit when any LED it covers is lit, so a thin line of text still shows.
    bool any = false;
    for (int y = ys.first; y <= ys.second; ++y) {
        for (int x = xs.first; x <= xs.second; ++x) {
            const Led& led = leds_.at(x, y);
            if (!led.visible) {
                continue;
            }
            if (led.lit) {
                fill = look_.highBack;
                return true;
            }
            if (!any) {
                any = true;
                fill = led.ownBack ? led.back : look_.loBack;
            }
        }
    }
    return any;
}

void LedDrawing::drawThumbnailPixels(QImage& target, const QRect& pixels,
                                     const QPoint& targetOrigin) const {
    const QRect area = pixels & QRect(layout_.columns.origin, layout_.rows.origin,
                                      layout_.columns.length, layout_.rows.length);
    const QRgb background = rgbOf(look_.backColor);
    // Pixels over the same LEDs share a colour: along one axis the LEDs may be thinned
    // into pixels while along the other one LED spans thousands of them, and each pixel
    // asking its LEDs again would cost their product.
    const QRgb* previous = nullptr;
    std::pair<int, int> previousYs{0, -1};
    const int from = area.left() - targetOrigin.x();
    const int to = area.right() + 1 - targetOrigin.x();
    for (int py = area.top(); py <= area.bottom(); ++py) {
        // The cache is held detached: writing through constScanLine() does not copy it.
        auto* line = reinterpret_cast<QRgb*>(
            const_cast<uchar*>(target.constScanLine(py - targetOrigin.y())));
        const auto ys = layout_.rows.ledsAt(py);
        if (previous != nullptr && ys == previousYs) {
            std::copy(previous + from, previous + to, line + from);
            continue;
        }
        std::pair<int, int> xs{0, -1};
        QRgb colour = background;
        for (int px = area.left(); px <= area.right(); ++px) {
            if (const auto here = layout_.columns.ledsAt(px); here != xs) {
                xs = here;
                Color fill = 0;
                colour = thumbnailColour(xs, ys, fill) ? rgbOf(fill) : background;
            }
            line[px - targetOrigin.x()] = colour;
        }
        previous = line;
        previousYs = ys;
    }
}

void LedDrawing::drawLed(int x, int y) {
    if (layout_.thumbnail()) {
        drawThumbnailPixels(cache_, layout_.cell(x, y), {});
        return;
    }
    const QRect place = placesKnown_ ? QRect(spriteLefts_[static_cast<std::size_t>(x)],
                                             spriteTops_[static_cast<std::size_t>(y)],
                                             spriteWidths_[static_cast<std::size_t>(x)],
                                             spriteHeights_[static_cast<std::size_t>(y)])
                                     : layout_.sprite(x, y);
    if (place.isEmpty()) {
        return;
    }
    // Callers hold the cache detached: constBits() does not copy, and writing through
    // it is safe because the drawing is the image's only owner.
    uchar* const bits = const_cast<uchar*>(cache_.constBits());
    const qsizetype bytesPerLine = cache_.bytesPerLine();
    uchar* first = bits + place.top() * bytesPerLine + static_cast<qsizetype>(place.left()) * 4;
    Color fill = 0;
    Color rim = 0;
    if (!ledColours(x, y, fill, rim)) {
        // Hidden: only the background shows.
        const QRgb background = rgbOf(look_.backColor);
        for (int r = 0; r < place.height(); ++r) {
            auto* line = reinterpret_cast<QRgb*>(first + r * bytesPerLine);
            std::fill(line, line + place.width(), background);
        }
        return;
    }
    // Every LED of one colour looks the same: copy its picture in.
    const QImage* picture = sprite(place.width(), place.height(), fill, rim);
    if (!picture) {
        QPainter painter(&cache_);
        paintLed(painter, place, fill, rim);
        return;
    }
    const uchar* source = picture->constBits();
    const qsizetype sourceLine = picture->bytesPerLine();
    const std::size_t rowBytes = static_cast<std::size_t>(place.width()) * 4;
    for (int r = 0; r < place.height(); ++r) {
        copyRow(first + r * bytesPerLine, source + r * sourceLine, rowBytes);
    }
}

void LedDrawing::drawFrame(QPainter& painter) const {
    const int f = layout_.frame;
    if (f <= 0) {
        return;
    }
    const QSize device = layout_.device;
    const QRect all(0, 0, device.width(), device.height());
    auto edge = [&](const QRect& r, int t, const QColor& topLeft, const QColor& bottomRight) {
        painter.fillRect(QRect(r.left(), r.top(), r.width(), t), topLeft);
        painter.fillRect(QRect(r.left(), r.top(), t, r.height()), topLeft);
        painter.fillRect(QRect(r.left(), r.bottom() - t + 1, r.width(), t), bottomRight);
        painter.fillRect(QRect(r.right() - t + 1, r.top(), t, r.height()), bottomRight);
    };
    if (look_.appearance) {
        // Sunken: dark above and left, light below and right, two lines deep.
        const int half = std::max(1, f / 2);
        edge(all, half, QColor(0x80, 0x80, 0x80), QColor(0xFF, 0xFF, 0xFF));
        edge(all.adjusted(half, half, -half, -half), half, QColor(0x40, 0x40, 0x40),
             QColor(0xC0, 0xC0, 0xC0));
    } else {
        edge(all, f, Qt::black, Qt::black);
    }
}

bool LedDrawing::ensureCache() {
    // Each paint draws at the widget's size and density of the moment.
    layout_ = layout();
    known_ = layout_;
    knownValid_ = true;
    const qreal dpr = layout_.dpr;
    const QSize device = layout_.device;
    if (spriteDpr_ != dpr) {
        spriteDpr_ = dpr;
        clearSprites();
    }
    if (cacheValid_ && cache_.size() == device) {
        return true;
    }
    cacheValid_ = false;
    placesKnown_ = false;
    dropDirty();
    const bool large = !layout_.empty() && !layout_.thumbnail() &&
                       static_cast<std::int64_t>(layout_.columns.length / layout_.columns.count) *
                               (layout_.rows.length / layout_.rows.count) >=
                           directLedPixels;
    if (device.isEmpty() || large ||
        static_cast<std::int64_t>(device.width()) * device.height() > maxCachePixels) {
        cache_ = QImage();
        return false;
    }
    if (cache_.size() != device) {
        cache_ = QImage();
        cache_ = QImage(device, QImage::Format_RGB32);
        clearSprites();
        if (cache_.isNull()) {
            // No memory for it: drawn without, as a huge widget is.
            return false;
        }
    }
    cache_.fill(glimmra::toQColor(look_.backColor));
    {
        QPainter painter(&cache_);
        drawFrame(painter);
    }
    cache_.bits(); // detach once, so drawLed may write through constBits()
    if (layout_.empty()) {
        // The frame leaves no room for LEDs.
    } else if (layout_.thumbnail()) {
        drawThumbnailPixels(cache_, QRect(QPoint(0, 0), device), {});
    } else {
        rememberPlaces();
        for (int y = 0; y < leds_.rows(); ++y) {
            for (int x = 0; x < leds_.columns(); ++x) {
                drawLed(x, y);
            }
        }
    }
    cacheValid_ = true;
    return true;
}

void LedDrawing::paintWithoutCache(QPainter& painter, const QRegion& region) {
    // Only the asked region is drawn, LED by LED, in device pixels.
    const qreal dpr = layout_.dpr;
    painter.scale(1 / dpr, 1 / dpr);
    const QSize device = layout_.device;
    const Axis& cols = layout_.columns;
    const Axis& rows = layout_.rows;
    const QRgb background = rgbOf(look_.backColor);
    for (const QRect& logical : region) {
        const QRect r = deviceRect(logical, dpr).intersected(QRect(QPoint(0, 0), device));
        if (r.isEmpty()) {
            continue;
        }
        painter.save();
        painter.setClipRect(r);
        painter.fillRect(r, QColor::fromRgb(background));
        drawFrame(painter);
        if (layout_.empty()) {
            painter.restore();
            continue;
        }
        if (layout_.thumbnail()) {
            const QRect grid = r & QRect(cols.origin, rows.origin, cols.length, rows.length);
            QImage piece(grid.size(), QImage::Format_RGB32);
            piece.bits(); // detached, as drawThumbnailPixels writes through constScanLine()
            drawThumbnailPixels(piece, grid, grid.topLeft());
            painter.drawImage(grid.topLeft(), piece);
            painter.restore();
            continue;
        }
        const auto first = [](const Axis& a, int from) {
            return static_cast<int>(std::clamp<std::int64_t>(a.indexAt(from), 0, a.count - 1));
        };
        const int x0 = first(cols, r.left());
        const int x1 = first(cols, r.right());
        const int y0 = first(rows, r.top());
        const int y1 = first(rows, r.bottom());
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                Color fill = 0;
                Color rim = 0;
                if (!ledColours(x, y, fill, rim)) {
                    continue;
                }
                const QRect place = layout_.sprite(x, y);
                if (const QImage* picture = sprite(place.width(), place.height(), fill, rim)) {
                    painter.drawImage(place.topLeft(), *picture);
                } else {
                    paintLed(painter, place, fill, rim);
                }
            }
        }
        painter.restore();
    }
}

void LedDrawing::ledChanged(int x, int y) {
    // Drawn into the cache at the next paint. An LED already waiting there has its
    // repaint asked for already: the paint that shows it also draws it.
    const std::size_t i = static_cast<std::size_t>(y) * leds_.columns() + x;
    if (waiting_[i]) {
        return;
    }
    waiting_[i] = 1;
    dirty_.push_back(static_cast<int>(i));
    if (!widget_.isVisible()) {
        return; // showing the widget repaints it whole
    }
    if (burstSize_ < separateLimit) {
        ++burstSize_;
        widget_.update(ledRect(x, y));
        return;
    }
    // A text of hundreds of LEDs asks once, for the box, when the burst is over.
    addUnshown(QRect(x, y, 1, 1));
    if (!burstEndQueued_) {
        burstEndQueued_ = true;
        QMetaObject::invokeMethod(
            &widget_, [this] { endBurst(); }, Qt::QueuedConnection);
    }
}

void LedDrawing::rowChanged(int y, int x, std::uint32_t mask) {
    while (mask != 0) {
        ledChanged(x + std::countr_zero(mask), y);
        mask &= mask - 1;
    }
}

void LedDrawing::bitsChanged(int y0, int y1, const std::uint64_t* changed, int wordsPerRow) {
    // Marked for the next paint like any change, and repainted as one box: a moved
    // text changes LEDs all over its line.
    const std::size_t size = static_cast<std::size_t>(leds_.rows()) * wordsPerRow;
    if (pending_.size() != size || pendingWords_ != wordsPerRow) {
        pending_.assign(size, 0);
        pendingWords_ = wordsPerRow;
        pendingTop_ = 0;
        pendingBottom_ = -1;
    }
    int left = std::numeric_limits<int>::max();
    int right = -1;
    int top = -1;
    int bottom = -1;
    for (int y = y0; y < y1; ++y) {
        const std::uint64_t* row = changed + static_cast<std::size_t>(y - y0) * wordsPerRow;
        std::uint64_t* into = &pending_[static_cast<std::size_t>(y) * wordsPerRow];
        for (int w = 0; w < wordsPerRow; ++w) {
            if (row[w] == 0) {
                continue;
            }
            into[w] |= row[w];
            left = std::min(left, 64 * w + std::countr_zero(row[w]));
            right = std::max(right, 64 * w + 63 - std::countl_zero(row[w]));
            top = top < 0 ? y : top;
            bottom = y;
        }
    }
    if (top < 0) {
        return;
    }
    if (pendingTop_ > pendingBottom_) {
        pendingTop_ = top;
        pendingBottom_ = bottom;
    } else {
        pendingTop_ = std::min(pendingTop_, top);
        pendingBottom_ = std::max(pendingBottom_, bottom);
    }
    if (!widget_.isVisible()) {
        return; // showing the widget repaints it whole
    }
    const Layout& l = currentLayout();
    widget_.update(toLogical(l.cell(left, top) | l.cell(right, bottom)));
}

void LedDrawing::allChanged() {
    waiting_.assign(static_cast<std::size_t>(leds_.columns()) * leds_.rows(), 0);
    dirty_.clear();
    // The grid may have another size: the pending bits start again with the next change.
    pending_.clear();
    pendingTop_ = 0;
    pendingBottom_ = -1;
    invalidateAll();
}

void LedDrawing::endBurst() {
    burstEndQueued_ = false;
    burstSize_ = 0;
    if (unshown_.empty()) {
        return;
    }
    // Each rectangle painted costs about as much as copying a few thousand pixels: small
    // LEDs go as one box, large ones as their runs.
    constexpr std::int64_t pixelsPerRectangle = 4096;
    const Layout& l = currentLayout();
    std::vector<QRect> runs;
    runs.reserve(unshown_.size());
    QRect box;
    std::int64_t area = 0;
    for (const QRect& run : unshown_) {
        const QRect device = l.cell(run.left(), run.top()) | l.cell(run.right(), run.bottom());
        runs.push_back(device);
        box |= device;
        area += static_cast<std::int64_t>(device.width()) * device.height();
    }
    unshown_.clear();
    const std::int64_t spare = static_cast<std::int64_t>(box.width()) * box.height() - area;
    if (spare <= pixelsPerRectangle * static_cast<std::int64_t>(runs.size() - 1)) {
        widget_.update(toLogical(box));
        return;
    }
    QRegion changed;
    for (const QRect& run : runs) {
        changed += toLogical(run);
    }
    widget_.update(changed);
}

void LedDrawing::addUnshown(const QRect& led) {
    // The changed LEDs as runs along their rows, so that only what changed reaches the
    // screen (a rolling digit changes a part of its cell, two blinking colons nothing
    // between them); past a few dozen runs they share one box.
    constexpr std::size_t maxRuns = 64;
    for (QRect& run : unshown_) {
        if (run.top() == led.top() && run.bottom() == led.bottom() &&
            run.left() <= led.right() + 1 && led.left() <= run.right() + 1) {
            run |= led;
            return;
        }
    }
    if (unshown_.size() < maxRuns) {
        unshown_.push_back(led);
        return;
    }
    QRect all = led;
    for (const QRect& run : unshown_) {
        all |= run;
    }
    unshown_.assign(1, all);
}

void LedDrawing::dropDirty() {
    for (const int i : dirty_) {
        waiting_[static_cast<std::size_t>(i)] = 0;
    }
    dirty_.clear();
    if (pendingTop_ <= pendingBottom_) {
        const auto words = static_cast<std::size_t>(pendingWords_);
        std::fill(pending_.begin() + static_cast<std::ptrdiff_t>(pendingTop_ * words),
                  pending_.begin() + static_cast<std::ptrdiff_t>((pendingBottom_ + 1) * words), 0);
    }
    pendingTop_ = 0;
    pendingBottom_ = -1;
}

void LedDrawing::rememberPlaces() {
    // The places hold as long as the cache: whatever moves an LED redraws it whole.
    const auto columns = static_cast<std::size_t>(leds_.columns());
    const auto rows = static_cast<std::size_t>(leds_.rows());
    spriteLefts_.resize(columns);
    spriteWidths_.resize(columns);
    spriteTops_.resize(rows);
    spriteHeights_.resize(rows);
    for (std::size_t x = 0; x < columns; ++x) {
        const QRect place = layout_.sprite(static_cast<int>(x), 0);
        spriteLefts_[x] = place.left();
        spriteWidths_[x] = place.width();
    }
    for (std::size_t y = 0; y < rows; ++y) {
        const QRect place = layout_.sprite(0, static_cast<int>(y));
        spriteTops_[y] = place.top();
        spriteHeights_[y] = place.height();
    }
    placesKnown_ = true;
}

void LedDrawing::invalidateAll() {
    cacheValid_ = false;
    placesKnown_ = false;
    knownValid_ = false;
    dropDirty();
    // The whole widget is asked for: no box is owed any more.
    unshown_.clear();
    widget_.update();
}

void LedDrawing::clearSprites() {
    // unordered_map keeps its elements in place, so the last one found stays valid
    // until the map is cleared.
    sprites_.clear();
    lastSprite_ = nullptr;
    otherSprite_ = nullptr;
    rims_.clear();
}

void LedDrawing::lookChanged() {
    clearSprites();
    invalidateAll();
}

void LedDrawing::setLook(const LedLook& look) {
    if (look != look_) {
        look_ = look;
        lookChanged();
    }
}

void LedDrawing::flushPending() {
    if (pendingTop_ > pendingBottom_) {
        return;
    }
    cache_.bits(); // detach once, so drawLed may write through constBits()
    const int words = pendingWords_;
    QRect box;
    for (int y = pendingTop_; y <= pendingBottom_; ++y) {
        std::uint64_t* row = &pending_[static_cast<std::size_t>(y) * words];
        for (int w = 0; w < words; ++w) {
            for (std::uint64_t bits = row[w]; bits != 0; bits &= bits - 1) {
                const int x = 64 * w + std::countr_zero(bits);
                if (layout_.thumbnail()) {
                    box |= layout_.cell(x, y); // many LEDs share a pixel: drawn as one box
                } else if (!layout_.empty()) {
                    drawLed(x, y);
                }
            }
            row[w] = 0;
        }
    }
    if (!box.isEmpty()) {
        drawThumbnailPixels(cache_, box, {});
    }
    pendingTop_ = 0;
    pendingBottom_ = -1;
}

void LedDrawing::flushDirty() {
    flushPending();
    if (dirty_.empty()) {
        return;
    }
    cache_.bits(); // detach once, so drawLed may write through constBits()
    const int columns = leds_.columns();
    if (layout_.empty()) {
        dropDirty();
        return;
    }
    if (layout_.thumbnail()) {
        // Many LEDs share a pixel: a few are drawn one by one, more as their box.
        QRect box;
        for (const int i : dirty_) {
            waiting_[static_cast<std::size_t>(i)] = 0;
            const QRect cell = layout_.cell(i % columns, i / columns);
            if (dirty_.size() <= separateLimit) {
                drawThumbnailPixels(cache_, cell, {});
            }
            box |= cell;
        }
        if (dirty_.size() > separateLimit) {
            drawThumbnailPixels(cache_, box, {});
        }
        dirty_.clear();
        return;
    }
    for (const int i : dirty_) {
        waiting_[static_cast<std::size_t>(i)] = 0;
        drawLed(i % columns, i / columns);
    }
    dirty_.clear();
}

void LedDrawing::paint(QPainter& painter, const QRegion& region) {
    // A paint ends a burst: the next changes may ask for their own rectangles again.
    burstSize_ = 0;
    if (!ensureCache()) {
        dropDirty();
        paintWithoutCache(painter, region);
        return;
    }
    flushDirty();
    // Copied pixel for pixel in device pixels, never scaled. A tall piece goes in bands:
    // the raster engine hands a copy of more lines to its thread pool, which costs a
    // clock that repaints a tall digit many times a second more than the copy itself.
    constexpr int band = 64;
    const qreal dpr = layout_.dpr;
    painter.save();
    painter.scale(1 / dpr, 1 / dpr);
    for (const QRect& r : region) {
        const QRect piece = deviceRect(r, dpr) & cache_.rect();
        for (int top = piece.top(); top <= piece.bottom(); top += band) {
            const QRect lines(piece.left(), top, piece.width(),
                              std::min(band, piece.bottom() - top + 1));
            painter.drawImage(lines.topLeft(), cache_, lines);
        }
    }
    painter.restore();
}

QPointF LedDrawing::ledAt(const QPointF& pos) const {
    const Layout& l = currentLayout();
    if (l.columns.length <= 0 || l.rows.length <= 0) {
        return {-1, -1};
    }
    // The device pixel under the pointer belongs to the LED whose drawn cell holds it.
    // A position that is not a number is off the grid; far ones are clamped first.
    auto index = [](double device, const Axis& axis) {
        if (std::isnan(device)) {
            return qreal(-1);
        }
        const double pixel = std::clamp(std::floor(device), -1.0e7, 1.0e7);
        return static_cast<qreal>(axis.indexAt(static_cast<std::int64_t>(pixel)));
    };
    return {index(pos.x() * l.dpr, l.columns), index(pos.y() * l.dpr, l.rows)};
}

} // namespace glimmra
