/*
 * Keeps a jigsaw of 25 pieces on each half above a shared picture board. Load settles the order of
 * the six pictures, from the settings or by drawing, then loads textures and pieces and shows the
 * first picture. TakePiece and RemoveNearestPiece clear entries of Present through Take, which
 * also records LastPiece and plays the sound. NextPicture restores the pieces and puts the next
 * texture on the board.
 */
#include "match/bonus/Bonus10.h"
#include <cmath>
#include <cstdio>
#include "app/Settings.h"
#include "match/MatchGlobals.h"
#include "match/bonus/BonusCommon.h"
#include "match/bonus/BonusGrid.h"
#include "platform/win32/Rand15.h"
#include "scene/GameModel.h"
#include "scene/NSLoader.h"

Bonus10::~Bonus10() {
  bonus::Free(Board);
  for (GameModel*& m : Pieces) bonus::Free(m);
  bonus::Free(Sound);
}

// Draws by rejection: a number already in order is thrown away and drawn again, so the six results
// are distinct.
void Bonus10::DrawOrder(int* order) {
  for (int i = 0; i < PICTURES; ++i) {
    for (;;) {
      int n = static_cast<int>(Rand15() * 7.0f / 32767);
      // The scaled value runs from 0 to 7; 0 becomes 1, and 7, which needs the top value 32767,
      // becomes 6.
      if (n < 1) n = 1;
      if (n > 6) n = 6;
      bool repeat = false;
      for (int k = 0; k < i; ++k) repeat = repeat || order[k] == n;
      if (!repeat) {
        order[i] = n;
        break;
      }
    }
  }
}

bool Bonus10::OrderFromSettings(const int* five, int* order) {
  // Bit n of seen is set once number n has occurred. The whole input is checked before order is
  // written, which is what leaves it untouched on failure. With 3, 1, 6, 2, 5 the one clear bit is
  // 4, so 4 becomes the sixth picture.
  int seen = 0;
  for (int i = 0; i < 5; ++i) {
    if (five[i] < 1 || five[i] > 6 || (seen & (1 << five[i]))) return false;
    seen |= 1 << five[i];
  }
  for (int i = 0; i < 5; ++i) order[i] = five[i];
  for (int n = 1; n <= 6; ++n)
    if (!(seen & (1 << n))) order[5] = n;
  return true;
}

bool Bonus10::Load(int keepOrder) {
  if (!bonus::LoadModel(Board, "pazl_pl001.EFF")) return false;
  // The board lies 3 below the pieces, so the picture shows where a piece has gone.
  bonus::Place(Board, D3DXVECTOR3(0, -3, 0));
  bool fromSettings = false;
  if (NetGameFlag || keepOrder) {
    Settings s;
    s.LoadOrCreate();
    int five[5];
    for (int i = 0; i < 5; ++i) five[i] = s.PictureOrder[i];
    fromSettings = OrderFromSettings(five, Order);
    if (!fromSettings) MatchLog("Bonus10: the picture order of the settings is not five of 1..6; a new one is drawn");
  }
  if (!fromSettings) DrawOrder(Order);
  for (int i = 0; i < PICTURES; ++i) {
    char name[96];
    // Picture number 3 gives pic003.jpg. A texture that does not load is logged and does not make
    // Load fail, unlike a missing model.
    std::snprintf(name, sizeof name, "Data\\Textures\\Game\\Pictures\\pic0%02d.jpg", Order[i]);
    if (ModelLoader && MatchDevice && !ModelLoader->LoadTexture(name, Pictures[i]))
      MatchLog("Bonus10: no picture %s; the board is drawn without it", name);
  }
  PictureIndex = 0;
  for (int& p : Present) p = 1;
  struct Shape {
    const char* file;
    float fx, fz;
  };
  // Model and heading for a cell of the 5 x 5 grid. Corners, edge middles and the cells between
  // reuse a few models by quarter turns: corners 0, 20, 24 and 4 face +z, +x, -z and -x. The
  // default serves cells 6, 8, 16 and 18.
  auto shape = [](int L) -> Shape {
    switch (L) {
      case 0: return {"pazl002.EFF", 0, 1};
      case 4: return {"pazl002.EFF", -1, 0};
      case 20: return {"pazl002.EFF", 1, 0};
      case 24: return {"pazl002.EFF", 0, -1};
      case 1: case 3: case 11: case 13: case 21: case 23: return {"pazl003.EFF", 0, 1};
      case 5: case 7: case 9: case 15: case 17: case 19: return {"pazl003.EFF", 1, 0};
      case 2: return {"pazl004.EFF", 0, 1};
      case 10: return {"pazl004.EFF", 1, 0};
      case 14: return {"pazl004.EFF", -1, 0};
      case 22: return {"pazl004.EFF", 0, -1};
      case 12: return {"pazl005.EFF", 0, 1};
      default: return {"pazl001.EFF", 0, 1};
    }
  };
  for (int j = 0; j < PIECES; ++j) {
    // The remainder gives both halves the same pattern: piece 37 has the shape of cell 12, the
    // centre.
    const Shape sh = shape(j % 25);
    if (!bonus::LoadModel(Pieces[j], sh.file)) return false;
    bonus::Place(Pieces[j], D3DXVECTOR3(bonus::PuzzleGrid.X(j), 0, bonus::PuzzleGrid.Z(j)),
                 D3DXVECTOR3(sh.fx, 0, sh.fz));
  }
  ShowPicture();
  return bonus::LoadSound(Sound, "Sound5");
}

// Swaps the texture of the board's first material. If the picture did not load, the texture
// already there stays. A negative index counts as picture 0.
void Bonus10::ShowPicture() {
  if (Board && Board->Materials && Board->MaterialCount > 0) {
    const int i = PictureIndex < 0 ? 0 : PictureIndex % PICTURES;
    if (Pictures[i].Get()) Board->Materials[0].Texture.Assign(Pictures[i]);
  }
}

void Bonus10::Take(int j) {
  Present[j] = 0;
  LastPiece = j;
  bonus::Play(Sound);
}

// Searches the 25 pieces from First(striker) on and takes the first one less than 100 from the
// ball in x and z, half of PieceSize. Returns 0 when that cell is already empty. Clearing a half
// earns 25 x 4 = 100, which equals GamePoints.
int Bonus10::TakePiece(const float* ball, int striker) {
  LastPiece = -1;
  const int first = bonus::GridLayout::First(striker);
  for (int j = first; j < first + 25; ++j) {
    if (!Present[j]) continue;
    if (std::fabs(bonus::PuzzleGrid.X(j) - ball[0]) < 100 && std::fabs(bonus::PuzzleGrid.Z(j) - ball[2]) < 100) {
      Take(j);
      return PieceValue;
    }
  }
  return 0;
}

// Takes a piece wherever the ball is, with no limit on distance and no points returned. Squared
// distances are enough for comparing, and a tie keeps the lower index. On an empty half nothing
// happens and LastPiece stays -1.
void Bonus10::RemoveNearestPiece(const float* ball, int striker) {
  LastPiece = -1;
  const int first = bonus::GridLayout::First(striker);
  int best = -1;
  float bestD = 0;
  for (int j = first; j < first + 25; ++j) {
    if (!Present[j]) continue;
    const float dx = bonus::PuzzleGrid.X(j) - ball[0], dz = bonus::PuzzleGrid.Z(j) - ball[2];
    const float d = dx * dx + dz * dz;
    if (best < 0 || d < bestD) best = j, bestD = d;
  }
  if (best >= 0) Take(best);
}

void Bonus10::NextPicture() {
  PictureIndex = (PictureIndex + 1) % PICTURES;
  for (int& p : Present) p = 1;
  ShowPicture();
}

void Bonus10::Render() {
  for (int j = 0; j < PIECES; ++j)
    if (Present[j]) bonus::Draw(Pieces[j]);
  bonus::Draw(Board);
}
