// The stencil shadows of a match: the volumes of the ball and the rackets, and the quad that
// darkens every pixel they counted.
#pragma once

// The screen-sized darkening quad (black at alpha 47); false on a device failure.
bool CreateShadowQuad();
// The quad and the volumes of the ball and the rackets, lit from (0, 3000, -3000) (the
// doubles rackets from straight above); throws "Error create shadow volume".
void CreateShadowVolumes();
// Every frame: each volume follows its model, lit from its own light point.
void UpdateShadowVolumes();
// The volumes into the stencil, then the darkening; false after a logged failure.
bool RenderShadowVolumes();
void ReleaseShadowPass();
