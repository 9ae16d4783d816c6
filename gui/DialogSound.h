// The interface's move sound, which the dialogs (and the menus) play on every choice. The
// interface manager creates it; while it does not exist the dialogs stay silent.
#pragma once

struct ITonbrelSound;
extern ITonbrelSound* SoundMove;

// Plays SoundMove at GameSoundVolume when GameSoundOn is set and the sound exists.
void PlayDialogSound();
