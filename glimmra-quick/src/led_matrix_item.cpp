/*
 * Wraps an LED panel as a Qt Quick item for QML. Property setters and drawing calls go to the
 * panel, which holds the state and calls back on a change; the callback schedules a repaint, and
 * updatePaintNode() then renders the panel and hands the image to a scene graph node. Signals go
 * out when the panel reports a real change, and calls that may alter the printed text end in
 * afterLeds(), which also tells assistive technology. The panel's surface follows the item's size
 * and the window's pixel ratio. Mouse and hover events are turned into signals with LED
 * coordinates.
 */
#include "led_matrix_item.h"

#include "led_matrix_accessible.h"
#include "led_painted_node.h"
#include "led_tiles_node.h"

#include <Glimmra/input.h>

#include <QCursor>
#include <QMouseEvent>
#include <QPixmap>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <cmath>

namespace glimmra::quick {

namespace {

// A colour from QML as a colour value; an invalid one is black, as in a property editor.
glimmra::Color fromQml(const QColor& c) {
    return c.isValid() ? glimmra::fromQColor(c) : 0x000000;
}

// The cast drops the fraction, so 3.7 is LED 3. Nothing is clamped here: what the panel answers
// for a point goes on to the signals.
QPoint ledOf(const glimmra::LedPanel& panel, const QPointF& pos) {
    const QPointF led = panel.ledAt(pos);
    return {static_cast<int>(led.x()), static_cast<int>(led.y())};
}

} // namespace

LedMatrixItem::LedMatrixItem(QQuickItem* parent) : QQuickItem(parent) {
    // Without this flag Qt Quick never calls updatePaintNode(). Mouse buttons and hover events are
    // likewise off until asked for.
    setFlag(ItemHasContents);
    setAcceptedMouseButtons(Qt::AllButtons);
    setAcceptHoverEvents(true);
    // The handler holds a bare this, so the destructor must take it back.
    panel_.setChangeHandler([this] { update(); });
    sizeChanged();
}

LedMatrixItem::~LedMatrixItem() {
    // The panel is a member and outlives this body; without its handler it can't call update() on
    // an item that is being destroyed.
    panel_.setChangeHandler({});
}

void LedMatrixItem::componentComplete() {
    QQuickItem::componentComplete();
    // The values from QML are set by now, so a name given there is seen by announceText() and
    // kept.
    installAccessibleFactory();
    announceText(*this, accessibleName_);
}

void LedMatrixItem::sizeChanged() {
    // Just the implicit size is set; a width or height the program gave stays in force.
    const QSize hint = panel_.sizeHint();
    setImplicitSize(hint.width(), hint.height());
}

void LedMatrixItem::afterLeds() {
    // The revision tells whether the printed text changed, so this may be called after any LED
    // change at little cost. It is stored before the signal goes out: a handler that changes LEDs
    // comes back here and must not find the old number.
    if (panel_.textRevision() != textRevision_) {
        textRevision_ = panel_.textRevision();
        Q_EMIT textChanged();
        announceText(*this, accessibleName_);
    }
}

void LedMatrixItem::setColumns(int columns) {
    // The panel's setter tells whether anything changed, which keeps QML bindings from looping.
    // The signal carries the panel's own value, not the argument, and goes out after the implicit
    // size is set, so a handler sees both in agreement.
    if (panel_.setColumns(columns)) {
        sizeChanged();
        Q_EMIT columnsChanged(panel_.columns());
        afterLeds();
    }
}
void LedMatrixItem::setRows(int rows) {
    if (panel_.setRows(rows)) {
        sizeChanged();
        Q_EMIT rowsChanged(panel_.rows());
        afterLeds();
    }
}

QColor LedMatrixItem::backColor() const {
    return glimmra::toQColor(panel_.backColor());
}
void LedMatrixItem::setBackColor(const QColor& c) {
    // The repaint comes from the panel's change handler; here just the property's signal is left
    // to send.
    if (panel_.setBackColor(fromQml(c))) {
        Q_EMIT backColorChanged();
    }
}
QColor LedMatrixItem::ledHighBackColor() const {
    return glimmra::toQColor(panel_.ledHighBackColor());
}
void LedMatrixItem::setLedHighBackColor(const QColor& c) {
    if (panel_.setLedHighBackColor(fromQml(c))) {
        Q_EMIT ledHighBackColorChanged();
    }
}
QColor LedMatrixItem::ledHighBorderColor() const {
    return glimmra::toQColor(panel_.ledHighBorderColor());
}
void LedMatrixItem::setLedHighBorderColor(const QColor& c) {
    if (panel_.setLedHighBorderColor(fromQml(c))) {
        Q_EMIT ledHighBorderColorChanged();
    }
}
QColor LedMatrixItem::ledLoBackColor() const {
    return glimmra::toQColor(panel_.ledLoBackColor());
}
void LedMatrixItem::setLedLoBackColor(const QColor& c) {
    if (panel_.setLedLoBackColor(fromQml(c))) {
        Q_EMIT ledLoBackColorChanged();
    }
}
QColor LedMatrixItem::ledLoBorderColor() const {
    return glimmra::toQColor(panel_.ledLoBorderColor());
}
void LedMatrixItem::setLedLoBorderColor(const QColor& c) {
    if (panel_.setLedLoBorderColor(fromQml(c))) {
        Q_EMIT ledLoBorderColorChanged();
    }
}
void LedMatrixItem::setShape(int shape) {
    if (panel_.setShape(shape)) {
        Q_EMIT shapeChanged(panel_.shape());
    }
}
void LedMatrixItem::setAppearance(int appearance) {
    if (panel_.setAppearance(appearance)) {
        sizeChanged(); // the frame's width changes
        Q_EMIT appearanceChanged(panel_.appearance());
    }
}
void LedMatrixItem::setBorderStyle(int style) {
    if (panel_.setBorderStyle(style)) {
        // The size hint is taken anew here as with the appearance, before the signal is sent.
        sizeChanged();
        Q_EMIT borderStyleChanged(panel_.borderStyle());
    }
}
void LedMatrixItem::setDrawWidth(int width) {
    if (panel_.setDrawWidth(width)) {
        Q_EMIT drawWidthChanged(panel_.drawWidth());
    }
}

void LedMatrixItem::setMousePointer(int pointer) {
    // Kept as the pointer it shows, so that the getter and the property agree.
    if (pointer != CrossPointer && pointer != CustomPointer) {
        pointer = DefaultPointer;
    }
    // Compared after the correction above: an unknown value while the default pointer is shown
    // changes nothing and sends no signal.
    if (pointer == mousePointer_) {
        return;
    }
    mousePointer_ = pointer;
    applyCursor();
    Q_EMIT mousePointerChanged(pointer);
}
void LedMatrixItem::setMouseIcon(const QUrl& icon) {
    if (icon == mouseIcon_) {
        return;
    }
    mouseIcon_ = icon;
    // Called whatever pointer is set; the icon is kept and takes effect once CustomPointer is
    // chosen.
    applyCursor();
    Q_EMIT mouseIconChanged();
}
void LedMatrixItem::applyCursor() {
    if (mousePointer_ == CrossPointer) {
        setCursor(Qt::CrossCursor);
        return;
    }
    if (mousePointer_ == CustomPointer) {
        // QPixmap wants a path, not a URL: qrc:/img/hand.png becomes :/img/hand.png. Other
        // schemes, such as http, give an empty path and so no picture.
        const QString path = mouseIcon_.isLocalFile() ? mouseIcon_.toLocalFile()
                             : mouseIcon_.scheme() == QLatin1String("qrc")
                                 ? QLatin1Char(':') + mouseIcon_.path()
                                 : QString();
        const QPixmap picture(path);
        if (!picture.isNull()) {
            setCursor(QCursor(picture));
            return;
        }
    }
    // Reached for the default pointer and also for a custom one whose picture can't be loaded.
    unsetCursor();
}

void LedMatrixItem::setDoubleWidth(bool on) {
    if (panel_.setDoubleWidth(on)) {
        Q_EMIT doubleWidthChanged(on);
    }
}
void LedMatrixItem::setDoubleHeight(bool on) {
    if (panel_.setDoubleHeight(on)) {
        Q_EMIT doubleHeightChanged(on);
    }
}
void LedMatrixItem::setInverted(bool on) {
    if (panel_.setInverted(on)) {
        Q_EMIT invertedChanged(on);
    }
}

void LedMatrixItem::setLed(int x, int y, bool on) {
    panel_.setLed(x, y, on);
    afterLeds();
}
bool LedMatrixItem::toggleLed(int x, int y) {
    // Kept before afterLeds(), whose signal handlers may change the same LED again: the caller
    // gets the state this toggle made.
    const bool on = panel_.toggleLed(x, y);
    afterLeds();
    return on;
}
void LedMatrixItem::setAllLeds(bool on) {
    panel_.setAllLeds(on);
    afterLeds();
}
void LedMatrixItem::clear() {
    panel_.clear();
    afterLeds();
}
void LedMatrixItem::printText(int x, int y, const QString& text) {
    panel_.printText(x, y, text);
    afterLeds();
}
void LedMatrixItem::printChar(int x, int y, int code) {
    panel_.printChar(x, y, code);
    afterLeds();
}
void LedMatrixItem::defineChar(int code, int b0, int b1, int b2, int b3, int b4, int b5) {
    // QML passes plain ints, of which the low eight bits are kept: 300 becomes 44, -1 becomes 255.
    auto byte = [](int b) { return static_cast<std::uint8_t>(b & 0xFF); };
    panel_.defineChar(code, {byte(b0), byte(b1), byte(b2), byte(b3), byte(b4), byte(b5)});
}
QVariantList LedMatrixItem::glyph(int code) const {
    QVariantList columns;
    for (const std::uint8_t b : panel_.glyph(code)) {
        // Appended as int so that QML sees a list of numbers.
        columns.append(int{b});
    }
    return columns;
}

namespace {

// QML can read a map's entries as properties, so a script checks result.ok and shows result.error.
QVariantMap resultOf(const glimmra::CharsetResult& result) {
    return {{QStringLiteral("ok"), static_cast<bool>(result)},
            {QStringLiteral("error"), result.error}};
}

} // namespace

QVariantMap LedMatrixItem::loadCharset(const QString& fileName) {
    return resultOf(panel_.loadCharset(fileName));
}
QVariantMap LedMatrixItem::saveCharset(const QString& fileName) const {
    return resultOf(panel_.saveCharset(fileName));
}

void LedMatrixItem::setLedBackColor(int x, int y, const QColor& c) {
    panel_.setLedBackColor(x, y, fromQml(c));
    afterLeds();
}
void LedMatrixItem::setLedBorderColor(int x, int y, const QColor& c) {
    panel_.setLedBorderColor(x, y, fromQml(c));
    afterLeds();
}
QColor LedMatrixItem::ledBackColor(int x, int y) const {
    return glimmra::toQColor(panel_.ledBackColor(x, y));
}
QColor LedMatrixItem::ledBorderColor(int x, int y) const {
    return glimmra::toQColor(panel_.ledBorderColor(x, y));
}
void LedMatrixItem::setLedVisible(int x, int y, bool visible) {
    panel_.setLedVisible(x, y, visible);
    afterLeds();
}

// The eight methods from here on differ in the arguments to shift(): the step in x and y, with y
// growing downwards, and whether it rotates (true) or moves (false).
void LedMatrixItem::moveUp() {
    panel_.shift(0, -1, false);
    afterLeds();
}
void LedMatrixItem::moveDown() {
    panel_.shift(0, 1, false);
    afterLeds();
}
void LedMatrixItem::moveLeft() {
    panel_.shift(-1, 0, false);
    afterLeds();
}
void LedMatrixItem::moveRight() {
    panel_.shift(1, 0, false);
    afterLeds();
}
void LedMatrixItem::rotateUp() {
    panel_.shift(0, -1, true);
    afterLeds();
}
void LedMatrixItem::rotateDown() {
    panel_.shift(0, 1, true);
    afterLeds();
}
void LedMatrixItem::rotateLeft() {
    panel_.shift(-1, 0, true);
    afterLeds();
}
void LedMatrixItem::rotateRight() {
    panel_.shift(1, 0, true);
    afterLeds();
}

void LedMatrixItem::placeSurface() {
    // Whole logical pixels, as a widget has: the grid is laid out on them.
    const QSize logical(static_cast<int>(std::lround(width())),
                        static_cast<int>(std::lround(height())));
    // Without a window the ratio is taken as 1. itemChange() calls this again when the item enters
    // a scene or the ratio changes, so the right one follows.
    panel_.setSize(logical, window() ? window()->effectiveDevicePixelRatio() : 1.0);
}

void LedMatrixItem::geometryChange(const QRectF& now, const QRectF& before) {
    QQuickItem::geometryChange(now, before);
    // A mere change of position leaves the surface as it is.
    if (now.size() != before.size()) {
        placeSurface();
    }
}

void LedMatrixItem::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged) {
        placeSurface();
    }
}

QSGNode* LedMatrixItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    // The GUI thread waits while this runs: the panel is not touched meanwhile.
    const QList<QRect> changed = panel_.render();
    const QImage& image = panel_.image();
    if (image.isNull()) {
        // The old node is this function's to delete when it returns another one or none.
        delete old;
        return nullptr;
    }
    const qreal dpr = window()->effectiveDevicePixelRatio();
    // The software renderer leaves a fractional scale's last device pixels to no image
    // node: there the picture is painted in device pixels, whole at each change. At a
    // whole scale the tiles keep repaints to what changed. The ratio can change with
    // the screen, so the old node may be of the other kind.
    const bool painted =
        window()->rendererInterface()->graphicsApi() == QSGRendererInterface::Software &&
        dpr != std::floor(dpr);
    // The node's type tells which class made it, and the static casts below rely on that. In the
    // software renderer, a move from ratio 1.5 to 2 turns painted from true to false, so the old
    // node is deleted and a tiles node made.
    const bool oldPainted = old && old->type() == QSGNode::RenderNodeType;
    if (old && oldPainted != painted) {
        delete old;
        old = nullptr;
    }
    if (painted) {
        auto* node = static_cast<LedPaintedNode*>(old);
        if (!node) {
            node = new LedPaintedNode(*window());
        }
        node->sync(image, dpr);
        return node;
    }
    auto* node = static_cast<LedTilesNode*>(old);
    if (!node) {
        node = new LedTilesNode;
    }
    node->sync(*window(), image, changed, dpr);
    return node;
}

void LedMatrixItem::mousePressEvent(QMouseEvent* event) {
    const QPoint led = ledOf(panel_, event->position());
    event->accept(); // the moves and the release come here, wherever they go
    // A press or release names the one button that caused it; a move reports a mask of the buttons
    // held.
    Q_EMIT pressed(led.x(), led.y(), glimmra::buttonValue(event->button()),
                   glimmra::modifierMask(event->modifiers()));
}

void LedMatrixItem::mouseMoveEvent(QMouseEvent* event) {
    const QPoint led = ledOf(panel_, event->position());
    Q_EMIT moved(led.x(), led.y(), glimmra::buttonMask(event->buttons()),
                 glimmra::modifierMask(event->modifiers()));
}

void LedMatrixItem::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint led = ledOf(panel_, event->position());
    Q_EMIT released(led.x(), led.y(), glimmra::buttonValue(event->button()),
                    glimmra::modifierMask(event->modifiers()));
}

// The pointer coming in moves it over an LED, as a widget hears of it.
void LedMatrixItem::hoverEnterEvent(QHoverEvent* event) {
    hoverMoveEvent(event);
}

void LedMatrixItem::hoverMoveEvent(QHoverEvent* event) {
    const QPoint led = ledOf(panel_, event->position());
    // Hover moves report 0 for the buttons. Moves with a button held arrive in mouseMoveEvent()
    // and carry their mask, so both kinds reach the program through the same signal.
    Q_EMIT moved(led.x(), led.y(), 0, glimmra::modifierMask(event->modifiers()));
}

} // namespace glimmra::quick
