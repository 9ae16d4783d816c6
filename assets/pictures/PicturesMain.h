// Command-line entry of the picture half of the data generator, for make_data:
//   make_data --contact-sheet OUT.png ROOT   writes the contact sheet of the pictures under ROOT
//   make_data --pictures ROOT                draws only the pictures into ROOT
#pragma once

// Returns -1 when argv is not a pictures command (the caller goes on with its own work),
// otherwise the process exit code.
int PicturesMain(int argc, char** argv);
