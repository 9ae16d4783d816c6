// The picture half of the data generator: every interface picture and game texture.
#pragma once
#include <string>

// Draws every interface picture, background, button face, portrait, icon and game texture
// into the data tree under outRoot (the start directory; files go to outRoot/data/...).
// Deterministic: the same bytes on every run. Returns false (after printing why) on failure.
bool GeneratePictures(const std::string& outRoot);

// Writes one contact-sheet PNG of every picture written by GeneratePictures.
bool WritePictureContactSheet(const std::string& outRoot, const std::string& pngPath);
