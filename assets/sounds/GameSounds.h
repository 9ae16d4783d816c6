// Every sound file of the game, synthesised into outRoot/data/sound.
#pragma once
#include <string>
#include <vector>

// The file names written (e.g. "Rain.wav"), in the order written.
std::vector<std::string> GameSoundNames();
// Writes them all; throws std::runtime_error on failure.
void GenerateSounds(const std::string& outRoot);
