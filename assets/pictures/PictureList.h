// The table of every picture the generator draws: its file (relative to the start directory,
// lower case, forward slashes), its size in pixels, its format and the function that draws it.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "assets/pictures/PictureCanvas.h"

enum class PictureFormat { Jpeg, Tga, GameTexture };

struct PictureJob {
    std::string path;
    int width;
    int height;
    PictureFormat format;
    std::function<void(PictureCanvas&)> draw;
};

using PictureList = std::vector<PictureJob>;

// Adds a job; the format follows the extension (".jpg" JPEG, ".tga" TGA with alpha).
void AddPicture(
    PictureList& list, const std::string& path, int width, int height, std::function<void(PictureCanvas&)> draw);

constexpr const char* kInterfaceDir = "data/textures/interface/";
constexpr const char* kGameDir = "data/textures/game/";

void AddMenuBackgrounds(PictureList& list);
void AddWidgetPictures(PictureList& list);
void AddPortraitPictures(PictureList& list);
void AddGameTextures(PictureList& list);

// Every picture, in a fixed order.
PictureList AllPictures();

// Shared motifs used by several groups.
// Pictogram of bonus game `bonus` (1..12) centred in a box of `size`.
void DrawBonusPictogram(cairo_t* cr, int bonus, double cx, double cy, double size);
// The bonus game and world of level 1..12.
int LevelBonus(int level);
int LevelWorld(int level);
// Accent colour of world 1..4.
uint32_t WorldColor(int world);
