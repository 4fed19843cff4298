#pragma once

class QCoreApplication;

namespace platform {

// SIGTERM, SIGINT and SIGHUP end the event loop as a quit does, so that what a program
// does on the way out still happens (an LED stream says that it ends) where the signal
// would otherwise end the process on the spot. Call once, after the application object.
void quitOnTerminationSignals(QCoreApplication& app);

} // namespace platform
