#include "led_drawing.h"

#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace glimmra {

namespace {

// A cache above this many device pixels (256 MiB) is not made; such a widget is drawn
// straight onto the screen. A maximised widget on an 8K screen still gets its cache.
constexpr std::int64_t maxCachePixels = std::int64_t{8192} * 8192;

// A larger LED is drawn each time rather than kept as a picture (4 MiB).
constexpr std::int64_t maxSpritePixels = 1024 * 1024;

// Up to this many changes in one burst repaint their own rectangles; more, the box
// around the rest.
constexpr int separateLimit = 32;

QRgb rgbOf(glimmra::Color c) {
    return glimmra::toQColor(c).rgb();
}

} // namespace

LedDrawing::LedDrawing(QWidget& widget, const LedMatrix& leds) : widget_(widget), leds_(leds) {
    waiting_.assign(static_cast<std::size_t>(leds_.columns()) * leds_.rows(), 0);
}

int LedDrawing::Axis::start(int i) const {
    // The leftover pixels, fewer than the LEDs, go one each into evenly spread gaps.
    const std::int64_t extra = length - static_cast<std::int64_t>(count) * ledSize();
    const std::int64_t spread = count > 1 ? i * extra / (count - 1) : 0;
    return origin + static_cast<int>(static_cast<std::int64_t>(i) * ledSize() + spread);
}

std::int64_t LedDrawing::Axis::indexAt(std::int64_t pixel) const {
    const std::int64_t p = pixel - origin;
    if (length <= 0) {
        return p < 0 ? -1 : count; // the frame leaves no room: every pixel is off the grid
    }
    if (p < 0 || p >= length) {
        // Off the grid the cells go on at the average pitch.
        return floorDiv(p * count, length);
    }
    int lo = 0;
    int hi = count - 1;
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (start(mid) <= pixel) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    return lo;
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
    l.device = QSize(static_cast<int>(std::lround(widget_.width() * l.dpr)),
                     static_cast<int>(std::lround(widget_.height() * l.dpr)));
    // The grid lies inside the frame, so the frame never covers an LED.
    l.frame = static_cast<int>(std::lround(frameWidth() * l.dpr));
    l.columns = {l.frame, std::max(0, l.device.width() - 2 * l.frame), leds_.columns()};
    l.rows = {l.frame, std::max(0, l.device.height() - 2 * l.frame), leds_.rows()};
    return l;
}

QRect LedDrawing::Layout::cell(int x, int y) const {
    const int left = columns.start(x);
    const int top = rows.start(y);
    return QRect(left, top, columns.end(x) - left, rows.end(y) - top);
}

QRect LedDrawing::Layout::sprite(int x, int y) const {
    return QRect(columns.start(x), rows.start(y), columns.ledSize(), rows.ledSize());
}

QSize LedDrawing::Layout::shapeGap() const {
    // Shapes 1 to 3 keep a seventh of the pitch between neighbours. The leftover
    // pixels between the cells give part of it, but only what every gap gets counts:
    // a gap that gets none must still part its two LEDs.
    const double pitchX = static_cast<double>(columns.length) / columns.count;
    const double pitchY = static_cast<double>(rows.length) / rows.count;
    const double wanted = std::min(pitchX, pitchY) * 0.14;
    auto own = [&](const Axis& axis) {
        const int extra = axis.length - axis.count * axis.ledSize();
        const int everyGap = axis.count > 1 ? extra / (axis.count - 1) : 0;
        return std::max(0, static_cast<int>(std::lround(wanted - everyGap)));
    };
    return {own(columns), own(rows)};
}

QRect LedDrawing::toLogical(const QRect& device) const {
    const qreal dpr = widget_.devicePixelRatioF();
    return QRectF(device.x() / dpr, device.y() / dpr, device.width() / dpr, device.height() / dpr)
        .toAlignedRect();
}

QRect LedDrawing::ledRect(int x, int y) const {
    return toLogical(layout().cell(x, y));
}

std::size_t LedDrawing::SpriteKeyHash::operator()(const SpriteKey& k) const {
    std::uint64_t h = (static_cast<std::uint64_t>(k.width) << 48) ^
                      (static_cast<std::uint64_t>(k.height) << 32) ^ k.fill;
    h ^= static_cast<std::uint64_t>(k.rim) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(h ^ (h >> 29));
}

void LedDrawing::paintLed(QPainter& painter, const QRect& place, Color fill, Color rim) const {
    const int width = place.width();
    const int height = place.height();
    painter.fillRect(place, glimmra::toQColor(look_.backColor));
    // The body lies on whole pixels, so every edge is crisp.
    QRect body = place;
    if (look_.shape != 0) {
        const QSize gap = layout_.shapeGap();
        if (look_.shape == 2) {
            body = QRect(place.left() + gap.width() / 2, place.top() + gap.height() / 2,
                         width - gap.width(), height - gap.height());
        } else {
            const int side = std::max(0, std::min(width - gap.width(), height - gap.height()));
            body = QRect(place.left() + (width - side) / 2, place.top() + (height - side) / 2, side,
                         side);
        }
    }
    // A rim never takes more than a third of the body, so the fill shows at its centre.
    const int rimWidth = std::max(1, static_cast<int>(std::lround(look_.drawWidth * layout_.dpr)));
    const int pen = std::min(rimWidth, std::min(body.width(), body.height()) / 3);
    const QRect inner = body.adjusted(pen, pen, -pen, -pen);
    const QColor fillColour = glimmra::toQColor(fill);
    const QColor rimColour = glimmra::toQColor(rim);
    if (look_.shape >= 2 && std::min(body.width(), body.height()) >= 7) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(rimColour);
        painter.drawEllipse(QRectF(body));
        painter.setBrush(fillColour);
        painter.drawEllipse(QRectF(inner));
        painter.restore();
        return;
    }
    painter.fillRect(body, rimColour);
    painter.fillRect(inner, fillColour);
    if (look_.shape >= 2 && std::min(body.width(), body.height()) >= 4) {
        // Too small for a curve: a round LED loses its corner pixels.
        const QColor back = glimmra::toQColor(look_.backColor);
        for (const QPoint& corner :
             {body.topLeft(), body.topRight(), body.bottomLeft(), body.bottomRight()}) {
            painter.fillRect(QRect(corner, QSize(1, 1)), back);
        }
    }
}

const QImage* LedDrawing::sprite(int width, int height, Color fill, Color rim) {
    if (static_cast<std::int64_t>(width) * height > maxSpritePixels) {
        return nullptr;
    }
    const SpriteKey key{width, height, fill, rim};
    if (lastSprite_ && lastSpriteKey_ == key) {
        return lastSprite_;
    }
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

void LedDrawing::drawLed(int x, int y) {
    const QRect place = layout_.sprite(x, y);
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
        std::memcpy(first + r * bytesPerLine, source + r * sourceLine, rowBytes);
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
    dropDirty();
    if (device.isEmpty() ||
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
    for (int y = 0; y < leds_.rows(); ++y) {
        for (int x = 0; x < leds_.columns(); ++x) {
            drawLed(x, y);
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
        const QRect r = QRect(QPoint(static_cast<int>(std::floor(logical.left() * dpr)),
                                     static_cast<int>(std::floor(logical.top() * dpr))),
                              QPoint(static_cast<int>(std::ceil((logical.right() + 1) * dpr)) - 1,
                                     static_cast<int>(std::ceil((logical.bottom() + 1) * dpr)) - 1))
                            .intersected(QRect(QPoint(0, 0), device));
        if (r.isEmpty()) {
            continue;
        }
        painter.save();
        painter.setClipRect(r);
        painter.fillRect(r, QColor::fromRgb(background));
        drawFrame(painter);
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
    unshown_ |= QRect(x, y, 1, 1);
    if (!burstEndQueued_) {
        burstEndQueued_ = true;
        QMetaObject::invokeMethod(
            &widget_, [this] { endBurst(); }, Qt::QueuedConnection);
    }
}

void LedDrawing::allChanged() {
    waiting_.assign(static_cast<std::size_t>(leds_.columns()) * leds_.rows(), 0);
    dirty_.clear();
    invalidateAll();
}

void LedDrawing::endBurst() {
    burstEndQueued_ = false;
    burstSize_ = 0;
    if (unshown_.isEmpty()) {
        return;
    }
    const Layout l = layout();
    const QRect first = l.cell(unshown_.left(), unshown_.top());
    const QRect last = l.cell(unshown_.right(), unshown_.bottom());
    unshown_ = QRect();
    widget_.update(toLogical(first | last));
}

void LedDrawing::dropDirty() {
    for (const int i : dirty_) {
        waiting_[static_cast<std::size_t>(i)] = 0;
    }
    dirty_.clear();
}

void LedDrawing::invalidateAll() {
    cacheValid_ = false;
    dropDirty();
    // The whole widget is asked for: no box is owed any more.
    unshown_ = QRect();
    widget_.update();
}

void LedDrawing::clearSprites() {
    // unordered_map keeps its elements in place, so the last one found stays valid
    // until the map is cleared.
    sprites_.clear();
    lastSprite_ = nullptr;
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

void LedDrawing::flushDirty() {
    if (dirty_.empty()) {
        return;
    }
    cache_.bits(); // detach once, so drawLed may write through constBits()
    const int columns = leds_.columns();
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
    const qreal dpr = layout_.dpr;
    for (const QRect& r : region) {
        const QRectF source(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr);
        painter.drawImage(QRectF(r), cache_, source);
    }
}

QPointF LedDrawing::ledAt(const QPointF& pos) const {
    const Layout l = layout();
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
