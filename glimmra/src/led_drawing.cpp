#include "led_drawing.h"

#include <QBackingStore>
#include <QPaintEngine>
#include <QPainter>
#include <QWidget>
#include <QWindow>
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

// LEDs of this many device pixels or more are copied from their pictures straight onto
// the screen, without a cache between: a clock on a large window changes tall digits
// many times a second, and each copy of their pixels costs more than a paint's calls.
constexpr std::int64_t directLedPixels = 48 * 48;

// Up to this many changes in one burst repaint their own rectangles; more, the box
// around the rest.
constexpr int separateLimit = 4;

// The device pixels a logical rectangle touches.
QRect deviceRect(const QRect& logical, qreal dpr) {
    return QRect(QPoint(static_cast<int>(std::floor(logical.left() * dpr)),
                        static_cast<int>(std::floor(logical.top() * dpr))),
                 QPoint(static_cast<int>(std::ceil((logical.right() + 1) * dpr)) - 1,
                        static_cast<int>(std::ceil((logical.bottom() + 1) * dpr)) - 1));
}

} // namespace

LedDrawing::LedDrawing(QWidget& widget, const LedMatrix& leds)
    : widget_(widget), leds_(leds), pictures_(leds) {
    waiting_.assign(static_cast<std::size_t>(leds_.columns()) * leds_.rows(), 0);
}

LedLayout LedDrawing::layout() const {
    const qreal dpr = widget_.devicePixelRatioF();
    return LedLayout::make(deviceSize(dpr), dpr, pictures_.look(), leds_.columns(), leds_.rows());
}

QSize LedDrawing::deviceSize(qreal dpr) const {
    return {static_cast<int>(std::lround(widget_.width() * dpr)),
            static_cast<int>(std::lround(widget_.height() * dpr))};
}

const LedLayout& LedDrawing::currentLayout() const {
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

void LedDrawing::drawLed(int x, int y) {
    const LedLayout& grid = pictures_.layout();
    if (grid.thumbnail()) {
        pictures_.drawThumbnail(cache_, grid.cell(x, y), {});
        return;
    }
    pictures_.drawLed(cache_, spritePlace(x, y), x, y);
}

QRect LedDrawing::spritePlace(int x, int y) const {
    return placesKnown_ ? QRect(spriteLefts_[static_cast<std::size_t>(x)],
                                spriteTops_[static_cast<std::size_t>(y)],
                                spriteWidths_[static_cast<std::size_t>(x)],
                                spriteHeights_[static_cast<std::size_t>(y)])
                        : pictures_.layout().sprite(x, y);
}

bool LedDrawing::ensureCache() {
    // Each paint draws at the widget's size and density of the moment.
    pictures_.setLayout(layout());
    const LedLayout& grid = pictures_.layout();
    known_ = grid;
    knownValid_ = true;
    const QSize device = grid.device;
    if (cacheValid_ && cache_.size() == device) {
        return true;
    }
    cacheValid_ = false;
    placesKnown_ = false;
    shown_.valid = false;
    dropDirty();
    const bool large = !grid.empty() && !grid.thumbnail() &&
                       static_cast<std::int64_t>(grid.columns.length / grid.columns.count) *
                               (grid.rows.length / grid.rows.count) >=
                           directLedPixels;
    if (device.isEmpty() || large ||
        static_cast<std::int64_t>(device.width()) * device.height() > maxCachePixels) {
        cache_ = QImage();
        return false;
    }
    if (cache_.size() != device) {
        cache_ = QImage();
        cache_ = QImage(device, QImage::Format_RGB32);
        pictures_.clear();
        if (cache_.isNull()) {
            // No memory for it: drawn without, as a huge widget is.
            return false;
        }
    }
    cache_.fill(glimmra::toQColor(pictures_.look().backColor));
    {
        QPainter painter(&cache_);
        pictures_.drawFrame(painter);
    }
    cache_.bits(); // detach once, so drawLed may write through constBits()
    if (grid.empty()) {
        // The frame leaves no room for LEDs.
    } else if (grid.thumbnail()) {
        pictures_.drawThumbnail(cache_, QRect(QPoint(0, 0), device), {});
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
    const LedLayout& grid = pictures_.layout();
    const qreal dpr = grid.dpr;
    painter.scale(1 / dpr, 1 / dpr);
    const QSize device = grid.device;
    const LedAxis& cols = grid.columns;
    const LedAxis& rows = grid.rows;
    const QRgb background = glimmra::toQColor(pictures_.look().backColor).rgb();
    for (const QRect& logical : region) {
        const QRect r = deviceRect(logical, dpr).intersected(QRect(QPoint(0, 0), device));
        if (r.isEmpty()) {
            continue;
        }
        painter.save();
        painter.setClipRect(r);
        painter.fillRect(r, QColor::fromRgb(background));
        pictures_.drawFrame(painter);
        if (grid.empty()) {
            painter.restore();
            continue;
        }
        if (grid.thumbnail()) {
            const QRect grid = r & QRect(cols.origin, rows.origin, cols.length, rows.length);
            QImage piece(grid.size(), QImage::Format_RGB32);
            piece.bits(); // detached, as drawThumbnailPixels writes through constScanLine()
            pictures_.drawThumbnail(piece, grid, grid.topLeft());
            painter.drawImage(grid.topLeft(), piece);
            painter.restore();
            continue;
        }
        const auto first = [](const LedAxis& a, int from) {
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
                if (!pictures_.ledColours(x, y, fill, rim)) {
                    continue;
                }
                const QRect place = grid.sprite(x, y);
                if (const QImage* picture =
                        pictures_.sprite(place.width(), place.height(), fill, rim)) {
                    painter.drawImage(place.topLeft(), *picture);
                } else {
                    pictures_.paintLed(painter, place, fill, rim);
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
    markUnshown(x, y);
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
        ask(ledRect(x, y));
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
    if (unshownBits_.size() != size) {
        unshownBits_.assign(size, 0);
        unshownTop_ = 0;
        unshownBottom_ = -1;
    }
    int left = std::numeric_limits<int>::max();
    int right = -1;
    int top = -1;
    int bottom = -1;
    for (int y = y0; y < y1; ++y) {
        const std::uint64_t* row = changed + static_cast<std::size_t>(y - y0) * wordsPerRow;
        std::uint64_t* into = &pending_[static_cast<std::size_t>(y) * wordsPerRow];
        std::uint64_t* unshown = &unshownBits_[static_cast<std::size_t>(y) * wordsPerRow];
        for (int w = 0; w < wordsPerRow; ++w) {
            if (row[w] == 0) {
                continue;
            }
            into[w] |= row[w];
            unshown[w] |= row[w];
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
    if (unshownTop_ > unshownBottom_) {
        unshownTop_ = top;
        unshownBottom_ = bottom;
    } else {
        unshownTop_ = std::min(unshownTop_, top);
        unshownBottom_ = std::max(unshownBottom_, bottom);
    }
    if (!widget_.isVisible()) {
        return; // showing the widget repaints it whole
    }
    const LedLayout& l = currentLayout();
    QRect box = toLogical(l.cell(left, top) | l.cell(right, bottom)) & widget_.rect();
    if (2 * box.width() >= widget_.width()) {
        // Whole lines of a window reach the X server as one copy of its memory, a part of
        // each line as many short ones: a box across most of the widget goes out as whole
        // lines, which costs the frame's few columns more to draw.
        box.setLeft(0);
        box.setRight(widget_.width() - 1);
    }
    ask(box);
}

void LedDrawing::allChanged() {
    waiting_.assign(static_cast<std::size_t>(leds_.columns()) * leds_.rows(), 0);
    dirty_.clear();
    // The grid may have another size: the pending bits start again with the next change.
    pending_.clear();
    pendingTop_ = 0;
    pendingBottom_ = -1;
    unshownBits_.clear();
    unshownTop_ = 0;
    unshownBottom_ = -1;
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
    const LedLayout& l = currentLayout();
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
        ask(toLogical(box));
        return;
    }
    QRegion changed;
    for (const QRect& run : runs) {
        changed += toLogical(run);
    }
    ask(changed);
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
    const LedLayout& grid = pictures_.layout();
    // The places hold as long as the cache: whatever moves an LED redraws it whole.
    const auto columns = static_cast<std::size_t>(leds_.columns());
    const auto rows = static_cast<std::size_t>(leds_.rows());
    spriteLefts_.resize(columns);
    spriteWidths_.resize(columns);
    spriteTops_.resize(rows);
    spriteHeights_.resize(rows);
    for (std::size_t x = 0; x < columns; ++x) {
        const QRect place = grid.sprite(static_cast<int>(x), 0);
        spriteLefts_[x] = place.left();
        spriteWidths_[x] = place.width();
    }
    for (std::size_t y = 0; y < rows; ++y) {
        const QRect place = grid.sprite(0, static_cast<int>(y));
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
    shown_.valid = false;
    ask(widget_.rect());
}

void LedDrawing::lookChanged() {
    pictures_.clear();
    invalidateAll();
}

void LedDrawing::setLook(const LedLook& look) {
    if (look != pictures_.look()) {
        pictures_.setLook(look);
        lookChanged();
    }
}

void LedDrawing::flushPending() {
    const LedLayout& grid = pictures_.layout();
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
                if (grid.thumbnail()) {
                    box |= grid.cell(x, y); // many LEDs share a pixel: drawn as one box
                } else if (!grid.empty()) {
                    drawLed(x, y);
                }
            }
            row[w] = 0;
        }
    }
    if (!box.isEmpty()) {
        pictures_.drawThumbnail(cache_, box, {});
    }
    pendingTop_ = 0;
    pendingBottom_ = -1;
}

void LedDrawing::flushDirty() {
    const LedLayout& grid = pictures_.layout();
    flushPending();
    if (dirty_.empty()) {
        return;
    }
    cache_.bits(); // detach once, so drawLed may write through constBits()
    const int columns = leds_.columns();
    if (grid.empty()) {
        dropDirty();
        return;
    }
    if (grid.thumbnail()) {
        // Many LEDs share a pixel: a few are drawn one by one, more as their box.
        QRect box;
        for (const int i : dirty_) {
            waiting_[static_cast<std::size_t>(i)] = 0;
            const QRect cell = grid.cell(i % columns, i / columns);
            if (dirty_.size() <= separateLimit) {
                pictures_.drawThumbnail(cache_, cell, {});
            }
            box |= cell;
        }
        if (dirty_.size() > separateLimit) {
            pictures_.drawThumbnail(cache_, box, {});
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

void LedDrawing::ask(const QRect& logical) {
    asked_ += logical;
    widget_.update(logical);
}

void LedDrawing::ask(const QRegion& logical) {
    asked_ += logical;
    widget_.update(logical);
}

void LedDrawing::markUnshown(int x, int y) {
    const auto words = static_cast<std::size_t>((leds_.columns() + 63) / 64);
    const std::size_t size = static_cast<std::size_t>(leds_.rows()) * words;
    if (unshownBits_.size() != size) {
        unshownBits_.assign(size, 0);
        unshownTop_ = 0;
        unshownBottom_ = -1;
    }
    unshownBits_[static_cast<std::size_t>(y) * words + static_cast<std::size_t>(x / 64)] |=
        std::uint64_t{1} << (x % 64);
    if (unshownTop_ > unshownBottom_) {
        unshownTop_ = y;
        unshownBottom_ = y;
    } else {
        unshownTop_ = std::min(unshownTop_, y);
        unshownBottom_ = std::max(unshownBottom_, y);
    }
}

void LedDrawing::clearUnshownBits() {
    if (unshownTop_ <= unshownBottom_) {
        const auto words = static_cast<std::ptrdiff_t>((leds_.columns() + 63) / 64);
        std::fill(unshownBits_.begin() + unshownTop_ * words,
                  unshownBits_.begin() + (unshownBottom_ + 1) * words, 0);
    }
    unshownTop_ = 0;
    unshownBottom_ = -1;
}

QImage* LedDrawing::backingImage(QPainter& painter, QPoint& origin) const {
    QBackingStore* store = widget_.backingStore();
    const QPaintEngine* engine = painter.paintEngine();
    if (store == nullptr || engine == nullptr || engine->paintDevice() != store->paintDevice() ||
        store->paintDevice()->devType() != QInternal::Image) {
        return nullptr; // a grab, or a backing store of another kind
    }
    // Not a window with alpha: its paints start from a cleared region, not from the last
    // picture. An opaque one may still keep its pixels with an alpha byte, always opaque.
    const QWidget* window = widget_.window();
    const QWindow* handle = window->windowHandle();
    if (handle == nullptr || handle->format().hasAlpha() ||
        window->testAttribute(Qt::WA_TranslucentBackground)) {
        return nullptr;
    }
    auto* image = static_cast<QImage*>(store->paintDevice());
    if (image->format() != QImage::Format_RGB32 &&
        image->format() != QImage::Format_ARGB32_Premultiplied) {
        return nullptr;
    }
    // The painter's own transform, density aside, must be a shift by whole device pixels.
    const QTransform t = painter.deviceTransform();
    const LedLayout& grid = pictures_.layout();
    const qreal dpr = grid.dpr;
    const qreal dx = t.dx();
    const qreal dy = t.dy();
    if (t.type() > QTransform::TxScale || std::abs(t.m11() - dpr) > 1e-9 ||
        std::abs(t.m22() - dpr) > 1e-9 || std::abs(dx - std::round(dx)) > 1e-6 ||
        std::abs(dy - std::round(dy)) > 1e-6) {
        return nullptr;
    }
    origin = QPoint(static_cast<int>(std::round(dx)), static_cast<int>(std::round(dy)));
    if (!image->rect().contains(QRect(origin, grid.device))) {
        return nullptr;
    }
    return image;
}

bool LedDrawing::othersOver(const QRegion& region, const QRegion& asked, bool& shownOver) const {
    // Its own children, and each widget stacked above it or above one of its parents, in
    // this widget's coordinates.
    const QRect own = widget_.rect();
    const QPoint origin = widget_.mapTo(widget_.window(), QPoint(0, 0));
    shownOver = false;
    bool hidden = false;
    const auto consider = [&](const QWidget& w, const QRect& place) {
        const QRect over = place & own;
        if (w.isWindow() || over.isEmpty()) {
            return;
        }
        // One shown draws its pixels over the LEDs; one that is hidden or moved asks for a
        // repaint of its place, which the LEDs' own requests would hide.
        if (w.isVisible() && region.intersects(over)) {
            shownOver = true;
        }
        if ((QRegion(over) - asked).isEmpty()) {
            hidden = true;
        }
    };
    for (const QObject* child : widget_.children()) {
        if (const auto* w = qobject_cast<const QWidget*>(child)) {
            consider(*w, w->geometry());
        }
    }
    for (const QWidget* w = &widget_; !w->isWindow() && w->parentWidget() != nullptr;
         w = w->parentWidget()) {
        const QWidget* parent = w->parentWidget();
        const QObjectList& siblings = parent->children();
        const QPoint shift = parent->mapTo(widget_.window(), QPoint(0, 0)) - origin;
        for (auto it = siblings.begin() + siblings.indexOf(w) + 1; it != siblings.end(); ++it) {
            if (const auto* s = qobject_cast<const QWidget*>(*it)) {
                consider(*s, s->geometry().translated(shift));
            }
        }
    }
    return shownOver || hidden;
}

bool LedDrawing::sameBuffer(const QImage& image, const QPoint& origin) const {
    return shown_.bits == image.constBits() && shown_.size == image.size() &&
           shown_.bytesPerLine == image.bytesPerLine() && shown_.origin == origin;
}

void LedDrawing::paintChangesOnly(QPainter& painter, QImage& target, const QPoint& origin) {
    // The backing store holds the last picture: only what changed since is drawn, and the
    // cache is left to catch up with the same LEDs when a paint needs it. The backing
    // store's painter holds the image detached, as the raster engine writes the same pixels.
    const int columns = leds_.columns();
    const int words = (columns + 63) / 64;
    for (int y = unshownTop_; y <= unshownBottom_; ++y) {
        std::uint64_t* row = &unshownBits_[static_cast<std::size_t>(y) * words];
        for (int w = 0; w < words; ++w) {
            for (std::uint64_t b = row[w]; b != 0; b &= b - 1) {
                const int x = 64 * w + std::countr_zero(b);
                const QRect place = spritePlace(x, y);
                if (pictures_.copyLed(target, place.translated(origin), x, y)) {
                    continue;
                }
                // Too large to keep as a picture: painted through the widget's painter.
                Color fill = 0;
                Color rim = 0;
                pictures_.ledColours(x, y, fill, rim);
                painter.save();
                painter.scale(1 / pictures_.layout().dpr, 1 / pictures_.layout().dpr);
                pictures_.paintLed(painter, place, fill, rim);
                painter.restore();
            }
            row[w] = 0;
        }
    }
    unshownTop_ = 0;
    unshownBottom_ = -1;
    // The LEDs changed one by one join the moved ones that the cache lacks, so that the
    // next changes ask for their repaint again.
    if (!dirty_.empty()) {
        const auto size = static_cast<std::size_t>(leds_.rows()) * words;
        if (pending_.size() != size || pendingWords_ != words) {
            pending_.assign(size, 0); // none yet: no text has moved on this grid
            pendingWords_ = words;
            pendingTop_ = 0;
            pendingBottom_ = -1;
        }
        for (const int i : dirty_) {
            waiting_[static_cast<std::size_t>(i)] = 0;
            const int x = i % columns;
            const int y = i / columns;
            pending_[static_cast<std::size_t>(y) * words + static_cast<std::size_t>(x / 64)] |=
                std::uint64_t{1} << (x % 64);
            if (pendingTop_ > pendingBottom_) {
                pendingTop_ = y;
                pendingBottom_ = y;
            } else {
                pendingTop_ = std::min(pendingTop_, y);
                pendingBottom_ = std::max(pendingBottom_, y);
            }
        }
        dirty_.clear();
    }
}

void LedDrawing::afterBackingPaint(const QImage& target, const QPoint& origin,
                                   const QRegion& region, const QRegion& asked, bool isCovered) {
    const bool whole = (QRegion(widget_.rect()) - region).isEmpty();
    if (whole) {
        shown_.valid = true;
    } else if (!sameBuffer(target, origin)) {
        shown_.valid = false; // another buffer: only a paint of the whole widget fills it
    }
    // Every LED changed since the last paint is shown once all that was asked is painted,
    // with no burst still to ask for its box.
    if ((whole || (asked - region).isEmpty()) && unshown_.empty()) {
        clearUnshownBits();
    }
    shown_.bits = target.constBits();
    shown_.size = target.size();
    shown_.bytesPerLine = target.bytesPerLine();
    shown_.origin = origin;
    shown_.covered = isCovered;
}

void LedDrawing::paint(QPainter& painter, const QRegion& region) {
    // A paint ends a burst: the next changes may ask for their own rectangles again.
    burstSize_ = 0;
    if (!ensureCache()) {
        dropDirty();
        shown_.valid = false;
        asked_ = QRegion();
        paintWithoutCache(painter, region);
        return;
    }
    QPoint origin;
    QImage* target = backingImage(painter, origin);
    if (target != nullptr) {
        const QRegion asked = std::exchange(asked_, QRegion());
        bool isCovered = false;
        const bool others = othersOver(region, asked, isCovered);
        if (shown_.valid && !others && !shown_.covered && sameBuffer(*target, origin) &&
            !pictures_.layout().thumbnail() && !pictures_.layout().empty() && unshown_.empty() &&
            (region - asked).isEmpty()) {
            paintChangesOnly(painter, *target, origin);
            return;
        }
        copyFromCache(painter, region);
        afterBackingPaint(*target, origin, region, asked, isCovered);
        return;
    }
    copyFromCache(painter, region);
}

void LedDrawing::copyFromCache(QPainter& painter, const QRegion& region) {
    flushDirty();
    // Copied pixel for pixel in device pixels, never scaled. A tall piece goes in bands:
    // the raster engine hands a copy of more lines to its thread pool, which costs a
    // clock that repaints a tall digit many times a second more than the copy itself.
    constexpr int band = 64;
    const qreal dpr = pictures_.layout().dpr;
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
    return currentLayout().ledAt(pos);
}

} // namespace glimmra
