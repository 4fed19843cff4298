#include "usrGlimmra.h"

#include "led_drawing.h"
#include "led_matrix.h"
#include "platform/input.h"
#include "platform/twips.h"
#include "usrGlimmra_accessible.h"

#include <QMetaProperty>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <array>

static_assert(usrGlimmra::maxDimension == glimmra::LedMatrix::maxSide);

// The widget's data: the LEDs, their picture, and what only the widget itself keeps.
class usrGlimmraPrivate {
public:
    explicit usrGlimmraPrivate(QWidget& widget) : drawing(widget, leds) {
        leds.setObserver(&drawing);
    }

    glimmra::LedMatrix leds;
    glimmra::LedDrawing drawing;

    int mousePointer = 0;
    QPixmap mouseIcon;
    // Left, Top, Width, Height as last set in twips, and the pixels they gave.
    std::array<double, 4> placedTwips{};
    std::array<int, 4> placedPixels{-1, -1, -1, -1};
};

namespace {

// Changes one part of the look; the picture follows when it differs.
template <typename Change> void changeLook(glimmra::LedDrawing& drawing, Change change) {
    glimmra::LedLook look = drawing.look();
    change(look);
    drawing.setLook(look);
}

} // namespace

usrGlimmra::usrGlimmra(QWidget* parent)
    : QWidget(parent), d_(std::make_unique<usrGlimmraPrivate>(*this)) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    glimmra::InstallAccessibleFactory();
}

usrGlimmra::~usrGlimmra() = default;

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

int usrGlimmra::Columns() const {
    return d_->leds.columns();
}
void usrGlimmra::SetColumns(int columns) {
    d_->leds.resize(columns, d_->leds.rows());
}
int usrGlimmra::Rows() const {
    return d_->leds.rows();
}
void usrGlimmra::SetRows(int rows) {
    d_->leds.resize(d_->leds.columns(), rows);
}

// --- look -----------------------------------------------------------------------------

usrGlimmra::Color usrGlimmra::BackColor() const {
    return d_->drawing.look().backColor;
}
void usrGlimmra::SetBackColor(Color c) {
    changeLook(d_->drawing, [c](glimmra::LedLook& look) { look.backColor = c; });
}
usrGlimmra::Color usrGlimmra::LedHighBackColor() const {
    return d_->drawing.look().highBack;
}
void usrGlimmra::SetLedHighBackColor(Color c) {
    changeLook(d_->drawing, [c](glimmra::LedLook& look) { look.highBack = c; });
}
usrGlimmra::Color usrGlimmra::LedHighBorderColor() const {
    return d_->drawing.look().highBorder;
}
void usrGlimmra::SetLedHighBorderColor(Color c) {
    changeLook(d_->drawing, [c](glimmra::LedLook& look) { look.highBorder = c; });
}
usrGlimmra::Color usrGlimmra::LedLoBackColor() const {
    return d_->drawing.look().loBack;
}
void usrGlimmra::SetLedLoBackColor(Color c) {
    changeLook(d_->drawing, [c](glimmra::LedLook& look) { look.loBack = c; });
}
usrGlimmra::Color usrGlimmra::LedLoBorderColor() const {
    return d_->drawing.look().loBorder;
}
void usrGlimmra::SetLedLoBorderColor(Color c) {
    changeLook(d_->drawing, [c](glimmra::LedLook& look) { look.loBorder = c; });
}

int usrGlimmra::Shape() const {
    return d_->drawing.look().shape;
}
void usrGlimmra::SetShape(int shape) {
    changeLook(d_->drawing, [=](glimmra::LedLook& look) { look.shape = std::clamp(shape, 0, 3); });
}
int usrGlimmra::Appearance() const {
    return d_->drawing.look().appearance;
}
void usrGlimmra::SetAppearance(int appearance) {
    changeLook(d_->drawing, [=](glimmra::LedLook& look) { look.appearance = appearance ? 1 : 0; });
}
int usrGlimmra::BorderStyle() const {
    return d_->drawing.look().borderStyle;
}
void usrGlimmra::SetBorderStyle(int style) {
    changeLook(d_->drawing, [=](glimmra::LedLook& look) { look.borderStyle = style ? 1 : 0; });
}
int usrGlimmra::DrawWidth() const {
    return d_->drawing.look().drawWidth;
}
void usrGlimmra::SetDrawWidth(int width) {
    changeLook(d_->drawing,
               [=](glimmra::LedLook& look) { look.drawWidth = std::clamp(width, 1, 100); });
}

// --- mouse pointer -------------------------------------------------------------------------

int usrGlimmra::MousePointer() const {
    return d_->mousePointer;
}
void usrGlimmra::SetMousePointer(int pointer) {
    d_->mousePointer = pointer;
    applyCursor();
}
QPixmap usrGlimmra::MouseIcon() const {
    return d_->mouseIcon;
}
void usrGlimmra::SetMouseIcon(const QPixmap& icon) {
    d_->mouseIcon = icon;
    applyCursor();
}

void usrGlimmra::applyCursor() {
    switch (d_->mousePointer) {
    case 2:
        setCursor(Qt::CrossCursor);
        break;
    case 99:
        if (!d_->mouseIcon.isNull()) {
            setCursor(QCursor(d_->mouseIcon));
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
    return d_->placedPixels[index] == pixels ? d_->placedTwips[index] : platform::toTwips(pixels);
}

void usrGlimmra::placeTwips(int index, double twips) {
    const int pixels =
        index < 2 ? platform::toPixels(twips) : std::max(0, platform::toPixels(twips));
    d_->placedTwips[index] = twips;
    d_->placedPixels[index] = pixels;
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

bool usrGlimmra::DoubleWidth() const {
    return d_->leds.doubleWidth();
}
void usrGlimmra::SetDoubleWidth(bool on) {
    d_->leds.setDoubleWidth(on);
}
bool usrGlimmra::DoubleHeight() const {
    return d_->leds.doubleHeight();
}
void usrGlimmra::SetDoubleHeight(bool on) {
    d_->leds.setDoubleHeight(on);
}
bool usrGlimmra::Inverted() const {
    return d_->leds.inverted();
}
void usrGlimmra::SetInverted(bool on) {
    d_->leds.setInverted(on);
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
    return d_->leds.onGrid(x, y) && d_->leds.at(x, y).lit;
}

bool usrGlimmra::ToggleLed(int x, int y) {
    if (!d_->leds.onGrid(x, y)) {
        return false;
    }
    d_->leds.setLit(x, y, !d_->leds.at(x, y).lit);
    return d_->leds.at(x, y).lit;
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
    if (!d_->leds.onGrid(x, y)) {
        return 0;
    }
    const glimmra::Led& led = d_->leds.at(x, y);
    return led.ownBack ? led.back : LedLoBackColor();
}

usrGlimmra::Color usrGlimmra::GetLedBorderColor(int x, int y) const {
    if (!d_->leds.onGrid(x, y)) {
        return 0;
    }
    const glimmra::Led& led = d_->leds.at(x, y);
    return led.ownBorder ? led.border : LedLoBorderColor();
}

void usrGlimmra::SetLedVisible(int x, int y, bool visible) {
    d_->leds.setVisible(x, y, visible);
}

bool usrGlimmra::GetLedVisible(int x, int y) const {
    return d_->leds.onGrid(x, y) && d_->leds.at(x, y).visible;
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
    emit MouseDown(platform::buttonValue(event->button()),
                   platform::modifierMask(event->modifiers()), static_cast<float>(led.x()),
                   static_cast<float>(led.y()));
}

void usrGlimmra::mouseMoveEvent(QMouseEvent* event) {
    const QPointF led = d_->drawing.ledAt(event->position());
    emit MouseMove(platform::buttonMask(event->buttons()),
                   platform::modifierMask(event->modifiers()), static_cast<float>(led.x()),
                   static_cast<float>(led.y()));
}

void usrGlimmra::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF led = d_->drawing.ledAt(event->position());
    emit MouseUp(platform::buttonValue(event->button()), platform::modifierMask(event->modifiers()),
                 static_cast<float>(led.x()), static_cast<float>(led.y()));
}
