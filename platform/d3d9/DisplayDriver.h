#pragma once

namespace platform::d3d9 {

// Whether the display runs on a real driver: the display opens, shows a
// desktop, and is not SDL's headless stand-in ("dummy" or "offscreen"),
// this system's form of a generic frame-buffer driver.
bool displayDriverPresent();

} // namespace platform::d3d9
