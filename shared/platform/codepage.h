#pragma once

#include <Glimmra/codepage.h>

namespace platform {

// These belong to the widget's library; the suite reaches them under the platform names.
using glimmra::cp1252ToUnicode;
using glimmra::decodeTextBytes;
using glimmra::fromCp1252;
using glimmra::isValidUtf8;
using glimmra::toCp1252;
using glimmra::unicodeToCp1252;

} // namespace platform
