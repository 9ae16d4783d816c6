// Reaches the sound component: libTonbrel.so is loaded once, from the folder of the running
// program only (never from a path that settings or other input could change), and kept
// loaded until the program ends.
#pragma once
#include "sound/tonbrel/ITonbrelSound.h"

// The component's m_GetClassObject. E_FAIL when the library cannot be loaded (the reason
// is written to stderr once).
HRESULT TonbrelGetClassObject(REFCLSID clsid, REFIID riid, void** ppv);

// Full path of the library the game loads: "<program folder>/libTonbrel.so".
const char* TonbrelLibraryPath();
