// The 5 x 5 grid of each half that the puzzle and the tiles share: element j (0..49), local
// index j mod 25 by rows of five; 0..24 lie on the far half, 25..49 on the near half. The
// element j seen from the other end of the table is element 49 - j.
#pragma once

namespace bonus {

struct GridLayout {
  float Size;       // spacing of the elements
  float X0;         // x of column 0
  float FarZ0;      // z of row 0 on the far half
  float NearZ0;     // z of row 0 on the near half
  float X(int j) const { return (j % 25 % 5) * Size + X0; }
  float Z(int j) const { return (j % 25 / 5) * Size + (j < 25 ? FarZ0 : NearZ0); }
  // The first element of the striker's target half whose centre lies within `reach` of
  // (x, z) in both x and z, -1 none.
  int Find(int striker, float x, float z, float reach) const;
  static int First(int striker) { return striker == 2 ? 25 : 0; }
};

constexpr GridLayout PuzzleGrid{200, -400, 300, -1100};
constexpr GridLayout TileGrid{260, -520, 160, -1200};

}  // namespace bonus
