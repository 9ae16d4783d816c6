// The creation sequence every owner of a sound follows.
//
//   ITonbrelSound* click = nullptr;                       // the owner's slot
//   CreateTonbrelSound(click);                             // throws a text on failure
//   if (FAILED(click->Init(MainWindow)) || FAILED(click->Load("data\\sound\\click.wav")))
//     return false;                                        // the owner's own init fails
//   ...
//   if (GameSoundOn) { click->SetVolume(GameSoundVolume); click->Play(); }
//   ...
//   click->Release();                                      // when the owner goes
//
// or, in one call, LoadTonbrelSound(click, MainWindow, "click").
#pragma once
#include "sound/tonbrel/ITonbrelSound.h"

// Releases what `slot` holds, then makes a new sound object into it. Throws the text
// (const char*) "Can't init com object", "Can't create IUnknown object" or
// "Can't create Sound object" when a step fails; the slot is then null.
void CreateTonbrelSound(ITonbrelSound*& slot);

// CreateTonbrelSound, then Init with the window and Load of "data\sound\" + name + ".wav".
// Returns false when Init or Load fails (the object stays in the slot for the owner to
// release); throws as CreateTonbrelSound does.
bool LoadTonbrelSound(ITonbrelSound*& slot, HWND window, const char* name);
