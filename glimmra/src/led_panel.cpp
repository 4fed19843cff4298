/*
 * Keeps an off-screen picture of the LED grid in step with the grid while redrawing as little as
 * it can. Changes made through the panel's setters come back from the matrix by its observer calls
 * and only queue LEDs or mark the picture stale; nothing is drawn at that moment. The change
 * handler is called once for the first change, then not again until render() has been called.
 * render() draws either the queued LEDs or the whole picture and answers the device-pixel
 * rectangles that differ, after which image() shows the result.
 */
#include <Glimmra/led_panel.h>

#include "led_grid.h"
#include "led_matrix.h"
#include "led_pictures.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace glimmra {

namespace {

// No picture above this many device pixels (256 MiB), as the widget keeps no cache.
constexpr std::int64_t maxPicturePixels = std::int64_t{8192} * 8192;

// Up to this many changed LEDs of a thumbnail are drawn one by one; more, as their box.
constexpr std::size_t separateLimit = 4;

} // namespace

// The grid, its pictures, and the image of it with the LEDs it still lacks.
class LedPanelPrivate final : public LedMatrix::Observer {
public:
    LedPanelPrivate() : pictures(leds) {
        leds.setObserver(this);
        // Registering as observer reports nothing, so the flags for the starting grid are sized
        // here; ledChanged() indexes them unchecked.
        waiting.assign(static_cast<std::size_t>(leds.columns()) * leds.rows(), 0);
    }

    // While the picture is stale nothing is queued, since the next render draws every LED anyway.
    // Otherwise the LED is queued by its row-major index: (2, 1) on 6 columns becomes 8, which
    // drawDirty() splits again into 8 % 6 = 2 and 8 / 6 = 1. The flag keeps an LED that changes
    // repeatedly from being queued twice.
    void ledChanged(int x, int y) override {
        if (valid) {
            const std::size_t i = static_cast<std::size_t>(y) * leds.columns() + x;
            if (!waiting[i]) {
                waiting[i] = 1;
                dirty.push_back(static_cast<int>(i));
            }
        }
        notify();
    }
    // Queued indices depend on the column count, so after a resize they would point at other LEDs;
    // they are dropped and the flags sized anew.
    void allChanged() override {
        waiting.assign(static_cast<std::size_t>(leds.columns()) * leds.rows(), 0);
        dirty.clear();
        invalidate();
    }

    // Sprites are found by size and colours, rims by size alone. Neither key holds the shape or
    // the rim width, so pictures kept across a change of look would be found again and drawn
    // wrongly.
    void invalidate() {
        valid = false;
        pictures.clear();
        notify();
    }
    // The flag is set before the call, so that a handler which renders at once leaves it cleared
    // and the next change is reported again.
    void notify() {
        if (!owed && handler) {
            owed = true;
            handler();
        }
    }
    // The change is made on a copy and compared afterwards, so a value that validation turns into
    // the present one counts as no change: the picture stays valid and the answer is false.
    template <typename Change> bool changeLook(Change change) {
        LedLook look = pictures.look();
        change(look);
        if (look == pictures.look()) {
            return false;
        }
        pictures.setLook(look);
        invalidate();
        return true;
    }

    // Rounds to the nearest pixel: 101 logical pixels at a ratio of 1.5 give 151.5, hence 152.
    QSize deviceSize() const {
        return {static_cast<int>(std::lround(logical.width() * dpr)),
                static_cast<int>(std::lround(logical.height() * dpr))};
    }
    // Computed from the present size, look and grid, so positions can be asked before the next
    // render. pictures.layout() is instead the one the image was last drawn with.
    LedLayout layout() const {
        return LedLayout::make(deviceSize(), dpr, pictures.look(), leds.columns(), leds.rows());
    }
    QList<QRect> drawAll();
    QList<QRect> drawDirty();

    // Must stay declared before pictures, which is constructed from it.
    LedMatrix leds;
    LedPictures pictures;
    std::function<void()> handler;
    QSize logical{0, 0};
    qreal dpr = 1;
    QImage image;
    // True once drawAll() has dealt with the present size and look, even if that left a null
    // image.
    bool valid = false;
    bool owed = false;
    std::vector<int> dirty;
    // One byte per LED, 1 exactly while its index is in dirty.
    std::vector<std::uint8_t> waiting;
};

QList<QRect> LedPanelPrivate::drawAll() {
    // Resetting just the queued flags spares a pass over a grid of up to 1024 x 1024.
    for (const int i : dirty) {
        waiting[static_cast<std::size_t>(i)] = 0;
    }
    dirty.clear();
    const QSize device = deviceSize();
    pictures.setLayout(layout());
    // Set before the early returns: having no picture is a settled result too, and later renders
    // go to drawDirty(), which merely empties the queue until something invalidates again.
    valid = true;
    if (device.isEmpty() ||
        static_cast<std::int64_t>(device.width()) * device.height() > maxPicturePixels) {
        image = QImage();
        return {};
    }
    if (image.size() != device) {
        image = QImage(device, QImage::Format_RGB32);
        if (image.isNull()) {
            return {};
        }
    }
    const LedLayout& grid = pictures.layout();
    image.fill(glimmra::toQColor(pictures.look().backColor));
    {
        // The painter has to end before the LEDs are written straight into the image's memory.
        QPainter painter(&image);
        pictures.drawFrame(painter);
    }
    image.bits(); // detach once, so that the pictures may write through constBits()
    if (grid.empty()) {
        // The frame leaves no room for LEDs.
    } else if (grid.thumbnail()) {
        pictures.drawThumbnail(image, QRect(QPoint(0, 0), device), {});
    } else {
        for (int y = 0; y < leds.rows(); ++y) {
            for (int x = 0; x < leds.columns(); ++x) {
                pictures.drawLed(image, grid.sprite(x, y), x, y);
            }
        }
    }
    return {image.rect()};
}

QList<QRect> LedPanelPrivate::drawDirty() {
    QList<QRect> drawn;
    if (dirty.empty()) {
        return drawn;
    }
    // Still fits the grid: a resize or a new look makes the picture stale, and then drawAll() runs
    // instead.
    const LedLayout& grid = pictures.layout();
    const int columns = leds.columns();
    if (image.isNull() || grid.empty()) {
        for (const int i : dirty) {
            waiting[static_cast<std::size_t>(i)] = 0;
        }
        dirty.clear();
        return drawn;
    }
    image.bits(); // detach once, so that the pictures may write through constBits()
    drawn.reserve(static_cast<qsizetype>(std::min(dirty.size(), separateLimit + 1)));
    QRect box;
    for (const int i : dirty) {
        waiting[static_cast<std::size_t>(i)] = 0;
        const int x = i % columns;
        const int y = i / columns;
        const QRect cell = grid.cell(x, y);
        if (grid.thumbnail()) {
            if (dirty.size() <= separateLimit) {
                pictures.drawThumbnail(image, cell, {});
            }
        } else {
            pictures.drawLed(image, grid.sprite(x, y), x, y);
        }
        // Four changed LEDs are reported as four cells, five as one box around them all. Outside a
        // thumbnail each LED is still drawn singly; only the report is merged.
        if (dirty.size() <= separateLimit) {
            drawn.append(cell);
        }
        box |= cell;
    }
    if (dirty.size() > separateLimit) {
        // Many LEDs share a pixel of a thumbnail: drawn, and reported, as one box.
        if (grid.thumbnail()) {
            pictures.drawThumbnail(image, box, {});
        }
        drawn = {box};
    }
    dirty.clear();
    return drawn;
}

LedPanel::LedPanel() : d_(std::make_unique<LedPanelPrivate>()) {}

LedPanel::~LedPanel() = default;

// A new handler owes nothing yet, so it hears of the next change even if the former one was still
// waiting for a render. Earlier changes are not reported to it.
void LedPanel::setChangeHandler(std::function<void()> handler) {
    d_->handler = std::move(handler);
    d_->owed = false;
}

int LedPanel::columns() const {
    return d_->leds.columns();
}
int LedPanel::rows() const {
    return d_->leds.rows();
}
// Compares the size after clamping: asking for 2000 columns when there are 1024 already answers
// false.
bool LedPanel::setColumns(int columns) {
    const int before = d_->leds.columns();
    d_->leds.resize(columns, d_->leds.rows());
    return d_->leds.columns() != before;
}
bool LedPanel::setRows(int rows) {
    const int before = d_->leds.rows();
    d_->leds.resize(d_->leds.columns(), rows);
    return d_->leds.rows() != before;
}

LedPanel::Color LedPanel::backColor() const {
    return d_->pictures.look().backColor;
}
bool LedPanel::setBackColor(Color c) {
    return d_->changeLook([c](LedLook& look) { look.backColor = c; });
}
LedPanel::Color LedPanel::ledHighBackColor() const {
    return d_->pictures.look().highBack;
}
bool LedPanel::setLedHighBackColor(Color c) {
    return d_->changeLook([c](LedLook& look) { look.highBack = c; });
}
LedPanel::Color LedPanel::ledHighBorderColor() const {
    return d_->pictures.look().highBorder;
}
bool LedPanel::setLedHighBorderColor(Color c) {
    return d_->changeLook([c](LedLook& look) { look.highBorder = c; });
}
LedPanel::Color LedPanel::ledLoBackColor() const {
    return d_->pictures.look().loBack;
}
bool LedPanel::setLedLoBackColor(Color c) {
    return d_->changeLook([c](LedLook& look) { look.loBack = c; });
}
LedPanel::Color LedPanel::ledLoBorderColor() const {
    return d_->pictures.look().loBorder;
}
bool LedPanel::setLedLoBorderColor(Color c) {
    return d_->changeLook([c](LedLook& look) { look.loBorder = c; });
}
int LedPanel::shape() const {
    return d_->pictures.look().shape;
}
bool LedPanel::setShape(int shape) {
    return d_->changeLook([shape](LedLook& look) { look.shape = validShape(shape); });
}
int LedPanel::appearance() const {
    return d_->pictures.look().appearance;
}
bool LedPanel::setAppearance(int appearance) {
    return d_->changeLook([appearance](LedLook& look) { look.appearance = validFlag(appearance); });
}
int LedPanel::borderStyle() const {
    return d_->pictures.look().borderStyle;
}
bool LedPanel::setBorderStyle(int style) {
    return d_->changeLook([style](LedLook& look) { look.borderStyle = validFlag(style); });
}
int LedPanel::drawWidth() const {
    return d_->pictures.look().drawWidth;
}
bool LedPanel::setDrawWidth(int width) {
    return d_->changeLook([width](LedLook& look) { look.drawWidth = validDrawWidth(width); });
}
int LedPanel::frameWidth() const {
    return glimmra::frameWidth(d_->pictures.look());
}
QSize LedPanel::sizeHint() const {
    return comfortableSize(columns(), rows(), d_->pictures.look());
}

bool LedPanel::doubleWidth() const {
    return d_->leds.doubleWidth();
}
// Affects only what is printed later; the LEDs stay as they are, so the handler is not called.
bool LedPanel::setDoubleWidth(bool on) {
    if (on == doubleWidth()) {
        return false;
    }
    d_->leds.setDoubleWidth(on);
    return true;
}
bool LedPanel::doubleHeight() const {
    return d_->leds.doubleHeight();
}
bool LedPanel::setDoubleHeight(bool on) {
    if (on == doubleHeight()) {
        return false;
    }
    d_->leds.setDoubleHeight(on);
    return true;
}
bool LedPanel::inverted() const {
    return d_->leds.inverted();
}
bool LedPanel::setInverted(bool on) {
    if (on == inverted()) {
        return false;
    }
    d_->leds.setInverted(on);
    return true;
}
void LedPanel::printText(int x, int y, const QString& text) {
    d_->leds.printText(x, y, text);
}
void LedPanel::printChar(int x, int y, int code) {
    d_->leds.printChar(x, y, code);
}
// Asking for the changeable set makes the matrix forget its last print, so the next text is
// printed whole instead of scrolling cells that show the old glyph.
void LedPanel::defineChar(int code, const Glyph& glyph) {
    d_->leds.charset().setGlyph(code, glyph);
}
Glyph LedPanel::glyph(int code) const {
    return d_->leds.charset().glyph(code);
}
const Charset& LedPanel::charset() const {
    return d_->leds.charset();
}
CharsetResult LedPanel::loadCharset(const QString& fileName) {
    return d_->leds.charset().load(fileName);
}
CharsetResult LedPanel::saveCharset(const QString& fileName) const {
    return d_->leds.charset().save(fileName);
}
QStringList LedPanel::textLines() const {
    return d_->leds.textLines().lines();
}
quint64 LedPanel::textRevision() const {
    return d_->leds.textLines().revision();
}
QList<QList<QRect>> LedPanel::textCells() const {
    QList<QList<QRect>> result;
    for (const LedTextLines::Line& line : d_->leds.textLines().layout()) {
        result.append(QList<QRect>(line.cells.begin(), line.cells.end()));
    }
    return result;
}

void LedPanel::setLed(int x, int y, bool on) {
    d_->leds.setLit(x, y, on);
}
bool LedPanel::led(int x, int y) const {
    return d_->leds.litAt(x, y);
}
bool LedPanel::toggleLed(int x, int y) {
    return d_->leds.toggle(x, y);
}
void LedPanel::setAllLeds(bool on) {
    d_->leds.setAllLit(on);
}
void LedPanel::clear() {
    d_->leds.clear();
}
void LedPanel::setLedBackColor(int x, int y, Color c) {
    d_->leds.setOwnBack(x, y, c);
}
void LedPanel::setLedBorderColor(int x, int y, Color c) {
    d_->leds.setOwnBorder(x, y, c);
}
// The answer does not depend on whether the LED is lit: without an own colour it is the look's
// unlit one even then.
LedPanel::Color LedPanel::ledBackColor(int x, int y) const {
    return d_->leds.backAt(x, y, ledLoBackColor());
}
LedPanel::Color LedPanel::ledBorderColor(int x, int y) const {
    return d_->leds.borderAt(x, y, ledLoBorderColor());
}
void LedPanel::setLedVisible(int x, int y, bool visible) {
    d_->leds.setVisible(x, y, visible);
}
bool LedPanel::ledVisible(int x, int y) const {
    return d_->leds.visibleAt(x, y);
}
// The matrix moves by one LED a call, so only the direction counts: 5 becomes 1, -3 becomes -1.
void LedPanel::shift(int dx, int dy, bool wrap) {
    d_->leds.shift(std::clamp(dx, -1, 1), std::clamp(dy, -1, 1), wrap);
}

// Negative sides become 0 and a ratio that is not above 0 becomes 1, which keeps the divisions in
// toLogical() defined. An unchanged size keeps the valid picture.
void LedPanel::setSize(const QSize& logical, qreal devicePixelRatio) {
    const QSize size = logical.expandedTo(QSize(0, 0));
    const qreal dpr = devicePixelRatio > 0 ? devicePixelRatio : 1;
    if (size == d_->logical && dpr == d_->dpr) {
        return;
    }
    d_->logical = size;
    d_->dpr = dpr;
    d_->invalidate();
}

void LedPanel::redraw() {
    d_->invalidate();
}

// The flag is cleared first, so changes from here on call the handler again. An empty list means
// that nothing was drawn, either for want of changes or of a picture.
QList<QRect> LedPanel::render() {
    d_->owed = false;
    return d_->valid ? d_->drawDirty() : d_->drawAll();
}

// Shows the state of the last render and may be null. QImage shares its pixels, so a copy still
// held at the next drawing makes bits() duplicate them all.
const QImage& LedPanel::image() const {
    return d_->image;
}

namespace {

QRect toLogical(const QRect& device, qreal dpr) {
    return QRectF(device.x() / dpr, device.y() / dpr, device.width() / dpr, device.height() / dpr)
        .toAlignedRect();
}

} // namespace

// Clipped because rounding outwards can pass the edge: 152 device pixels at 1.5 reach 101.33, so
// 102, on a panel 101 wide.
QRect LedPanel::ledRect(int x, int y) const {
    return toLogical(d_->layout().cell(x, y), d_->dpr) & QRect(QPoint(0, 0), d_->logical);
}

QPointF LedPanel::ledAt(const QPointF& pos) const {
    return d_->layout().ledAt(pos);
}

} // namespace glimmra
