// Small vector and matrix helpers shared by the rigid bodies and the match.
#pragma once
#include "platform/d3dx8/d3dx8.h"

// The 3 x 3 part of `m` times `v` as a column vector.
D3DXVECTOR3 MatrixTimesVector(const D3DXMATRIX& m, const D3DXVECTOR3& v);
// `v` as a row vector times the 3 x 3 part of `m` (no translation).
D3DXVECTOR3 RotateVector(const D3DXVECTOR3& v, const D3DXMATRIX& m);
// Rows right = up x forward, up' = forward x right, forward, position; neither right nor
// up' is normalised.
D3DXMATRIX MatrixFromFrame(const D3DXVECTOR3& position, const D3DXVECTOR3& forward,
                           const D3DXVECTOR3& up);
// (a . v) a with a the normalised axis; null for a null argument.
D3DXVECTOR3* ProjectOntoAxis(D3DXVECTOR3* out, const D3DXVECTOR3* axis, const D3DXVECTOR3* v);
// Gram-Schmidt on the three rows; fourth column (0, 0, 0, 1) and no translation.
void Orthonormalize(D3DXMATRIX& m);
