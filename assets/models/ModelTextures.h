// The textures named inside the generated models' materials (floors, walls, table tops,
// props), drawn by pixel code into data/textures/game.
#pragma once
#include <string>
#include <vector>

// File names (lower case) of every texture written.
std::vector<std::string> ModelTextureNames();
// Draws the texture of that file name into out; false for a name that is not one of them.
class Image;
bool MakeModelTexture(const std::string& name, Image& out);
// Writes them all; throws std::runtime_error on failure.
void GenerateModelTextures(const std::string& outRoot);
