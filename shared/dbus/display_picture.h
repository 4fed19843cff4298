#pragma once

#include <QList>
#include <QString>

class usrGlimmra;

namespace glimmradbus {

// Every LED's colour as the widget shows it, as 0xRRGGBB, row by row: the lit inside
// for a lit LED, its own or the unlit inside for an unlit one, the background where an
// LED is hidden.
QList<uint> displayPicture(const usrGlimmra& display);

// The text lines the display shows, as assistive technology reads them, one a line.
QString displayText(const usrGlimmra& display);

// Saves the display as drawn as a PNG at `path`, refused and replaced as every save of
// the programs is. Empty when it worked, else the German message.
QString saveDisplayImage(usrGlimmra& display, const QString& path);

} // namespace glimmradbus
