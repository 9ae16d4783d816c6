// Start-up timing: the log says how long after the process started the first logo frame and
// the splash frame were presented.
#pragma once

// Called after each start-up frame; logs the first frame of each start-up state once.
void StartupTiming_FrameDrawn(int state);
// Milliseconds since the process was started (from the kernel's process start time).
double StartupTiming_MillisecondsSinceProcessStart();
