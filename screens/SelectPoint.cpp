#include "screens/SelectPoint.h"
#include "app/Globals.h"
#include "gui/Picture.h"
#include "platform/vistrel/Vistrel.h"

SelectPoint::SelectPoint() {}
SelectPoint::~SelectPoint() { Release(); }

bool SelectPoint::Create() {
  Release();
  PictureProperty back;
  back.device = Renderer ? Renderer->GetDevice() : nullptr;
  back.textureFile = InterfaceFolder.Concat("set_point001.jpg");
  back.rect = FloatRect().Set(262, 159, 762, 609).Scale(ScaleX, ScaleY);
  background = new Picture;
  if (!background->Create(back)) return false;
  open = 0;
  return true;
}

void SelectPoint::Show() { open = 1; }

void SelectPoint::Draw(int flag) {
  if (open && background) background->Draw(flag);
}

int SelectPoint::ProcessMouse(const FrameInput& input, Hint*) {
  const unsigned char* pressed = input.MouseEvents2;
  if (open && pressed && (pressed[0] & 0x80)) open = 0;
  return 1;
}

void SelectPoint::ProcessKeys(const FrameInput& input) {}

void SelectPoint::Release() {
  delete background;
  background = nullptr;
}
