/*
 * Plays the move sound at the current game volume, unless sound is off or missing.
 */
#include "gui/DialogSound.h"

#include "app/Globals.h"
#include "sound/tonbrel/ITonbrelSound.h"

ITonbrelSound* SoundMove = nullptr;
ITonbrelSound* SoundClick = nullptr;

void PlayDialogSound() {
  if (!GameSoundOn || !SoundMove) return;
  SoundMove->SetVolume(GameSoundVolume);
  SoundMove->Play();
}
