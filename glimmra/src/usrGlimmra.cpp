#include <Glimmra/usrGlimmra.h>

#include "led_drawing.h"
#include "led_matrix.h"
#include <Glimmra/input.h>
#include <Glimmra/twips.h>
#include <Glimmra/usrGlimmra_accessible.h>

#include <QMetaProperty>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>

static_assert(usrGlimmra::maxDimension == glimmra::LedMatrix::maxSide);

// The widget's data: the LEDs, their picture, and what only the widget itself keeps.
class usrGlimmraPrivate {
public:
    explicit usrGlimmraPrivate(usrGlimmra& widget) : q(widget), drawing(widget, leds) {
        leds.setObserver(&drawing);
    }

    // The cursor that MousePointer and MouseIcon name.
    void applyCursor();
    // Twips set by a window read back exactly while the pixel geometry they gave holds.
    double twipsOf(int index, int pixels) const;
    void placeTwips(int index, double twips);

    usrGlimmra& q;

    glimmra::LedMatrix leds;
    glimmra::LedDrawing drawing;

    int mousePointer = 0;
    QPixmap mouseIcon;
    // Left, Top, Width, Height as last set in twips, and the pixels they gave.
    std::array<double, 4> placedTwips{};
    std::array<int, 4> placedPixels{-1, -1, -1, -1};
};

namespace {

// Changes one part of the look; the picture follows when it differs. Answers whether
// it did.
template <typename Change> bool changeLook(glimmra::LedDrawing& drawing, Change change) {
    glimmra::LedLook look = drawing.look();
    change(look);
    if (look == drawing.look()) {
        return false;
    }
    drawing.setLook(look);
    return true;
}

// A property editor's colour as a colour value; an invalid one is black.
glimmra::Color fromProperty(const QColor& c) {
    return c.isValid() ? glimmra::fromQColor(c) : 0x000000;
}

} // namespace

usrGlimmra::usrGlimmra(QWidget* parent)
    : QWidget(parent), d_(std::make_unique<usrGlimmraPrivate>(*this)) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    glimmra::InstallAccessibleFactory();
}

usrGlimmra::~usrGlimmra() = default;

namespace {

void setColourByName(usrGlimmra& w, const char* name, glimmra::Color c) {
    // A design gives colour values, system colours included, which a QColor cannot hold.
    const QByteArray key(name);
    if (key == "BackColor") {
        w.SetBackColor(c);
    } else if (key == "LedHighBackColor") {
        w.SetLedHighBackColor(c);
    } else if (key == "LedHighBorderColor") {
        w.SetLedHighBorderColor(c);
    } else if (key == "LedLoBackColor") {
        w.SetLedLoBackColor(c);
    } else if (key == "LedLoBorderColor") {
        w.SetLedLoBorderColor(c);
    }
}

} // namespace

void usrGlimmra::ApplyDesign(const QVariantMap& design) {
    // The widget's own properties and those a subclass adds, not QWidget's.
    const QMetaObject* meta = metaObject();
    const int first = usrGlimmra::staticMetaObject.propertyOffset();
    for (auto it = design.constBegin(); it != design.constEnd(); ++it) {
        for (int i = first; i < meta->propertyCount(); ++i) {
            QMetaProperty property = meta->property(i);
            if (QString::fromLatin1(property.name()).compare(it.key(), Qt::CaseInsensitive) != 0) {
                continue;
            }
            const QVariant& value = it.value();
            bool number = false;
            const uint colour = value.toUInt(&number);
            if (property.metaType() == QMetaType::fromType<QColor>() &&
                value.metaType() != QMetaType::fromType<QColor>() && number) {
                setColourByName(*this, property.name(), colour);
            } else {
                property.write(this, value);
            }
            break;
        }
    }
}

// --- grid ---------------------------------------------------------------------------

int usrGlimmra::Columns() const {
    return d_->leds.columns();
}
void usrGlimmra::SetColumns(int columns) {
    const int before = Columns();
    d_->leds.resize(columns, d_->leds.rows());
    if (Columns() != before) {
        updateGeometry();
        Q_EMIT ColumnsChanged(Columns());
    }
}
int usrGlimmra::Rows() const {
    return d_->leds.rows();
}
void usrGlimmra::SetRows(int rows) {
    const int before = Rows();
    d_->leds.resize(d_->leds.columns(), rows);
    if (Rows() != before) {
        updateGeometry();
        Q_EMIT RowsChanged(Rows());
    }
}

// --- look -----------------------------------------------------------------------------

usrGlimmra::Color usrGlimmra::BackColor() const {
    return d_->drawing.look().backColor;
}
void usrGlimmra::SetBackColor(Color c) {
    if (changeLook(d_->drawing, [c](glimmra::LedLook& look) { look.backColor = c; })) {
        Q_EMIT BackColorChanged();
    }
}
usrGlimmra::Color usrGlimmra::LedHighBackColor() const {
    return d_->drawing.look().highBack;
}
void usrGlimmra::SetLedHighBackColor(Color c) {
    if (changeLook(d_->drawing, [c](glimmra::LedLook& look) { look.highBack = c; })) {
        Q_EMIT LedHighBackColorChanged();
    }
}
usrGlimmra::Color usrGlimmra::LedHighBorderColor() const {
    return d_->drawing.look().highBorder;
}
void usrGlimmra::SetLedHighBorderColor(Color c) {
    if (changeLook(d_->drawing, [c](glimmra::LedLook& look) { look.highBorder = c; })) {
        Q_EMIT LedHighBorderColorChanged();
    }
}
usrGlimmra::Color usrGlimmra::LedLoBackColor() const {
    return d_->drawing.look().loBack;
}
void usrGlimmra::SetLedLoBackColor(Color c) {
    if (changeLook(d_->drawing, [c](glimmra::LedLook& look) { look.loBack = c; })) {
        Q_EMIT LedLoBackColorChanged();
    }
}
usrGlimmra::Color usrGlimmra::LedLoBorderColor() const {
    return d_->drawing.look().loBorder;
}
void usrGlimmra::SetLedLoBorderColor(Color c) {
    if (changeLook(d_->drawing, [c](glimmra::LedLook& look) { look.loBorder = c; })) {
        Q_EMIT LedLoBorderColorChanged();
    }
}

int usrGlimmra::Shape() const {
    return d_->drawing.look().shape;
}
void usrGlimmra::SetShape(int shape) {
    if (changeLook(d_->drawing,
                   [=](glimmra::LedLook& look) { look.shape = glimmra::validShape(shape); })) {
        Q_EMIT ShapeChanged(Shape());
    }
}
int usrGlimmra::Appearance() const {
    return d_->drawing.look().appearance;
}
void usrGlimmra::SetAppearance(int appearance) {
    if (changeLook(d_->drawing, [=](glimmra::LedLook& look) {
            look.appearance = glimmra::validFlag(appearance);
        })) {
        updateGeometry(); // the frame's width changes
        Q_EMIT AppearanceChanged(Appearance());
    }
}
int usrGlimmra::BorderStyle() const {
    return d_->drawing.look().borderStyle;
}
void usrGlimmra::SetBorderStyle(int style) {
    if (changeLook(d_->drawing,
                   [=](glimmra::LedLook& look) { look.borderStyle = glimmra::validFlag(style); })) {
        updateGeometry();
        Q_EMIT BorderStyleChanged(BorderStyle());
    }
}
int usrGlimmra::DrawWidth() const {
    return d_->drawing.look().drawWidth;
}
void usrGlimmra::SetDrawWidth(int width) {
    if (changeLook(d_->drawing, [=](glimmra::LedLook& look) {
            look.drawWidth = glimmra::validDrawWidth(width);
        })) {
        Q_EMIT DrawWidthChanged(DrawWidth());
    }
}

// --- mouse pointer -------------------------------------------------------------------------

int usrGlimmra::MousePointer() const {
    return d_->mousePointer;
}
void usrGlimmra::SetMousePointer(int pointer) {
    // Kept as the pointer it shows, so that the getter and the property agree.
    if (pointer != CrossPointer && pointer != CustomPointer) {
        pointer = DefaultPointer;
    }
    if (pointer == d_->mousePointer) {
        return;
    }
    d_->mousePointer = pointer;
    d_->applyCursor();
    Q_EMIT MousePointerChanged(pointer);
}
QPixmap usrGlimmra::MouseIcon() const {
    return d_->mouseIcon;
}
void usrGlimmra::SetMouseIcon(const QPixmap& icon) {
    if (icon.cacheKey() == d_->mouseIcon.cacheKey()) {
        return;
    }
    d_->mouseIcon = icon;
    d_->applyCursor();
    Q_EMIT MouseIconChanged();
}

// --- properties as property editors see them ---------------------------------------------

QColor usrGlimmra::backColorProperty() const {
    return glimmra::toQColor(BackColor());
}
void usrGlimmra::setBackColor(const QColor& c) {
    SetBackColor(fromProperty(c));
}
QColor usrGlimmra::ledHighBackColorProperty() const {
    return glimmra::toQColor(LedHighBackColor());
}
void usrGlimmra::setLedHighBackColor(const QColor& c) {
    SetLedHighBackColor(fromProperty(c));
}
QColor usrGlimmra::ledHighBorderColorProperty() const {
    return glimmra::toQColor(LedHighBorderColor());
}
void usrGlimmra::setLedHighBorderColor(const QColor& c) {
    SetLedHighBorderColor(fromProperty(c));
}
QColor usrGlimmra::ledLoBackColorProperty() const {
    return glimmra::toQColor(LedLoBackColor());
}
void usrGlimmra::setLedLoBackColor(const QColor& c) {
    SetLedLoBackColor(fromProperty(c));
}
QColor usrGlimmra::ledLoBorderColorProperty() const {
    return glimmra::toQColor(LedLoBorderColor());
}
void usrGlimmra::setLedLoBorderColor(const QColor& c) {
    SetLedLoBorderColor(fromProperty(c));
}
usrGlimmra::LedShape usrGlimmra::shapeProperty() const {
    return static_cast<LedShape>(Shape());
}
usrGlimmra::FrameLook usrGlimmra::appearanceProperty() const {
    return static_cast<FrameLook>(Appearance());
}
usrGlimmra::FrameLine usrGlimmra::borderStyleProperty() const {
    return static_cast<FrameLine>(BorderStyle());
}
usrGlimmra::Pointer usrGlimmra::mousePointerProperty() const {
    return static_cast<Pointer>(MousePointer());
}

void usrGlimmraPrivate::applyCursor() {
    switch (mousePointer) {
    case 2:
        q.setCursor(Qt::CrossCursor);
        break;
    case 99:
        if (!mouseIcon.isNull()) {
            q.setCursor(QCursor(mouseIcon));
        } else {
            q.unsetCursor();
        }
        break;
    default:
        q.unsetCursor();
        break;
    }
}

// --- twips ---------------------------------------------------------------------------------

double usrGlimmraPrivate::twipsOf(int index, int pixels) const {
    return placedPixels[index] == pixels ? placedTwips[index] : glimmra::toTwips(pixels);
}

void usrGlimmraPrivate::placeTwips(int index, double twips) {
    if (!std::isfinite(twips)) {
        return; // no place at all: the widget stays where it is
    }
    if (index >= 2) {
        twips = std::max(0.0, twips); // a size is never negative, nor read back so
    }
    const int pixels = glimmra::toPixels(twips);
    placedTwips[index] = twips;
    placedPixels[index] = pixels;
    switch (index) {
    case 0:
        q.move(pixels, q.y());
        break;
    case 1:
        q.move(q.x(), pixels);
        break;
    case 2:
        q.resize(pixels, q.height());
        break;
    default:
        q.resize(q.width(), pixels);
        break;
    }
}

double usrGlimmra::Left() const {
    return d_->twipsOf(0, x());
}
double usrGlimmra::Top() const {
    return d_->twipsOf(1, y());
}
double usrGlimmra::Width() const {
    return d_->twipsOf(2, width());
}
double usrGlimmra::Height() const {
    return d_->twipsOf(3, height());
}
void usrGlimmra::SetLeft(double twips) {
    d_->placeTwips(0, twips);
}
void usrGlimmra::SetTop(double twips) {
    d_->placeTwips(1, twips);
}
void usrGlimmra::SetWidth(double twips) {
    d_->placeTwips(2, twips);
}
void usrGlimmra::SetHeight(double twips) {
    d_->placeTwips(3, twips);
}

// --- text ----------------------------------------------------------------------------------

bool usrGlimmra::DoubleWidth() const {
    return d_->leds.doubleWidth();
}
void usrGlimmra::SetDoubleWidth(bool on) {
    if (on != DoubleWidth()) {
        d_->leds.setDoubleWidth(on);
        Q_EMIT DoubleWidthChanged(on);
    }
}
bool usrGlimmra::DoubleHeight() const {
    return d_->leds.doubleHeight();
}
void usrGlimmra::SetDoubleHeight(bool on) {
    if (on != DoubleHeight()) {
        d_->leds.setDoubleHeight(on);
        Q_EMIT DoubleHeightChanged(on);
    }
}
bool usrGlimmra::Inverted() const {
    return d_->leds.inverted();
}
void usrGlimmra::SetInverted(bool on) {
    if (on != Inverted()) {
        d_->leds.setInverted(on);
        Q_EMIT InvertedChanged(on);
    }
}

void usrGlimmra::PrintText(int x, int y, const QString& text) {
    d_->leds.printText(x, y, text);
}

void usrGlimmra::PrintChar(int x, int y, int code) {
    d_->leds.printChar(x, y, code);
}

void usrGlimmra::DefineChar(int code, std::uint8_t b0, std::uint8_t b1, std::uint8_t b2,
                            std::uint8_t b3, std::uint8_t b4, std::uint8_t b5) {
    d_->leds.charset().setGlyph(code, {b0, b1, b2, b3, b4, b5});
}

glimmra::Glyph usrGlimmra::GetChar(int code) const {
    return d_->leds.charset().glyph(code);
}

const glimmra::Charset& usrGlimmra::GetCharset() const {
    return d_->leds.charset();
}

glimmra::CharsetResult usrGlimmra::LoadCharset(const QString& fileName) {
    return d_->leds.charset().load(fileName);
}

glimmra::CharsetResult usrGlimmra::SaveCharset(const QString& fileName) const {
    return d_->leds.charset().save(fileName);
}

// --- LEDs -----------------------------------------------------------------------------------

void usrGlimmra::SetLed(int x, int y, bool state) {
    d_->leds.setLit(x, y, state);
}

bool usrGlimmra::GetLed(int x, int y) const {
    return d_->leds.litAt(x, y);
}

bool usrGlimmra::ToggleLed(int x, int y) {
    return d_->leds.toggle(x, y);
}

void usrGlimmra::SetAllLeds(bool state) {
    d_->leds.setAllLit(state);
}

void usrGlimmra::SetLedBackColor(int x, int y, Color c) {
    d_->leds.setOwnBack(x, y, c);
}

void usrGlimmra::SetLedBorderColor(int x, int y, Color c) {
    d_->leds.setOwnBorder(x, y, c);
}

usrGlimmra::Color usrGlimmra::GetLedBackColor(int x, int y) const {
    return d_->leds.backAt(x, y, LedLoBackColor());
}

usrGlimmra::Color usrGlimmra::GetLedBorderColor(int x, int y) const {
    return d_->leds.borderAt(x, y, LedLoBorderColor());
}

void usrGlimmra::SetLedVisible(int x, int y, bool visible) {
    d_->leds.setVisible(x, y, visible);
}

bool usrGlimmra::GetLedVisible(int x, int y) const {
    return d_->leds.visibleAt(x, y);
}

void usrGlimmra::Clear() {
    d_->leds.clear();
}

void usrGlimmra::RotateUp() {
    d_->leds.shift(0, -1, true);
}
void usrGlimmra::RotateDown() {
    d_->leds.shift(0, 1, true);
}
void usrGlimmra::RotateLeft() {
    d_->leds.shift(-1, 0, true);
}
void usrGlimmra::RotateRight() {
    d_->leds.shift(1, 0, true);
}
void usrGlimmra::MoveUp() {
    d_->leds.shift(0, -1, false);
}
void usrGlimmra::MoveDown() {
    d_->leds.shift(0, 1, false);
}
void usrGlimmra::MoveLeft() {
    d_->leds.shift(-1, 0, false);
}
void usrGlimmra::MoveRight() {
    d_->leds.shift(1, 0, false);
}

QRect usrGlimmra::LedRect(int x, int y) const {
    return d_->drawing.ledRect(x, y);
}

QStringList usrGlimmra::TextLines() const {
    return d_->leds.textLines().lines();
}

quint64 usrGlimmra::TextRevision() const {
    return d_->leds.textLines().revision();
}

QList<QList<QRect>> usrGlimmra::TextCells() const {
    QList<QList<QRect>> result;
    for (const glimmra::LedTextLines::Line& line : d_->leds.textLines().layout()) {
        result.append(QList<QRect>(line.cells.begin(), line.cells.end()));
    }
    return result;
}

QSize usrGlimmra::sizeHint() const {
    return glimmra::comfortableSize(Columns(), Rows(), d_->drawing.look());
}

QSize usrGlimmra::minimumSizeHint() const {
    // One pixel a LED, but no more than a thumbnail's worth: below it each pixel shows
    // the LEDs it covers, and a window with a large grid may still be made small.
    constexpr int largest = 100;
    const int frame = 2 * glimmra::frameWidth(d_->drawing.look());
    return {std::min(Columns(), largest) + frame, std::min(Rows(), largest) + frame};
}

// --- events --------------------------------------------------------------------------------

void usrGlimmra::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    d_->drawing.paint(painter, event->region());
}

void usrGlimmra::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    d_->drawing.lookChanged();
}

void usrGlimmra::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        // A system background colour follows the palette.
        d_->drawing.lookChanged();
    }
}

void usrGlimmra::mousePressEvent(QMouseEvent* event) {
    const QPointF led = d_->drawing.ledAt(event->position());
    Q_EMIT MouseDown(glimmra::buttonValue(event->button()),
                     glimmra::modifierMask(event->modifiers()), static_cast<float>(led.x()),
                     static_cast<float>(led.y()));
}

void usrGlimmra::mouseMoveEvent(QMouseEvent* event) {
    const QPointF led = d_->drawing.ledAt(event->position());
    Q_EMIT MouseMove(glimmra::buttonMask(event->buttons()),
                     glimmra::modifierMask(event->modifiers()), static_cast<float>(led.x()),
                     static_cast<float>(led.y()));
}

void usrGlimmra::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF led = d_->drawing.ledAt(event->position());
    Q_EMIT MouseUp(glimmra::buttonValue(event->button()), glimmra::modifierMask(event->modifiers()),
                   static_cast<float>(led.x()), static_cast<float>(led.y()));
}
