#pragma once

class QDialog;

namespace platform {

// Runs a dialog modally and returns its result. Input that reaches the program after the
// dialog has closed but before its loop has returned (it was queued behind the key or
// click that closed the dialog) is held, and posted again on return, so that the
// caller's next pass of the event loop handles it, after the caller has used the answer.
int execHoldingLateInput(QDialog& dialog);

} // namespace platform
