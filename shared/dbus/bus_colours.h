#pragma once

#include <QMap>
#include <QString>
#include <cstdint>
#include <optional>

class usrGlimmra;

namespace glimmradbus {

// Colours by the widget's design keys (backcolor, ledhighbackcolor, ...), as 0xRRGGBB.
using ColourMap = QMap<QString, uint>;

// Registers ColourMap with Qt D-Bus; an interface that takes one calls it first.
void registerColourMap();

// A colour 0xRRGGBB as the widget keeps it (0x00BBGGRR); nothing above 0xFFFFFF.
std::optional<std::uint32_t> widgetColour(uint rgb);

// Checks every key and colour first, then sets them all on `display`; nothing is set
// when one is wrong. Empty when it worked, else the German message.
QString applyColours(usrGlimmra& display, const ColourMap& colours);

} // namespace glimmradbus
