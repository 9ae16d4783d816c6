/*
 * Picks a picture command from the first argument and maps its result to exit code 0 or 1, with 2
 * for a wrong argument count.
 */
#include "assets/pictures/PicturesMain.h"

#include <cstdio>
#include <cstring>

#include "assets/pictures/Pictures.h"

int PicturesMain(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--contact-sheet") == 0) {
        if (argc != 4) {
            std::fprintf(stderr, "usage: %s --contact-sheet OUT.png ROOT\n", argv[0]);
            return 2;
        }
        // The command line names the output first, the function takes the root first.
        return WritePictureContactSheet(argv[3], argv[2]) ? 0 : 1;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--pictures") == 0) {
        if (argc != 3) {
            std::fprintf(stderr, "usage: %s --pictures ROOT\n", argv[0]);
            return 2;
        }
        return GeneratePictures(argv[2]) ? 0 : 1;
    }
    return -1;
}
