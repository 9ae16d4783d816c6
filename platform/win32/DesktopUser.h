#pragma once
// True when a message box can be answered: a Wayland session, or an X display with a window
// manager running. False without a display or on a bare X server.
bool Win32_DesktopHasUser();
