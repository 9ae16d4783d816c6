// Picture puzzle: each half is a 5 x 5 jigsaw over a picture; every piece taken from the
// half the striker plays to is worth 4, and a game is played to 100.
#pragma once
#include "scene/TextureRef.h"

class GameModel;
struct ITonbrelSound;

class Bonus10 {
 public:
  enum { PIECES = 50, PICTURES = 6 };
  static constexpr int PieceValue = 4, GamePoints = 100;
  Bonus10() = default;
  virtual ~Bonus10();
  Bonus10(const Bonus10&) = delete;
  Bonus10& operator=(const Bonus10&) = delete;

  // keepOrder: the first five pictures come from the settings (a network match or a
  // continued match); the sixth is the one number of 1..6 they leave out.
  bool Load(int keepOrder);
  void Render();
  int TakePiece(const float* ball, int striker);
  void RemoveNearestPiece(const float* ball, int striker);
  void NextPicture();
  // Six distinct numbers 1..6 drawn from the 15-bit generator.
  static void DrawOrder(int* order);
  // The settings' five numbers completed to a permutation of 1..6; false (order untouched)
  // when they are not five distinct numbers of 1..6.
  static bool OrderFromSettings(const int* five, int* order);
  int CurrentPicture() const { return Order[PictureIndex < 0 ? 0 : PictureIndex % PICTURES]; }

  GameModel* Board = nullptr;
  GameModel* Pieces[PIECES] = {};
  ITonbrelSound* Sound = nullptr;
  int Present[PIECES];
  float PieceSize = 200;
  int Order[PICTURES] = {1, 2, 3, 4, 5, 6};
  int PictureIndex = -1;
  TextureRef Pictures[PICTURES];
  int LastPiece = -1;

 private:
  void Take(int j);
  void ShowPicture();
};
