// World 2's three waterfalls: five sheets each, drawn from one vertex buffer in two draws.
#pragma once

enum { WaterfallCount = 3 };

// Makes the fifteen sheets and the buffer; false when a sheet or the buffer fails.
bool InitWaterfalls();
// Scrolls every sheet (each at its own speed) and refills the buffer.
void UpdateWaterfalls(float dt);
// Draws them while ScenerySignZ = SceneryEnd.
void RenderWaterfalls();
void ReleaseWaterfalls();
