/*
 * Packs the state of the current bonus game into a flat list of floats and unpacks it as seen from
 * the opposite end of the table. BuildBonusState writes the values in the sender's coordinates,
 * and ApplyBonusState checks them, then negates x and z and swaps the halves. The order of the
 * values is nowhere stored in the message, so CountOf, the writer and the reader must change
 * together. Token kinds, taken pieces and tiles, and ring hits travel as separate events, which
 * ApplyBonusEvent checks and mirrors in the same way.
 */
#include "match/bonus/BonusNetState.h"
#include <cmath>
#include "match/MatchGlobals.h"
#include "match/bonus/Bonus1.h"
#include "match/bonus/Bonus10.h"
#include "match/bonus/Bonus11.h"
#include "match/bonus/Bonus12.h"
#include "match/bonus/Bonus2.h"
#include "match/bonus/Bonus3.h"
#include "match/bonus/Bonus4.h"
#include "match/bonus/Bonus6.h"
#include "match/bonus/Bonus7.h"
#include "match/bonus/Bonus8.h"
#include "match/bonus/Bonus9.h"
#include "match/bonus/BonusCommon.h"
#include "match/bonus/BonusFrame.h"
#include "scene/Cyfry.h"

namespace {

// The value count of each game's state (0: no state).
int CountOf(int game) {
  // Must equal the number of put calls for the same game in BuildBonusState. Game 1, for example,
  // has 24 lid values and 2 opacities, 26 in all.
  switch (game) {
    case 1: return 8 * 3 + 2;      // lids x, y, z; the extra lids' opacity
    case 2: return Bonus2::TOKENS * 3;  // tokens x, z, shown
    case 3: return 2 + 4 + 2;      // coin indices, coin places, spin angles
    case 4: return 4;              // target places
    case 6: return 4 + 1;          // whirlwind places, turn
    case 7: return 2;              // fan z
    case 8: return 2;              // net z, speed
    case 9: return 2;              // barrier x, glow
    case 12: return 1 + 2 * Bonus12::FLAGS;  // row x, angles, angular velocities
    default: return 0;
  }
}

// Values beyond MaxValues are dropped and not counted, so a layout that outgrows the array fails
// the count test at the end of BuildBonusState.
struct Writer {
  BonusNetState& s;
  void operator()(float v) {
    if (s.Count < BonusNetState::MaxValues) s.Values[s.Count++] = v;
  }
};

bool Finite(const BonusNetState& s) {
  for (int i = 0; i < s.Count; ++i)
    if (!std::isfinite(s.Values[i])) return false;
  return true;
}

// Both limits are included, and NaN fails because each comparison with it is false.
bool Within(float v, float limit) { return v >= -limit && v <= limit; }

}  // namespace

// Returns false for no game and for games without a state, such as 5, 10 and 11. Game is set and
// Count is 0 even then.
bool BuildBonusState(BonusNetState& s) {
  s.Game = CurrentBonusGame();
  s.Count = 0;
  Writer put{s};
  switch (s.Game) {
    case 1:
      for (int i = 0; i < 8; ++i) put(Bonus1->LidX[i]), put(Bonus1->LidY[i]), put(Bonus1->LidZ[i]);
      put(Bonus1->ExtraOpacity[0]), put(Bonus1->ExtraOpacity[1]);
      break;
    case 2:
      for (int i = 0; i < Bonus2::TOKENS; ++i)
        put(Bonus2->TokenX[i]), put(Bonus2->TokenZ[i]), put(Bonus2->Visible[i] ? 1.0f : 0.0f);
      break;
    case 3:
      put(static_cast<float>(Bonus3->Index[0])), put(static_cast<float>(Bonus3->Index[1]));
      for (int h = 0; h < 2; ++h) put(Bonus3->CoinX[h]), put(Bonus3->CoinZ[h]);
      put(Bonus3->Spin[0]), put(Bonus3->Spin[1]);
      break;
    case 4:
      for (int i = 0; i < 2; ++i) put(Bonus4->TargetX[i]), put(Bonus4->TargetZ[i]);
      break;
    case 6:
      for (int i = 0; i < 2; ++i) put(Bonus6->WhirlX[i]), put(Bonus6->WhirlZ[i]);
      put(Bonus6->Turn);
      break;
    case 7: put(Bonus7->FanZ[0]), put(Bonus7->FanZ[1]); break;
    case 8: put(Bonus8->NetZ), put(Bonus8->Speed); break;
    case 9: put(Bonus9->X), put(Bonus9->Glow); break;
    case 12:
      put(Bonus12->RowX);
      for (int i = 0; i < Bonus12::FLAGS; ++i) put(Bonus12->Angle[i]), put(Bonus12->AngularVelocity[i]);
      break;
    default: return false;
  }
  return s.Count == CountOf(s.Game);
}

bool ApplyBonusState(const BonusNetState& s) {
  // The count is compared before Finite runs, so the loops over Values and the fixed offsets below
  // rely on a length that is already checked.
  if (s.Game != CurrentBonusGame() || s.Count != CountOf(s.Game) || !s.Count || !Finite(s)) return false;
  const float* v = s.Values;
  // The limit applies to every value, angles and speeds included, and the whole list is tested
  // before the first one is stored.
  for (int i = 0; i < s.Count; ++i)
    if (!Within(v[i], 5000)) return false;  // nothing of a bonus game lies that far out
  switch (s.Game) {
    case 1:
      // Host lid i of the near half is the client's lid of the far half, and back.
      for (int i = 0; i < 8; ++i) {
        // Host lid 1 becomes lid 4, lid 4 becomes lid 1, and 6 and 7 change places. Lid 1 at (200,
        // 0, -900) puts the client's lid 4 at (-200, 0, 900); the height keeps its sign.
        const int j = i < 3 ? i + 3 : i < 6 ? i - 3 : (i == 6 ? 7 : 6);
        Bonus1->LidX[j] = -v[i * 3], Bonus1->LidY[j] = v[i * 3 + 1], Bonus1->LidZ[j] = -v[i * 3 + 2];
        bonus::Place(Bonus1->Lids[j], D3DXVECTOR3(Bonus1->LidX[j], Bonus1->LidY[j], Bonus1->LidZ[j]));
      }
      for (int h = 0; h < 2; ++h) {
        // The opacities follow the same swap as lids 6 and 7: v[24] belongs to host lid 6 and goes
        // to client lid 7.
        Bonus1->ExtraOpacity[1 - h] = std::fmin(1.0f, std::fmax(0.0f, v[24 + h]));
        bonus::SetOpacity(Bonus1->Lids[7 - h], Bonus1->ExtraOpacity[1 - h]);
      }
      return true;
    case 2:
      // Tokens belong to no half, so they keep their index and only their places are turned round.
      for (int i = 0; i < Bonus2::TOKENS; ++i) {
        Bonus2->TokenX[i] = -v[i * 3], Bonus2->TokenZ[i] = -v[i * 3 + 1];
        Bonus2->Visible[i] = v[i * 3 + 2] != 0;
        bonus::Place(Bonus2->Tokens[i], D3DXVECTOR3(Bonus2->TokenX[i], 0, Bonus2->TokenZ[i]));
      }
      return true;
    case 3: {
      const int far = static_cast<int>(v[0]), near = static_cast<int>(v[1]);
      // Far coins use models 0 to 2 and near coins 3 to 5. The test comes before any assignment,
      // so a refused state changes nothing.
      if (far < 0 || far > 2 || near < 3 || near > 5) return false;
      // The host's near coin is the client's far coin.
      Bonus3->Index[0] = near - 3, Bonus3->Index[1] = far + 3;
      Bonus3->CoinX[0] = -v[4], Bonus3->CoinZ[0] = -v[5];
      Bonus3->CoinX[1] = -v[2], Bonus3->CoinZ[1] = -v[3];
      // The angles change halves with their coins but keep their sign. Host far 1 and near 5 have
      // just become client far 2 and near 4.
      Bonus3->Spin[0] = v[7], Bonus3->Spin[1] = v[6];
      Bonus3->Update(0);
      return true;
    }
    case 4:
      // The list holds x and z of target 0, then of target 1; the targets trade places because
      // each belongs to one half.
      Bonus4->TargetX[0] = -v[2], Bonus4->TargetZ[0] = -v[3];
      Bonus4->TargetX[1] = -v[0], Bonus4->TargetZ[1] = -v[1];
      for (int i = 0; i < 2; ++i)
        bonus::Place(Bonus4->Targets[i], D3DXVECTOR3(Bonus4->TargetX[i], 0, Bonus4->TargetZ[i]));
      return true;
    case 6:
      // Swapped and negated like the ring targets, while the turn is one value for both whirlwinds
      // and is taken as it is.
      Bonus6->WhirlX[0] = -v[2], Bonus6->WhirlZ[0] = -v[3];
      Bonus6->WhirlX[1] = -v[0], Bonus6->WhirlZ[1] = -v[1];
      Bonus6->Turn = v[4];
      Bonus6->Update(0);
      return true;
    case 7:
      // The host's fan at negative x stands at positive x for the client: swapped and negated.
      Bonus7->FanZ[0] = -v[1], Bonus7->FanZ[1] = -v[0];
      return true;
    case 8:
      // The speed must turn with the place: a net at 50 moving at 2 is at -50 moving at -2 from
      // the other end.
      Bonus8->NetZ = -v[0], Bonus8->Speed = -v[1];
      return true;
    case 9:
      Bonus9->X = -v[0];
      Bonus9->Glow = std::fmin(1.0f, std::fmax(0.0f, v[1]));
      return true;
    case 12:
      Bonus12->RowX = -v[0];
      // Flags in reverse order; a swing towards the far end is one towards the near end.
      for (int i = 0; i < Bonus12::FLAGS; ++i) {
        Bonus12->Angle[Bonus12::FLAGS - 1 - i] = -v[1 + 2 * i];
        Bonus12->AngularVelocity[Bonus12::FLAGS - 1 - i] = -v[2 + 2 * i];
      }
      return true;
    default: return false;
  }
}

// Returns false, with nothing changed, when the game is not running or a number is out of range.
bool ApplyBonusEvent(const BonusNetEvent& e) {
  switch (e.Kind) {
    case BONUS_EVENT_TOKEN:
      if (!Bonus2 || e.Value < 1 || e.Value > Bonus2::KINDS) return false;
      Bonus2->ApplyToken(e.Value);
      return true;
    case BONUS_EVENT_PIECE:
      if (!Bonus10 || e.Index < 0 || e.Index >= Bonus10::PIECES) return false;
      // The grid turned by half a circle maps element j to 49 - j, so the host's piece 7 is piece
      // 42 here.
      Bonus10->Present[49 - e.Index] = 0;
      return true;
    case BONUS_EVENT_TILE:
      if (!Bonus11 || e.Index < 0 || e.Index >= Bonus11::TILES) return false;
      Bonus11->On[49 - e.Index] = 0;
      Bonus11->Fade[49 - e.Index] = 0;
      return true;
    case BONUS_EVENT_RING:
      if (!Bonus4 || (e.Index != 0 && e.Index != 1) || e.Value < 1 || e.Value > 5 || !std::isfinite(e.X) ||
          !std::isfinite(e.Z) || !Within(e.X, 5000) || !Within(e.Z, 5000))
        return false;
      // The slot changes halves and the digits appear at a fixed height of 20. Without digits or a
      // device the hit is still reported as applied.
      if (Bonus4->Digits && MatchDevice)
        Bonus4->Digits->Show(1 - e.Index, D3DXVECTOR3(-e.X, 20, -e.Z), e.Value - 1);
      return true;
    default: return false;
  }
}
