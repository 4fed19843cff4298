#pragma once

#include <QString>

class usrGlimmra;

namespace glimmradbus {

// --snapshot: once `display` has been drawn for the first time, saves it as a PNG at
// `path` as SaveImage() does and ends the program, with 0, or with 1 and the German
// reason on standard error after `program`'s name. An empty path does nothing.
void snapshotWhenShown(usrGlimmra& display, const QString& path, const QString& program);

} // namespace glimmradbus
