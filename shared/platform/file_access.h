#pragma once

#include <Glimmra/file_access.h>

namespace platform {

// These belong to the widget's library; the suite reaches them under the platform names.
using glimmra::cannotReadMessage;
using glimmra::cannotWriteMessage;
using glimmra::errorText;
using glimmra::notFoundMessage;
using glimmra::notRegularFileReason;
using glimmra::openRegularFile;
using glimmra::OpenResult;
using glimmra::plantedLink;
using glimmra::readAtMost;
using glimmra::saveTargetProblem;

} // namespace platform
