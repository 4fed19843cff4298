#pragma once

namespace platform {

// A write past the user's file-size limit (ulimit -f) then fails with EFBIG and is
// reported like any other failed save, instead of the signal ending the process with
// its unsaved work.
void reportFileSizeLimitAsError();

} // namespace platform
