#include "file_size_limit.h"

#include <csignal>

namespace platform {

void reportFileSizeLimitAsError() {
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace platform
