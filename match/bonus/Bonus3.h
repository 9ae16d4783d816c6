// Coins: a spinning coin on each half. A bounce on the coin of the half the striker plays to
// earns its value (1..3) and brings the next smaller coin at a new place; five misses bring
// the next bigger coin back.
#pragma once

class GameModel;
struct ITonbrelSound;

class Bonus3 {
 public:
  Bonus3() = default;
  virtual ~Bonus3();
  Bonus3(const Bonus3&) = delete;
  Bonus3& operator=(const Bonus3&) = delete;

  // Radius and value of coin index 0..5 (0 and 3 the biggest, worth 1).
  static float Radius(int index) { return index % 3 == 0 ? 200.0f : (index % 3 == 1 ? 150.0f : 100.0f); }
  static int Value(int index) { return index % 3 + 1; }

  bool Load();
  void Render();
  void Update(float dt);
  int OnBounce(const float* ball, int striker);
  void NewGame();
  void RandomCoinPlace(int half, float sign);
  // The value of the coin the striker plays for (the referee's extra).
  int CurrentValue(int striker) const { return Value(Index[striker == 2 ? 1 : 0]); }

  GameModel* Covers[2] = {};
  GameModel* Coins[6] = {};
  GameModel* Shadows[6] = {};
  ITonbrelSound* Sound = nullptr;
  int Index[2] = {0, 3};        // far coin 0..2, near coin 3..5
  int Misses[2] = {0, 0};
  float Spin[2] = {0, 0};
  float CoinX[2] = {0, 0}, CoinZ[2] = {700, -700};

 private:
  void PlaceCoins();
};
