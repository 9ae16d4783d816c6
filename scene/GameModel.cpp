#include "scene/GameModel.h"
#include "scene/NSLoader.h"

bool GameModel::Load(NSLoader::Loader* loader, const char* fileName) {
  Loaded = false;
  if (!loader || !fileName) return false;
  if (!loader->LoadFile(fileName) || !loader->ParseModel(this, 0)) return false;
  Loaded = true;
  return true;
}

bool GameModel::RenderIfVisible(int mode) {
  if (Visible) Model::Render(mode);
  return true;
}
