// The parameter block a model's rigid body is made with (GameModel::AttachBody).
#pragma once
#include <cstdint>
#include <vector>

// The parameter block handed to AttachBody and kept by the body; the body reads only the
// damping flag and the two damping factors.
struct BodyParams {
  int32_t value0 = 0;
  float value1 = 0.01f;
  int32_t value2 = 1, value3 = 0, value4 = 5, value5 = 5, value6 = 10;
  float value7 = 0.008f;
  int32_t value8 = 0;
  uint8_t value9 = 0;
  uint8_t Damping = 1;
  float LinearDamping = 1.0f;
  float AngularDamping = 2.0f;
  int32_t value10 = 1;
  std::vector<int> lists[5];
};
