// Whether the toolkit is up: without a display, boxes and dialogs fall back to the standard error.
#pragma once

namespace platform {

bool UserInterfaceUp();
void SetUserInterfaceUp(bool up);

} // namespace platform
