#pragma once

#include <Glimmra/file_save.h>

namespace platform {

// These belong to the widget's library; the suite reaches them under the platform names.
using glimmra::saveFile;

} // namespace platform
