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
    if (code < 0 || code >= glimmra::glyphCount) {
        return;
    }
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

const QByteArray& usrGlimmra::codesOf(const QString& text) {
    // The same string again (shared, so unchanged) or an equal one: its codes as before.
    const bool same = text.size() == lastText_.size() &&
                      (text.constData() == lastText_.constData() || text == lastText_);
    if (!same) {
        lastCodes_ = platform::toCp1252(text);
    }
    lastText_ = text;
    return lastCodes_;
}

void usrGlimmra::PrintText(int x, int y, const QString& text) {
    // One cell per character, as the programs count a text's width. Only cells that
    // touch the grid cost work: the leading cells left of it and the lines above it
    // are skipped by arithmetic.
    const QByteArray& codes = codesOf(text);
    const std::int64_t n = codes.size();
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
        const auto code = static_cast<unsigned char>(codes.at(static_cast<qsizetype>(i)));
        PrintChar(static_cast<int>(pos), static_cast<int>(top), code);
        ++i;
        pos += cw;
    }
}

void usrGlimmra::DefineChar(int code, std::uint8_t b0, std::uint8_t b1, std::uint8_t b2,
                            std::uint8_t b3, std::uint8_t b4, std::uint8_t b5) {
    if (code < 0 || code >= glimmra::glyphCount) {
        return;
    }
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

namespace {

// A cache above this many device pixels (256 MiB) is not made; such a widget is drawn
// straight onto the screen. A maximised widget on an 8K screen still gets its cache.
constexpr std::int64_t maxCachePixels = std::int64_t{8192} * 8192;

// A larger LED is drawn each time rather than kept as a picture (4 MiB).
constexpr std::int64_t maxSpritePixels = 1024 * 1024;

// Up to this many changes in one burst repaint their own rectangles; more, the box
// around the rest.
constexpr int separateLimit = 32;

QRgb rgbOf(platform::Color c) {
    return platform::toQColor(c).rgb();
}

} // namespace

int usrGlimmra::Axis::start(int i) const {
    // The leftover pixels, fewer than the LEDs, go one each into evenly spread gaps.
    const std::int64_t extra = length - static_cast<std::int64_t>(count) * ledSize();
    const std::int64_t spread = count > 1 ? i * extra / (count - 1) : 0;
    return origin + static_cast<int>(static_cast<std::int64_t>(i) * ledSize() + spread);
}

std::int64_t usrGlimmra::Axis::indexAt(std::int64_t pixel) const {
    const std::int64_t p = pixel - origin;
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

int usrGlimmra::frameWidth() const {
    if (!borderStyle_) {
        return 0;
    }
    return appearance_ ? 2 : 1;
}

usrGlimmra::Layout usrGlimmra::layout() const {
    Layout l;
    l.dpr = devicePixelRatioF();
    l.device = QSize(static_cast<int>(std::lround(width() * l.dpr)),
                     static_cast<int>(std::lround(height() * l.dpr)));
    // The grid lies inside the frame, so the frame never covers an LED.
    l.frame = static_cast<int>(std::lround(frameWidth() * l.dpr));
    l.columns = {l.frame, std::max(0, l.device.width() - 2 * l.frame), columns_};
    l.rows = {l.frame, std::max(0, l.device.height() - 2 * l.frame), rows_};
    return l;
}

QRect usrGlimmra::Layout::cell(int x, int y) const {
    const int left = columns.start(x);
    const int top = rows.start(y);
    return QRect(left, top, columns.end(x) - left, rows.end(y) - top);
}

QRect usrGlimmra::Layout::sprite(int x, int y) const {
    return QRect(columns.start(x), rows.start(y), columns.ledSize(), rows.ledSize());
}

QSize usrGlimmra::Layout::shapeGap() const {
    // Shapes 1 to 3 keep a seventh of the pitch between neighbours; the leftover
    // pixels between the cells give part of it already.
    const double pitchX = static_cast<double>(columns.length) / columns.count;
    const double pitchY = static_cast<double>(rows.length) / rows.count;
    const double wanted = std::min(pitchX, pitchY) * 0.14;
    auto own = [&](double pitch, int size) {
        return std::max(0, static_cast<int>(std::lround(wanted - (pitch - size))));
    };
    return {own(pitchX, columns.ledSize()), own(pitchY, rows.ledSize())};
}

QRect usrGlimmra::toLogical(const QRect& device) const {
    const qreal dpr = devicePixelRatioF();
    return QRectF(device.x() / dpr, device.y() / dpr, device.width() / dpr, device.height() / dpr)
        .toAlignedRect();
}

QRect usrGlimmra::LedRect(int x, int y) const {
    return toLogical(layout().cell(x, y));
}

std::size_t usrGlimmra::SpriteKeyHash::operator()(const SpriteKey& k) const {
    std::uint64_t h = (static_cast<std::uint64_t>(k.width) << 48) ^
                      (static_cast<std::uint64_t>(k.height) << 32) ^ k.fill;
    h ^= static_cast<std::uint64_t>(k.rim) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(h ^ (h >> 29));
}

void usrGlimmra::paintLed(QPainter& painter, const QRect& place, Color fill, Color rim) const {
    const int width = place.width();
    const int height = place.height();
    painter.fillRect(place, platform::toQColor(backColor_));
    // The body lies on whole pixels, so every edge is crisp.
    QRect body = place;
    if (shape_ != 0) {
        const QSize gap = layout_.shapeGap();
        if (shape_ == 2) {
            body = QRect(place.left() + gap.width() / 2, place.top() + gap.height() / 2,
                         width - gap.width(), height - gap.height());
        } else {
            const int side = std::max(0, std::min(width - gap.width(), height - gap.height()));
            body = QRect(place.left() + (width - side) / 2, place.top() + (height - side) / 2, side,
                         side);
        }
    }
    // A rim never takes more than a third of the body, so the fill shows at its centre.
    const int rimWidth = std::max(1, static_cast<int>(std::lround(drawWidth_ * layout_.dpr)));
    const int pen = std::min(rimWidth, std::min(body.width(), body.height()) / 3);
    const QRect inner = body.adjusted(pen, pen, -pen, -pen);
    const QColor fillColour = platform::toQColor(fill);
    const QColor rimColour = platform::toQColor(rim);
    if (shape_ >= 2 && std::min(body.width(), body.height()) >= 7) {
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
    if (shape_ >= 2 && std::min(body.width(), body.height()) >= 4) {
        // Too small for a curve: a round LED loses its corner pixels.
        const QColor back = platform::toQColor(backColor_);
        for (const QPoint& corner :
             {body.topLeft(), body.topRight(), body.bottomLeft(), body.bottomRight()}) {
            painter.fillRect(QRect(corner, QSize(1, 1)), back);
        }
    }
}

const QImage* usrGlimmra::sprite(int width, int height, Color fill, Color rim) {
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

bool usrGlimmra::ledColours(int x, int y, Color& fill, Color& rim) const {
    const Led& led = at(x, y);
    if (!led.visible) {
        return false;
    }
    fill = led.lit ? highBack_ : loBack_;
    rim = led.lit ? highBorder_ : loBorder_;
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

void usrGlimmra::drawLed(int x, int y) {
    const QRect place = layout_.sprite(x, y);
    if (place.isEmpty()) {
        return;
    }
    // Callers hold the cache detached: constBits() does not copy, and writing through
    // it is safe because this widget is the image's only owner.
    uchar* const bits = const_cast<uchar*>(cache_.constBits());
    const qsizetype bytesPerLine = cache_.bytesPerLine();
    uchar* first = bits + place.top() * bytesPerLine + static_cast<qsizetype>(place.left()) * 4;
    Color fill = 0;
    Color rim = 0;
    if (!ledColours(x, y, fill, rim)) {
        // Hidden: only the background shows.
        const QRgb background = rgbOf(backColor_);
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

void usrGlimmra::drawFrame(QPainter& painter) const {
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

bool usrGlimmra::ensureCache() {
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
    cache_.fill(platform::toQColor(backColor_));
    {
        QPainter painter(&cache_);
        drawFrame(painter);
    }
    cache_.bits(); // detach once, so drawLed may write through constBits()
    for (int y = 0; y < rows_; ++y) {
        for (int x = 0; x < columns_; ++x) {
            drawLed(x, y);
        }
    }
    cacheValid_ = true;
    return true;
}

void usrGlimmra::paintWithoutCache(QPainter& painter, const QRegion& region) {
    // Only the asked region is drawn, LED by LED, in device pixels.
    const qreal dpr = layout_.dpr;
    painter.scale(1 / dpr, 1 / dpr);
    const QSize device = layout_.device;
    const Axis& cols = layout_.columns;
    const Axis& rows = layout_.rows;
    const QRgb background = rgbOf(backColor_);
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

void usrGlimmra::changed(int x, int y) {
    // Drawn into the cache at the next paint. An LED already waiting there has its
    // repaint asked for already: the paint that shows it also draws it.
    Led& led = at(x, y);
    if (led.dirty) {
        return;
    }
    led.dirty = true;
    dirty_.push_back(y * columns_ + x);
    if (!isVisible()) {
        return; // showing the widget repaints it whole
    }
    if (burstSize_ < separateLimit) {
        ++burstSize_;
        update(LedRect(x, y));
        return;
    }
    // A text of hundreds of LEDs asks once, for the box, when the burst is over.
    unshown_ |= QRect(x, y, 1, 1);
    if (!burstEndQueued_) {
        burstEndQueued_ = true;
        QMetaObject::invokeMethod(this, &usrGlimmra::endBurst, Qt::QueuedConnection);
    }
}

void usrGlimmra::endBurst() {
    burstEndQueued_ = false;
    burstSize_ = 0;
    if (unshown_.isEmpty()) {
        return;
    }
    const Layout l = layout();
    const QRect first = l.cell(unshown_.left(), unshown_.top());
    const QRect last = l.cell(unshown_.right(), unshown_.bottom());
    unshown_ = QRect();
    update(toLogical(first | last));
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
    // The whole widget is asked for: no box is owed any more.
    unshown_ = QRect();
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
    cache_.bits(); // detach once, so drawLed may write through constBits()
    for (const int i : dirty_) {
        leds_[static_cast<std::size_t>(i)].dirty = false;
        drawLed(i % columns_, i / columns_);
    }
    dirty_.clear();
}

void usrGlimmra::paintEvent(QPaintEvent* event) {
    // A paint ends a burst: the next changes may ask for their own rectangles again.
    burstSize_ = 0;
    QPainter painter(this);
    if (!ensureCache()) {
        dropDirty();
        paintWithoutCache(painter, event->region());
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
