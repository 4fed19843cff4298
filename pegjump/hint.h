#pragma once

#include <QString>

namespace pegjump {

// The hint line under the board: the position as the widget reports it, and the
// score with a blank in the place of a sign, "Spalte=3   Zeile=4   Punkte= 0".
QString HintText(float x, float y, int jumpCount);

} // namespace pegjump
