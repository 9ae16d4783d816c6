// Every model and room file of the game and the textures their materials name.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "assets/models/Mesh.h"

// A model file and how to build it (file names lower case, under data/models).
struct ModelEntry {
    std::string file;
    std::function<Mesh()> build;
};
std::vector<ModelEntry> PropModels();  // everything but the rooms

// Room files of world w (1..4): "room0w1.eff", "room0w2.eff", "roomsh0w1.tbm", "roomsh0w2.tbm".
void WriteWorldRooms(const std::string& outRoot, int world);

// Material presets shared by the props and the rooms.
MeshMaterial Mat(const std::string& name, const std::string& texture);
MeshMaterial AlphaMat(const std::string& name, const std::string& texture);  // overlay pass, texture alpha
MeshMaterial GlowMat(const std::string& name, const std::string& texture);   // lamps, windows, screens

// Writes the textures, the props and the rooms under outRoot/data. Throws on failure.
void GenerateModels(const std::string& outRoot);
