// make_data <start directory>: writes the game's whole data tree under <start directory>/data.
// The picture commands of PicturesMain (contact sheet, pictures only) are handled first.
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <thread>

#include "assets/models/GameModels.h"
#include "assets/pictures/Pictures.h"
#include "assets/pictures/PicturesMain.h"
#include "assets/sounds/GameSounds.h"

int main(int argc, char** argv) {
    int pictures = PicturesMain(argc, argv);
    if (pictures >= 0) return pictures;
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_data <start directory>\n");
        return 2;
    }
    const std::string root = argv[1];
    auto t0 = std::chrono::steady_clock::now();
    bool ok = true;
    std::string modelError, soundError;
    // The three halves are independent; each writes its own files.
    std::thread models([&] {
        try { GenerateModels(root); } catch (const std::exception& e) { modelError = e.what(); }
    });
    std::thread sounds([&] {
        try { GenerateSounds(root); } catch (const std::exception& e) { soundError = e.what(); }
    });
    if (!GeneratePictures(root)) ok = false;
    models.join();
    sounds.join();
    if (!modelError.empty()) { std::fprintf(stderr, "make_data: models: %s\n", modelError.c_str()); ok = false; }
    if (!soundError.empty()) { std::fprintf(stderr, "make_data: sounds: %s\n", soundError.c_str()); ok = false; }
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("make_data: data tree %s in %.1f s\n", ok ? "written" : "FAILED", secs);
    return ok ? 0 : 1;
}
