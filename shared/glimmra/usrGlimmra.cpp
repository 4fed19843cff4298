#include "usrGlimmra.h"

#include "platform/codepage.h"
#include "platform/input.h"
#include "platform/twips.h"

#include <QMetaProperty>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int glyphWidth = 6;
constexpr int glyphHeight = 8;

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) {
        --q;
    }
    return q;
}

} // namespace

usrGlimmra::usrGlimmra(QWidget* parent) : QWidget(parent), charset_(glimmra::Charset::builtin()) {
    leds_.resize(static_cast<std::size_t>(columns_) * rows_);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The picture is kept in memory at device resolution; a 4K screen is the most a
    // widget can cover, whatever size a layout asks for.
    setMaximumSize(maxPixelSize, maxPixelSize);
}

void usrGlimmra::ApplyDesign(const QVariantMap& design) {
    const QMetaObject* meta = metaObject();
    for (auto it = design.constBegin(); it != design.constEnd(); ++it) {
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            QMetaProperty property = meta->property(i);
            if (QString::fromLatin1(property.name()).compare(it.key(), Qt::CaseInsensitive) == 0) {
                property.write(this, it.value());
                break;
            }
        }
    }
}

// --- grid ---------------------------------------------------------------------------

void usrGlimmra::resizeGrid(int columns, int rows) {
    columns = std::clamp(columns, 1, maxDimension);
    rows = std::clamp(rows, 1, maxDimension);
    if (columns == columns_ && rows == rows_) {
        return;
    }
    invalidateAll();
    std::vector<Led> grown(static_cast<std::size_t>(columns) * rows);
    for (int y = 0; y < std::min(rows, rows_); ++y) {
        for (int x = 0; x < std::min(columns, columns_); ++x) {
            grown[static_cast<std::size_t>(y) * columns + x] = at(x, y);
        }
    }
    leds_ = std::move(grown);
    columns_ = columns;
    rows_ = rows;
}

void usrGlimmra::SetColumns(int columns) {
    resizeGrid(columns, rows_);
}
void usrGlimmra::SetRows(int rows) {
    resizeGrid(columns_, rows);
}

// --- look -----------------------------------------------------------------------------

#define GLIMMRA_LOOK_SETTER(Name, member)                                                          \
    void usrGlimmra::Name(Color c) {                                                               \
        if (member != c) {                                                                         \
            member = c;                                                                            \
            lookChanged();                                                                         \
        }                                                                                          \
    }
GLIMMRA_LOOK_SETTER(SetBackColor, backColor_)
GLIMMRA_LOOK_SETTER(SetLedHighBackColor, highBack_)
GLIMMRA_LOOK_SETTER(SetLedHighBorderColor, highBorder_)
GLIMMRA_LOOK_SETTER(SetLedLoBackColor, loBack_)
GLIMMRA_LOOK_SETTER(SetLedLoBorderColor, loBorder_)
#undef GLIMMRA_LOOK_SETTER

void usrGlimmra::SetShape(int shape) {
    shape = std::clamp(shape, 0, 3);
    if (shape != shape_) {
        shape_ = shape;
        lookChanged();
    }
}

void usrGlimmra::SetAppearance(int appearance) {
    appearance = appearance ? 1 : 0;
    if (appearance != appearance_) {
        appearance_ = appearance;
        lookChanged();
    }
}

void usrGlimmra::SetBorderStyle(int style) {
    style = style ? 1 : 0;
    if (style != borderStyle_) {
        borderStyle_ = style;
        lookChanged();
    }
}

void usrGlimmra::SetDrawWidth(int width) {
    width = std::clamp(width, 1, 100);
    if (width != drawWidth_) {
        drawWidth_ = width;
        lookChanged();
    }
}

void usrGlimmra::SetMousePointer(int pointer) {
    mousePointer_ = pointer;
    applyCursor();
}

void usrGlimmra::SetMouseIcon(const QPixmap& icon) {
    mouseIcon_ = icon;
    applyCursor();
}

void usrGlimmra::applyCursor() {
    switch (mousePointer_) {
    case 2:
        setCursor(Qt::CrossCursor);
        break;
    case 99:
        if (!mouseIcon_.isNull()) {
            setCursor(QCursor(mouseIcon_));
        } else {
            unsetCursor();
        }
        break;
    default:
        unsetCursor();
        break;
    }
}

// --- twips ---------------------------------------------------------------------------------

// Twips set by a window read back exactly while the pixel geometry they gave holds.
double usrGlimmra::twipsOf(int index, int pixels) const {
    return placedPixels_[index] == pixels ? placedTwips_[index] : platform::toTwips(pixels);
}

void usrGlimmra::placeTwips(int index, double twips) {
    const int pixels =
        index < 2 ? platform::toPixels(twips) : std::max(0, platform::toPixels(twips));
    placedTwips_[index] = twips;
    placedPixels_[index] = pixels;
    switch (index) {
    case 0:
        move(pixels, y());
        break;
    case 1:
        move(x(), pixels);
        break;
    case 2:
        resize(pixels, height());
        break;
    default:
        resize(width(), pixels);
        break;
    }
}

double usrGlimmra::Left() const {
    return twipsOf(0, x());
}
double usrGlimmra::Top() const {
    return twipsOf(1, y());
}
double usrGlimmra::Width() const {
    return twipsOf(2, width());
}
double usrGlimmra::Height() const {
    return twipsOf(3, height());
}
void usrGlimmra::SetLeft(double twips) {
    placeTwips(0, twips);
}
void usrGlimmra::SetTop(double twips) {
    placeTwips(1, twips);
}
void usrGlimmra::SetWidth(double twips) {
    placeTwips(2, twips);
}
void usrGlimmra::SetHeight(double twips) {
    placeTwips(3, twips);
}

// --- text ----------------------------------------------------------------------------------

void usrGlimmra::PrintChar(int x, int y, int code) {
    const glimmra::Glyph& glyph = charset_.glyph(code);
    // Double width and height make every glyph LED a 2 x 2 block.
    const int sx = doubleWidth_ ? 2 : 1;
    const int sy = doubleHeight_ ? 2 : 1;
    const std::int64_t left = x;
    const std::int64_t top = y;
    if (left + 6 * sx <= 0 || top + 8 * sy <= 0 || left >= columns_ || top >= rows_) {
        return;
    }
    for (int gc = 0; gc < glyphWidth; ++gc) {
        const unsigned bits = glyph[static_cast<std::size_t>(gc)];
        for (int dx = 0; dx < sx; ++dx) {
            const std::int64_t cx = left + gc * sx + dx;
            if (cx < 0 || cx >= columns_) {
                continue;
            }
            for (int gr = 0; gr < glyphHeight; ++gr) {
                const bool lit = ((bits >> gr) & 1u) != static_cast<unsigned>(inverted_);
                for (int dy = 0; dy < sy; ++dy) {
                    const std::int64_t cy = top + gr * sy + dy;
                    if (cy < 0 || cy >= rows_) {
                        continue;
                    }
                    Led& led = at(static_cast<int>(cx), static_cast<int>(cy));
                    if (led.lit != lit) {
                        led.lit = lit;
                        changed(static_cast<int>(cx), static_cast<int>(cy));
                    }
                }
            }
        }
    }
}

void usrGlimmra::PrintText(int x, int y, const QString& text) {
    // Each UTF-16 unit is one cell, so that a text's width is six LEDs per character.
    // Only cells that touch the grid cost work: the leading cells left of it and the
    // lines above it are skipped by arithmetic.
    const std::int64_t n = text.size();
    const std::int64_t cw = glyphWidth * (doubleWidth_ ? 2 : 1);
    const std::int64_t ch = glyphHeight * (doubleHeight_ ? 2 : 1);
    const std::int64_t lastColumn = columns_ - 1;
    const std::int64_t cellsPerLine = lastColumn / cw + 1;
    std::int64_t i = 0;
    std::int64_t pos = x;
    std::int64_t top = y;
    if (pos < 0) {
        const std::int64_t left = std::min(floorDiv(-pos, cw), n);
        i += left;
        pos += left * cw;
    }
    while (i < n) {
        if (pos > lastColumn) {
            pos = 0;
            top += ch;
        }
        if (top >= rows_) {
            break;
        }
        if (top + ch <= 0) {
            i += (lastColumn - pos) / cw + 1;
            pos = lastColumn + 1;
            if (i >= n) {
                break;
            }
            const std::int64_t linesAbove = std::max<std::int64_t>(0, floorDiv(-top, ch) - 1);
            const std::int64_t skip = std::min(linesAbove, (n - i) / cellsPerLine);
            i += skip * cellsPerLine;
            top += skip * ch;
            continue;
        }
        const QChar c = text.at(static_cast<qsizetype>(i));
        const auto code = platform::unicodeToCp1252(c.isSurrogate() ? 0xFFFD : c.unicode());
        PrintChar(static_cast<int>(pos), static_cast<int>(top), code.value_or('?'));
        ++i;
        pos += cw;
    }
}

void usrGlimmra::DefineChar(int code, std::uint8_t b0, std::uint8_t b1, std::uint8_t b2,
                            std::uint8_t b3, std::uint8_t b4, std::uint8_t b5) {
    charset_.setGlyph(code, {b0, b1, b2, b3, b4, b5});
}

glimmra::CharsetResult usrGlimmra::LoadCharset(const QString& fileName) {
    return charset_.load(fileName);
}

glimmra::CharsetResult usrGlimmra::SaveCharset(const QString& fileName) const {
    return charset_.save(fileName);
}

// --- LEDs -----------------------------------------------------------------------------------

void usrGlimmra::SetLed(int x, int y, bool state) {
    if (!onGrid(x, y)) {
        return;
    }
    Led& led = at(x, y);
    if (led.lit != state) {
        led.lit = state;
        changed(x, y);
    }
}

bool usrGlimmra::GetLed(int x, int y) const {
    return onGrid(x, y) && at(x, y).lit;
}

bool usrGlimmra::ToggleLed(int x, int y) {
    if (!onGrid(x, y)) {
        return false;
    }
    SetLed(x, y, !at(x, y).lit);
    return at(x, y).lit;
}

void usrGlimmra::SetAllLeds(bool state) {
    for (Led& led : leds_) {
        led.lit = state;
    }
    invalidateAll();
}

void usrGlimmra::SetLedBackColor(int x, int y, Color c) {
    if (!onGrid(x, y)) {
        return;
    }
    Led& led = at(x, y);
    if (!led.ownBack || led.back != c) {
        led.ownBack = true;
        led.back = c;
        changed(x, y);
    }
}

void usrGlimmra::SetLedBorderColor(int x, int y, Color c) {
    if (!onGrid(x, y)) {
        return;
    }
    Led& led = at(x, y);
    if (!led.ownBorder || led.border != c) {
        led.ownBorder = true;
        led.border = c;
        changed(x, y);
    }
}

usrGlimmra::Color usrGlimmra::GetLedBackColor(int x, int y) const {
    if (!onGrid(x, y)) {
        return 0;
    }
    const Led& led = at(x, y);
    return led.ownBack ? led.back : loBack_;
}

usrGlimmra::Color usrGlimmra::GetLedBorderColor(int x, int y) const {
    if (!onGrid(x, y)) {
        return 0;
    }
    const Led& led = at(x, y);
    return led.ownBorder ? led.border : loBorder_;
}

void usrGlimmra::SetLedVisible(int x, int y, bool visible) {
    if (!onGrid(x, y)) {
        return;
    }
    Led& led = at(x, y);
    if (led.visible != visible) {
        led.visible = visible;
        changed(x, y);
    }
}

bool usrGlimmra::GetLedVisible(int x, int y) const {
    return onGrid(x, y) && at(x, y).visible;
}

void usrGlimmra::Clear() {
    for (Led& led : leds_) {
        led.lit = false;
        led.ownBack = false;
        led.ownBorder = false;
        led.back = 0;
        led.border = 0;
    }
    invalidateAll();
}

void usrGlimmra::shiftPattern(int dx, int dy, bool wrap) {
    // Visibility belongs to the place, not to the pattern, so it stays where it is.
    invalidateAll();
    std::vector<Led> moved(leds_.size());
    for (int y = 0; y < rows_; ++y) {
        for (int x = 0; x < columns_; ++x) {
            int sx = x - dx;
            int sy = y - dy;
            Led& target = moved[static_cast<std::size_t>(y) * columns_ + x];
            if (wrap) {
                sx = (sx + columns_) % columns_;
                sy = (sy + rows_) % rows_;
            }
            if (onGrid(sx, sy)) {
                target = at(sx, sy);
            }
            target.visible = at(x, y).visible;
        }
    }
    leds_ = std::move(moved);
}

void usrGlimmra::RotateUp() {
    shiftPattern(0, -1, true);
}
void usrGlimmra::RotateDown() {
    shiftPattern(0, 1, true);
}
void usrGlimmra::RotateLeft() {
    shiftPattern(-1, 0, true);
}
void usrGlimmra::RotateRight() {
    shiftPattern(1, 0, true);
}
void usrGlimmra::MoveUp() {
    shiftPattern(0, -1, false);
}
void usrGlimmra::MoveDown() {
    shiftPattern(0, 1, false);
}
void usrGlimmra::MoveLeft() {
    shiftPattern(-1, 0, false);
}
void usrGlimmra::MoveRight() {
    shiftPattern(1, 0, false);
}

// --- drawing ----------------------------------------------------------------------------

int usrGlimmra::frameWidth() const {
    if (!borderStyle_) {
        return 0;
    }
    return appearance_ ? 2 : 1;
}

QRect usrGlimmra::gridArea() const {
    // In device pixels of the cache.
    const qreal dpr = devicePixelRatioF();
    const int f = static_cast<int>(std::lround(frameWidth() * dpr));
    const int w = static_cast<int>(std::lround(width() * dpr));
    const int h = static_cast<int>(std::lround(height() * dpr));
    return QRect(f, f, std::max(0, w - 2 * f), std::max(0, h - 2 * f));
}

static QRect cellRect(const QRect& area, int columns, int rows, int x, int y) {
    // LEDs spread evenly: each edge is rounded down from the exact division.
    const std::int64_t w = area.width();
    const std::int64_t h = area.height();
    const int x0 = static_cast<int>(x * w / columns);
    const int x1 = static_cast<int>((x + 1) * w / columns);
    const int y0 = static_cast<int>(y * h / rows);
    const int y1 = static_cast<int>((y + 1) * h / rows);
    return QRect(area.left() + x0, area.top() + y0, x1 - x0, y1 - y0);
}

QRect usrGlimmra::LedRect(int x, int y) const {
    const QRect r = cellRect(gridArea(), columns_, rows_, x, y);
    const qreal dpr = devicePixelRatioF();
    return QRectF(r.x() / dpr, r.y() / dpr, r.width() / dpr, r.height() / dpr).toAlignedRect();
}

std::size_t usrGlimmra::SpriteKeyHash::operator()(const SpriteKey& k) const {
    std::uint64_t h = (static_cast<std::uint64_t>(k.width) << 48) ^
                      (static_cast<std::uint64_t>(k.height) << 32) ^ k.fill;
    h ^= static_cast<std::uint64_t>(k.rim) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(h ^ (h >> 29));
}

const QImage& usrGlimmra::sprite(int width, int height, Color fill, Color rim) {
    const SpriteKey key{width, height, fill, rim};
    if (lastSprite_ && lastSpriteKey_ == key) {
        return *lastSprite_;
    }
    const auto found = sprites_.find(key);
    if (found != sprites_.end()) {
        lastSpriteKey_ = key;
        lastSprite_ = &found->second;
        return found->second;
    }
    if (sprites_.size() > 4096) {
        // Thousands of own colours: start again rather than grow without bound.
        clearSprites();
    }
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(glimmra::toQColor(backColor_));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal pen =
        std::min<qreal>(drawWidth_ * devicePixelRatioF(), std::min(width, height) / 3.0);
    QRectF body(0, 0, width, height);
    if (shape_ != 0) {
        // A gap between neighbours; square and circle keep their aspect.
        const qreal side = std::min(body.width(), body.height());
        const qreal bw = (shape_ == 2 ? body.width() : side) * 0.86;
        const qreal bh = (shape_ == 2 ? body.height() : side) * 0.86;
        body = QRectF(body.center().x() - bw / 2, body.center().y() - bh / 2, bw, bh);
    }
    if (body.width() < 2.5 || body.height() < 2.5) {
        painter.fillRect(body, glimmra::toQColor(fill));
    } else {
        const QRectF inner = body.adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
        painter.setPen(
            QPen(glimmra::toQColor(rim), pen, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(glimmra::toQColor(fill));
        if (shape_ == 0 || shape_ == 1) {
            painter.drawRect(inner);
        } else {
            painter.drawEllipse(inner);
        }
    }
    painter.end();
    const QImage& made = sprites_.emplace(key, std::move(image)).first->second;
    lastSpriteKey_ = key;
    lastSprite_ = &made;
    return made;
}

void usrGlimmra::drawLed(const QRect& area, int x, int y) {
    const QRect cell = cellRect(area, columns_, rows_, x, y).intersected(cache_.rect());
    if (cell.isEmpty()) {
        return;
    }
    // Callers hold the cache detached: constBits() does not copy, and writing through
    // it is safe because this widget is the image's only owner.
    uchar* const bits = const_cast<uchar*>(cache_.constBits());
    const qsizetype bytesPerLine = cache_.bytesPerLine();
    uchar* first = bits + cell.top() * bytesPerLine + static_cast<qsizetype>(cell.left()) * 4;
    const Led& led = at(x, y);
    if (!led.visible) {
        const QRgb background = glimmra::toQColor(backColor_).rgb();
        for (int r = 0; r < cell.height(); ++r) {
            auto* line = reinterpret_cast<QRgb*>(first + r * bytesPerLine);
            std::fill(line, line + cell.width(), background);
        }
        return;
    }
    Color fill = led.lit ? highBack_ : loBack_;
    Color rim = led.lit ? highBorder_ : loBorder_;
    if (!led.lit) {
        // An unlit LED with own colours shows them; a lit one shows the lit colours.
        if (led.ownBack) {
            fill = led.back;
        }
        if (led.ownBorder) {
            rim = led.border;
        }
    }
    // Every LED of one size and colour looks the same: copy its picture in.
    const QImage& picture = sprite(cell.width(), cell.height(), fill, rim);
    const uchar* source = picture.constBits();
    const qsizetype sourceLine = picture.bytesPerLine();
    const std::size_t rowBytes = static_cast<std::size_t>(cell.width()) * 4;
    for (int r = 0; r < cell.height(); ++r) {
        std::memcpy(first + r * bytesPerLine, source + r * sourceLine, rowBytes);
    }
}

void usrGlimmra::ensureCache() {
    const qreal dpr = devicePixelRatioF();
    const QSize device(static_cast<int>(std::lround(width() * dpr)),
                       static_cast<int>(std::lround(height() * dpr)));
    if (cacheValid_ && cache_.size() == device) {
        return;
    }
    cacheValid_ = false;
    dropDirty();
    if (device.isEmpty()) {
        cache_ = QImage();
        return;
    }
    if (cache_.size() != device) {
        cache_ = QImage(device, QImage::Format_RGB32);
        clearSprites();
    }
    if (spriteDpr_ != dpr) {
        spriteDpr_ = dpr;
        clearSprites();
    }
    cache_.fill(glimmra::toQColor(backColor_));
    const int f = static_cast<int>(std::lround(frameWidth() * dpr));
    if (f > 0) {
        QPainter painter(&cache_);
        const QRect all(0, 0, device.width(), device.height());
        auto edge = [&](const QRect& r, int t, const QColor& topLeft, const QColor& bottomRight) {
            painter.fillRect(QRect(r.left(), r.top(), r.width(), t), topLeft);
            painter.fillRect(QRect(r.left(), r.top(), t, r.height()), topLeft);
            painter.fillRect(QRect(r.left(), r.bottom() - t + 1, r.width(), t), bottomRight);
            painter.fillRect(QRect(r.right() - t + 1, r.top(), t, r.height()), bottomRight);
        };
        if (appearance_) {
            // Sunken: dark above and left, light below and right, two lines deep.
            const int half = std::max(1, f / 2);
            edge(all, half, QColor(0x80, 0x80, 0x80), QColor(0xFF, 0xFF, 0xFF));
            edge(all.adjusted(half, half, -half, -half), half, QColor(0x40, 0x40, 0x40),
                 QColor(0xC0, 0xC0, 0xC0));
        } else {
            edge(all, f, Qt::black, Qt::black);
        }
    }
    const QRect area = gridArea();
    cache_.bits(); // detach once, so drawLed may write through constBits()
    for (int y = 0; y < rows_; ++y) {
        for (int x = 0; x < columns_; ++x) {
            drawLed(area, x, y);
        }
    }
    cacheValid_ = true;
}

namespace {
// Up to this many changes in one burst repaint their own rectangles; more, the box
// around them all.
constexpr std::size_t separateLimit = 32;
} // namespace

void usrGlimmra::changed(int x, int y) {
    // Drawn into the cache at the next paint.
    Led& led = at(x, y);
    if (led.dirty) {
        return;
    }
    led.dirty = true;
    dirty_.push_back(y * columns_ + x);
    if (!isVisible()) {
        return;
    }
    if (dirty_.size() <= separateLimit) {
        update(LedRect(x, y));
    } else if (!updateQueued_) {
        // A text of hundreds of LEDs asks once, for the box, when the burst is over.
        updateQueued_ = true;
        QMetaObject::invokeMethod(this, &usrGlimmra::requestRepaint, Qt::QueuedConnection);
    }
}

void usrGlimmra::requestRepaint() {
    updateQueued_ = false;
    if (!cacheValid_ || dirty_.size() <= separateLimit || !isVisible()) {
        return;
    }
    const QRect area = gridArea();
    const qreal dpr = devicePixelRatioF();
    QRect box;
    for (const int i : dirty_) {
        const QRect r = cellRect(area, columns_, rows_, i % columns_, i / columns_);
        box |= QRectF(r.x() / dpr, r.y() / dpr, r.width() / dpr, r.height() / dpr).toAlignedRect();
    }
    update(box);
}

void usrGlimmra::dropDirty() {
    for (const int i : dirty_) {
        leds_[static_cast<std::size_t>(i)].dirty = false;
    }
    dirty_.clear();
}

void usrGlimmra::invalidateAll() {
    cacheValid_ = false;
    dropDirty();
    update();
}

void usrGlimmra::clearSprites() {
    // unordered_map keeps its elements in place, so the last one found stays valid
    // until the map is cleared.
    sprites_.clear();
    lastSprite_ = nullptr;
}

void usrGlimmra::lookChanged() {
    clearSprites();
    invalidateAll();
}

void usrGlimmra::flushDirty() {
    if (dirty_.empty()) {
        return;
    }
    const QRect area = gridArea();
    cache_.bits(); // detach once, so drawLed may write through constBits()
    for (const int i : dirty_) {
        leds_[static_cast<std::size_t>(i)].dirty = false;
        drawLed(area, i % columns_, i / columns_);
    }
    dirty_.clear();
}

void usrGlimmra::paintEvent(QPaintEvent* event) {
    ensureCache();
    QPainter painter(this);
    if (cache_.isNull()) {
        return;
    }
    flushDirty();
    const qreal dpr = devicePixelRatioF();
    for (const QRect& r : event->region()) {
        const QRectF source(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr);
        painter.drawImage(QRectF(r), cache_, source);
    }
}

void usrGlimmra::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    lookChanged();
}

void usrGlimmra::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        // A system background colour follows the palette.
        lookChanged();
    }
}

// --- mouse ---------------------------------------------------------------------------------

QPointF usrGlimmra::ledAt(const QPointF& pos) const {
    const QRect area = gridArea();
    const qreal dpr = devicePixelRatioF();
    if (area.isEmpty()) {
        return {-1, -1};
    }
    // The device pixel under the pointer belongs to the LED whose drawn cell holds it:
    // cell n covers [floor(n * size / count), floor((n + 1) * size / count)).
    auto index = [](double device, int origin, int size, int count) {
        const double pixel = std::clamp(std::floor(device) - origin, -1.0e7, 1.0e7);
        const std::int64_t p = static_cast<std::int64_t>(pixel);
        return static_cast<qreal>(floorDiv((p + 1) * count - 1, size));
    };
    return {index(pos.x() * dpr, area.left(), area.width(), columns_),
            index(pos.y() * dpr, area.top(), area.height(), rows_)};
}

void usrGlimmra::mousePressEvent(QMouseEvent* event) {
    const QPointF led = ledAt(event->position());
    emit MouseDown(platform::buttonValue(event->button()),
                   platform::modifierMask(event->modifiers()), static_cast<float>(led.x()),
                   static_cast<float>(led.y()));
}

void usrGlimmra::mouseMoveEvent(QMouseEvent* event) {
    const QPointF led = ledAt(event->position());
    emit MouseMove(platform::buttonMask(event->buttons()),
                   platform::modifierMask(event->modifiers()), static_cast<float>(led.x()),
                   static_cast<float>(led.y()));
}

void usrGlimmra::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF led = ledAt(event->position());
    emit MouseUp(platform::buttonValue(event->button()), platform::modifierMask(event->modifiers()),
                 static_cast<float>(led.x()), static_cast<float>(led.y()));
}
