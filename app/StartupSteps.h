// Steps shared by the start-up and the device reset (app/WinMain.cpp).
#pragma once
#include "platform/win32/win32.h"

struct Settings;

// A new renderer object into Renderer (the old one released); throws the start-up text.
void CreateRendererFromSettings(Settings& settings);
// Vistrel::Init with the main window and the record.
HRESULT InitRenderer(Settings& settings);
// ScreenWidth, ScreenHeight, ScaleX, ScaleY from the device's display mode.
void ReadDisplayMode();
// A new ModelLoader with the four search paths and the device.
void CreateModelLoader();
// GameSoundVolume, GameSoundOn (and Illumination) from the record.
void CopySoundGlobals(const Settings& settings, bool illumination);
// WinMain tells the shutdown that COM was initialised (and must be uninitialised once).
void ShellComStarted(bool started);
