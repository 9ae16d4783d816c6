// The match save record: everything of a running match that its settings and profile cannot
// rebuild, in one 1552-byte record. While the device is lost the frame loop saves it every
// frame (SaveGame); after the reset the match is built again and the record read back
// (ContinueGame), so play goes on from the same score, positions and ball flight.
//
// The record is kept in memory across the reset (the process survives it) and copied to
// "Save\savg.s" through a temporary file and a rename. A copy that cannot be written is
// logged and the match continues from memory. A record read back must be exactly 1552 bytes
// with every index and state in range; anything else starts the match fresh with a log line.
//
// Layout: little-endian int32 and float32, no header. A frame is 9 floats: position, forward,
// up. The sections of doubles, training and each bonus game are filled only when that part
// of the match exists at saving and read back only when it exists after the rebuild; their
// bytes are zero otherwise, as are the reserved words.
#pragma once
#include <cstddef>
#include <cstdint>

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "the match save record is written in the machine's byte order, which must be little-endian"
#endif

#pragma pack(push, 1)
struct SavedGame {
  // Score and service.
  int32_t GameScores1[5];          // side 1's points in each game
  int32_t GameScores2[5];
  int32_t Games[2];                // sides 1 and 2
  int32_t Reserved48;
  int32_t Points[2];
  int32_t Reserved60;
  int32_t PointsPlayed[2];
  int32_t CurrentServer;
  int32_t StrikerSide;
  int32_t GameFirstServer;
  int32_t DoublesServer;
  int32_t DoublesReceiver;
  int32_t GameFirstDoublesServer;
  int32_t GameFirstDoublesReceiver;
  int32_t RallyState;              // the replay (10) is saved as the wait for the serve (5)
  // Rackets.
  float PlayerPosition[3];         // the local racket: its position, yaw, pitch and power
  float PlayerYaw;
  float PlayerPitch;
  float PlayerSwingPower;
  float OpponentFrame[9];
  float OpponentStart[3];          // the computer's path (not in a network match)
  float OpponentTarget[3];
  float Opponent2Frame[9];         // doubles: the second far racket, its path, the partner
  float OpponentRestStart[3];
  float OpponentRestTarget[3];
  float PartnerFrame[9];
  float PartnerStart[3];
  float PartnerTarget[3];
  // Ball and hall.
  float BallPosition[3];
  float BallVelocity[3];
  float BallSpin[3];
  int32_t ScenerySignX;
  int32_t ScenerySignZ;
  int32_t SceneryEnd;
  // Training.
  float AimPosition[3];
  float AimForward[3];
  int32_t AimShown;
  float GunFrame[9];
  float GunStandFrame[9];
  int32_t GunShown;
  int32_t LessonRallyState;
  int32_t Lesson;
  int32_t Step;
  int32_t ShotCount;
  int32_t MoveAllowed;
  int32_t MenuOpen;
  // Lids: the halves in the order near, far.
  int32_t LidsSoundFlag;
  float LidsPhase[2];
  int32_t LidsDirection[2];
  int32_t LidsResting[2];
  float LidsSinkTimer[2];
  // Tokens.
  int32_t TokenKind;
  // Coins: far, near.
  float CoinFarPosition[3];
  float CoinNearPosition[3];
  int32_t CoinFarIndex;            // 0..2
  int32_t CoinNearIndex;           // 3..5
  int32_t CoinMisses[2];
  float CoinSpin[2];
  // Ring targets: side 1's (far half), side 2's (near half).
  float TargetPosition[2][3];
  float TargetDirection[2][3];
  // Whirlwinds: 1 (far half), 2 (near half).
  float WhirlPosition[2][3];
  float WhirlDirection[2][3];
  // Fans: at negative x, at positive x.
  float FanSpeed[2];
  float FanZ[2];
  // Moving net.
  float NetZ;
  // Barrier.
  float BarrierSpeed;
  float BarrierX;
  // Puzzle.
  int32_t PiecePresent[50];
  int32_t PictureIndex;
  int32_t LastPiece;
  // Tiles.
  int32_t TileOn[50];
  float TileFade[50];
  float TileSoundTimer;
  int32_t LastTile;
  // Flags.
  float FlagPosition[5][3];
  float FlagForward[5][3];
  float FlagUp[5][3];
  float RowSpeed;
  float RowX;
  float FlagAngularVelocity[5];
  float FlagAngle[5];
  int32_t PendingSide;
  int32_t PendingAmount;
  // The leave question was open.
  int32_t LeaveQuestionOpen;
};
#pragma pack(pop)

static_assert(sizeof(SavedGame) == 1552, "the save record is 1552 bytes");
static_assert(offsetof(SavedGame, GameScores1) == 0, "layout");
static_assert(offsetof(SavedGame, GameScores2) == 20, "layout");
static_assert(offsetof(SavedGame, Games) == 40, "layout");
static_assert(offsetof(SavedGame, Reserved48) == 48, "layout");
static_assert(offsetof(SavedGame, Points) == 52, "layout");
static_assert(offsetof(SavedGame, Reserved60) == 60, "layout");
static_assert(offsetof(SavedGame, PointsPlayed) == 64, "layout");
static_assert(offsetof(SavedGame, CurrentServer) == 72, "layout");
static_assert(offsetof(SavedGame, StrikerSide) == 76, "layout");
static_assert(offsetof(SavedGame, GameFirstServer) == 80, "layout");
static_assert(offsetof(SavedGame, DoublesServer) == 84, "layout");
static_assert(offsetof(SavedGame, DoublesReceiver) == 88, "layout");
static_assert(offsetof(SavedGame, GameFirstDoublesServer) == 92, "layout");
static_assert(offsetof(SavedGame, GameFirstDoublesReceiver) == 96, "layout");
static_assert(offsetof(SavedGame, RallyState) == 100, "layout");
static_assert(offsetof(SavedGame, PlayerPosition) == 104, "layout");
static_assert(offsetof(SavedGame, PlayerYaw) == 116, "layout");
static_assert(offsetof(SavedGame, PlayerPitch) == 120, "layout");
static_assert(offsetof(SavedGame, PlayerSwingPower) == 124, "layout");
static_assert(offsetof(SavedGame, OpponentFrame) == 128, "layout");
static_assert(offsetof(SavedGame, OpponentStart) == 164, "layout");
static_assert(offsetof(SavedGame, OpponentTarget) == 176, "layout");
static_assert(offsetof(SavedGame, Opponent2Frame) == 188, "layout");
static_assert(offsetof(SavedGame, OpponentRestStart) == 224, "layout");
static_assert(offsetof(SavedGame, OpponentRestTarget) == 236, "layout");
static_assert(offsetof(SavedGame, PartnerFrame) == 248, "layout");
static_assert(offsetof(SavedGame, PartnerStart) == 284, "layout");
static_assert(offsetof(SavedGame, PartnerTarget) == 296, "layout");
static_assert(offsetof(SavedGame, BallPosition) == 308, "layout");
static_assert(offsetof(SavedGame, BallVelocity) == 320, "layout");
static_assert(offsetof(SavedGame, BallSpin) == 332, "layout");
static_assert(offsetof(SavedGame, ScenerySignX) == 344, "layout");
static_assert(offsetof(SavedGame, ScenerySignZ) == 348, "layout");
static_assert(offsetof(SavedGame, SceneryEnd) == 352, "layout");
static_assert(offsetof(SavedGame, AimPosition) == 356, "layout");
static_assert(offsetof(SavedGame, AimForward) == 368, "layout");
static_assert(offsetof(SavedGame, AimShown) == 380, "layout");
static_assert(offsetof(SavedGame, GunFrame) == 384, "layout");
static_assert(offsetof(SavedGame, GunStandFrame) == 420, "layout");
static_assert(offsetof(SavedGame, GunShown) == 456, "layout");
static_assert(offsetof(SavedGame, LessonRallyState) == 460, "layout");
static_assert(offsetof(SavedGame, Lesson) == 464, "layout");
static_assert(offsetof(SavedGame, Step) == 468, "layout");
static_assert(offsetof(SavedGame, ShotCount) == 472, "layout");
static_assert(offsetof(SavedGame, MoveAllowed) == 476, "layout");
static_assert(offsetof(SavedGame, MenuOpen) == 480, "layout");
static_assert(offsetof(SavedGame, LidsSoundFlag) == 484, "layout");
static_assert(offsetof(SavedGame, LidsPhase) == 488, "layout");
static_assert(offsetof(SavedGame, LidsDirection) == 496, "layout");
static_assert(offsetof(SavedGame, LidsResting) == 504, "layout");
static_assert(offsetof(SavedGame, LidsSinkTimer) == 512, "layout");
static_assert(offsetof(SavedGame, TokenKind) == 520, "layout");
static_assert(offsetof(SavedGame, CoinFarPosition) == 524, "layout");
static_assert(offsetof(SavedGame, CoinNearPosition) == 536, "layout");
static_assert(offsetof(SavedGame, CoinFarIndex) == 548, "layout");
static_assert(offsetof(SavedGame, CoinNearIndex) == 552, "layout");
static_assert(offsetof(SavedGame, CoinMisses) == 556, "layout");
static_assert(offsetof(SavedGame, CoinSpin) == 564, "layout");
static_assert(offsetof(SavedGame, TargetPosition) == 572, "layout");
static_assert(offsetof(SavedGame, TargetDirection) == 596, "layout");
static_assert(offsetof(SavedGame, WhirlPosition) == 620, "layout");
static_assert(offsetof(SavedGame, WhirlDirection) == 644, "layout");
static_assert(offsetof(SavedGame, FanSpeed) == 668, "layout");
static_assert(offsetof(SavedGame, FanZ) == 676, "layout");
static_assert(offsetof(SavedGame, NetZ) == 684, "layout");
static_assert(offsetof(SavedGame, BarrierSpeed) == 688, "layout");
static_assert(offsetof(SavedGame, BarrierX) == 692, "layout");
static_assert(offsetof(SavedGame, PiecePresent) == 696, "layout");
static_assert(offsetof(SavedGame, PictureIndex) == 896, "layout");
static_assert(offsetof(SavedGame, LastPiece) == 900, "layout");
static_assert(offsetof(SavedGame, TileOn) == 904, "layout");
static_assert(offsetof(SavedGame, TileFade) == 1104, "layout");
static_assert(offsetof(SavedGame, TileSoundTimer) == 1304, "layout");
static_assert(offsetof(SavedGame, LastTile) == 1308, "layout");
static_assert(offsetof(SavedGame, FlagPosition) == 1312, "layout");
static_assert(offsetof(SavedGame, FlagForward) == 1372, "layout");
static_assert(offsetof(SavedGame, FlagUp) == 1432, "layout");
static_assert(offsetof(SavedGame, RowSpeed) == 1492, "layout");
static_assert(offsetof(SavedGame, RowX) == 1496, "layout");
static_assert(offsetof(SavedGame, FlagAngularVelocity) == 1500, "layout");
static_assert(offsetof(SavedGame, FlagAngle) == 1520, "layout");
static_assert(offsetof(SavedGame, PendingSide) == 1540, "layout");
static_assert(offsetof(SavedGame, PendingAmount) == 1544, "layout");
static_assert(offsetof(SavedGame, LeaveQuestionOpen) == 1548, "layout");

// The file name of the copy on disk, below the start directory.
extern const char SavedGameFile[];  // "Save\savg.s"

// The record of the live match (the sections of parts that do not exist stay zero).
void FillSavedGame(SavedGame& record);
// Empty when the record may be applied to the match InitGame has just built; otherwise the
// first field that is out of range, for the log line.
const char* CheckSavedGame(const SavedGame& record);
// Writes a checked record into the live match, in the order of the continue, up to the
// bonus games' own restore; the scenery is placed with the restored signs.
void ApplySavedGame(const SavedGame& record);

// Writes the copy through a temporary file and a rename; false (and a log line) when it
// cannot be written, the old copy then stays as it was.
bool WriteSavedGameFile(const SavedGame& record);
// Reads the copy: false (and a log line) unless the file exists and holds exactly one record.
bool ReadSavedGameFile(SavedGame& record);

// The record held in memory across a reset: SaveGame fills it, ContinueGame takes it (and
// lets it go). Without one, ContinueGame reads the copy on disk.
bool KeptGameHeld();
void DropKeptGame();
