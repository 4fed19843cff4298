#include "paint_bus.h"

#include "dbus/bus_errors.h"
#include "dotpaint_adaptor.h"
#include "frmMain.h"

#include <QStringList>
#include <optional>

namespace dotpaint {

using glimmradbus::replyError;

namespace {

QString badColour(uint colour) {
    return QStringLiteral("Der Farbwert 0x%1 liegt nicht zwischen 0x000000 und 0xFFFFFF.")
        .arg(QString::number(colour, 16).toUpper());
}

} // namespace

PaintBus::PaintBus(frmMain& window) : glimmradbus::ProgramObject(window), window_(window) {
    glimmradbus::registerColourMap();
    new DotpaintAdaptor(this);
}

bool PaintBus::onCanvas(int x, int y) {
    const int columns = window_.usrGlimmra1->Columns();
    const int rows = window_.usrGlimmra1->Rows();
    if (x >= 0 && x < columns && y >= 0 && y < rows) {
        return true;
    }
    replyError(*this, QStringLiteral("Die LED (%1, %2) liegt nicht auf der Leinwand: x geht von 0 "
                                     "bis %3, y von 0 bis %4.")
                          .arg(x)
                          .arg(y)
                          .arg(columns - 1)
                          .arg(rows - 1));
    return false;
}

void PaintBus::SetLed(int x, int y, uint colour) {
    const std::optional<std::uint32_t> c = glimmradbus::widgetColour(colour);
    if (!c) {
        replyError(*this, badColour(colour));
        return;
    }
    if (onCanvas(x, y)) {
        window_.usrGlimmra1->SetLedBackColor(x, y, *c);
        window_.usrGlimmra1->SetLedBorderColor(x, y, *c);
    }
}

void PaintBus::Clear() {
    window_.cmdTools_Click(2);
}

void PaintBus::PrintText(int x, int y, const QString& text) {
    if (text.isEmpty()) {
        replyError(*this, QStringLiteral("Der Text ist leer."));
        return;
    }
    if (onCanvas(x, y)) {
        window_.usrGlimmra1->PrintText(x, y, text);
    }
}

void PaintBus::Shift(const QString& direction) {
    // The arrow buttons' indices in the tool strip.
    const QStringList directions{QStringLiteral("up"), QStringLiteral("down"),
                                 QStringLiteral("right"), QStringLiteral("left")};
    const qsizetype index = directions.indexOf(direction);
    if (index < 0) {
        replyError(*this, QStringLiteral("Die Richtung „%1“ gibt es nicht; erlaubt sind up, down, "
                                         "left und right.")
                              .arg(direction));
        return;
    }
    window_.cmdTools_Click(3 + int(index));
}

void PaintBus::SetColors(const glimmradbus::ColourMap& colours) {
    const QStringList keys{QStringLiteral("ledhighbackcolor"), QStringLiteral("ledhighbordercolor"),
                           QStringLiteral("framecolor")};
    FilledShape* const swatches[] = {window_.shBackColor, window_.shBorderColor,
                                     window_.shFrameColor};
    if (colours.isEmpty()) {
        replyError(*this, QStringLiteral("Es wurde keine Farbe angegeben; bekannt sind %1.")
                              .arg(keys.join(QStringLiteral(", "))));
        return;
    }
    for (auto it = colours.cbegin(); it != colours.cend(); ++it) {
        if (!keys.contains(it.key())) {
            replyError(*this, QStringLiteral("Die Farbe „%1“ gibt es nicht; bekannt sind %2.")
                                  .arg(it.key(), keys.join(QStringLiteral(", "))));
            return;
        }
        if (!glimmradbus::widgetColour(it.value())) {
            replyError(*this, badColour(it.value()));
            return;
        }
    }
    for (auto it = colours.cbegin(); it != colours.cend(); ++it) {
        swatches[keys.indexOf(it.key())]->SetFillColor(*glimmradbus::widgetColour(it.value()));
    }
    // As a click in the palette: the lit colours follow the swatches.
    window_.usrGlimmra1->SetLedHighBackColor(window_.shBackColor->FillColor());
    window_.usrGlimmra1->SetLedHighBorderColor(window_.shBorderColor->FillColor());
}

} // namespace dotpaint
