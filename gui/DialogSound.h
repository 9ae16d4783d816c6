// The interface's two sounds: the move sound, which the dialogs (and the menus) play on
// every choice, and the click. The interface manager creates them (the match's result table
// makes both the click while a match runs); while they do not exist the dialogs stay silent.
#pragma once

struct ITonbrelSound;
extern ITonbrelSound* SoundMove;
extern ITonbrelSound* SoundClick;

// Plays SoundMove at GameSoundVolume when GameSoundOn is set and the sound exists.
void PlayDialogSound();
