// The profile files in "Users" as the profile screens see them, and the one way a profile
// becomes the current one (whether it was created, loaded or continued, with or without a
// password).
#pragma once
#include <string>
#include <vector>

struct PlayerInfo;

// Creates "Users" when it is missing.
void EnsureUsersFolder();
// True when "Users\<name>.dat" exists for a valid profile name.
bool ProfileFileExists(const char* name);
// True when "Users\*.dat" matches at least one file.
bool AnyProfileFile();
// Every entry of "Users" that is not a directory, in the order the folder lists them.
std::vector<std::string> UserFiles();
// The name a file of "Users" lists under: the file name less its last four characters;
// empty for a name of fewer than five characters.
std::string ListedName(const std::string& file);
// True when a file name ends in ".dat" (letter case ignored) and has a name before it.
bool EndsWithDat(const std::string& file);
// True when a file of "Users" lists under `name`, letter case ignored.
bool ProfileNameTaken(const char* name);

// The settings record takes the profile's name, portrait, racket and rank, and is saved.
void StoreProfileInSettings(const PlayerInfo& profile);
// The settings record takes opponent n (1..12) of the ladder or the championship as the next
// match (number, name, index, no numbered game), and is saved.
void StoreNextOpponent(int n);

// Makes `profile` the current one: PlayerProfil takes it, the settings record takes its
// name, portrait, racket and rank and is saved, the main menu opens on the profile's item,
// the start screen is rebuilt (continue now means this profile) and NextScreen = 3.
void EnterProfile(const PlayerInfo& profile);

// A profile index field clamped to lo..hi (a damaged or edited profile never indexes past a
// table).
int ClampField(int value, int lo, int hi);

// A name the create screen accepts: a valid profile name of at most 24 characters made of
// letters, digits, spaces, '-' and '_' (letters beyond ASCII included), not starting or
// ending with a space.
bool IsSafeProfileName(const char* name);
