// What the program asks of the window system before its application object connects to it.
#pragma once

namespace zal {

/// Call before the QApplication is made. On X11 the windows' pixels then travel to the
/// server inside the drawing requests instead of through shared memory: with shared memory,
/// Qt waits for the server to answer a round trip before it paints again over pixels it has
/// handed over, and a transfer repaints its progress bar at every step without returning to
/// the event loop, so each step would wait on the server. A QT_XCB_NO_MITSHM set by the user
/// is left as it is.
void PrepareWindowSystem();

}  // namespace zal
