#include "led_pictures.h"

#include "led_thumbnail.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace glimmra {

namespace {

// A larger LED is drawn each time rather than kept as a picture (4 MiB).
constexpr std::int64_t maxSpritePixels = 1024 * 1024;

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

// A sprite's row into the picture of the grid. Most rows are a few dozen bytes, and a moving text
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

} // namespace

void LedPictures::setLayout(const LedLayout& layout) {
    layout_ = layout;
    if (dpr_ != layout.dpr) {
        dpr_ = layout.dpr;
        clear();
    }
}

std::size_t LedPictures::SpriteKeyHash::operator()(const SpriteKey& k) const {
    std::uint64_t h = (static_cast<std::uint64_t>(k.width) << 48) ^
                      (static_cast<std::uint64_t>(k.height) << 32) ^ k.fill;
    h ^= static_cast<std::uint64_t>(k.rim) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(h ^ (h >> 29));
}

QMargins LedPictures::rimFor(int width, int height) const {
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

QMargins LedPictures::tiledRim(int wanted) const {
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

void LedPictures::paintLed(QPainter& painter, const QRect& place, Color fill, Color rim) const {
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

const QImage* LedPictures::sprite(int width, int height, Color fill, Color rim) {
    if (static_cast<std::int64_t>(width) * height > maxSpritePixels) {
        return nullptr;
    }
    const SpriteKey key{width, height, fill, rim};
    if (recent_[last_].image && recent_[last_].key == key) {
        return recent_[last_].image;
    }
    // Switching between the two last ones moves no keys.
    const int other = 1 - last_;
    if (recent_[other].image && recent_[other].key == key) {
        last_ = other;
        return recent_[other].image;
    }
    const auto found = sprites_.find(key);
    if (found != sprites_.end()) {
        recent_[other] = {key, &found->second};
        last_ = other;
        return &found->second;
    }
    if (sprites_.size() > 4096) {
        // Thousands of own colours: start again rather than grow without bound.
        clear();
    }
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) {
        return nullptr;
    }
    QPainter painter(&image);
    paintLed(painter, image.rect(), fill, rim);
    painter.end();
    const QImage* made = &sprites_.emplace(key, std::move(image)).first->second;
    recent_[1 - last_] = {key, made};
    last_ = 1 - last_;
    return made;
}

bool LedPictures::ledColours(int x, int y, Color& fill, Color& rim) const {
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

void LedPictures::drawLed(QImage& target, const QRect& place, int x, int y) {
    if (copyLed(target, place, x, y)) {
        return;
    }
    Color fill = 0;
    Color rim = 0;
    ledColours(x, y, fill, rim);
    QPainter painter(&target);
    paintLed(painter, place, fill, rim);
}

bool LedPictures::copyLed(QImage& target, const QRect& place, int x, int y) {
    if (place.isEmpty()) {
        return true;
    }
    // Callers hold the target detached: constBits() does not copy, and writing through
    // it is safe because they are the image's only owner.
    uchar* const bits = const_cast<uchar*>(target.constBits());
    const qsizetype bytesPerLine = target.bytesPerLine();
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
        return true;
    }
    // Every LED of one colour looks the same: copy its picture in.
    const QImage* picture = sprite(place.width(), place.height(), fill, rim);
    if (!picture) {
        return false;
    }
    const uchar* source = picture->constBits();
    const qsizetype sourceLine = picture->bytesPerLine();
    const std::size_t rowBytes = static_cast<std::size_t>(place.width()) * 4;
    for (int r = 0; r < place.height(); ++r) {
        copyRow(first + r * bytesPerLine, source + r * sourceLine, rowBytes);
    }
    return true;
}

void LedPictures::drawThumbnail(QImage& target, const QRect& pixels,
                                const QPoint& targetOrigin) const {
    drawThumbnailPixels(leds_, look_, layout_, target, pixels, targetOrigin);
}

void LedPictures::drawFrame(QPainter& painter) const {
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

void LedPictures::clear() {
    // unordered_map keeps its elements in place, so the last one found stays valid
    // until the map is cleared.
    sprites_.clear();
    recent_[0].image = nullptr;
    recent_[1].image = nullptr;
    rims_.clear();
}

} // namespace glimmra
