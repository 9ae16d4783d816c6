#include "gui/Texture.h"

#include "app/Globals.h"
#include "scene/NSLoader.h"
#include "scene/TextureRef.h"

namespace {
// A new reference for the file, filled by the model loader; null when it cannot be loaded.
TextureRef* LoadRef(const char* file) {
  TextureRef* ref = new TextureRef();
  ref->slot = -1;
  ref->name.Assign(file ? file : "");
  ref->flags = 0;
  if (!ModelLoader || !file || !*file || !ModelLoader->LoadTexture(file, *ref)) {
    // A named picture that is missing or cannot be decoded: the control draws without it.
    if (ModelLoader && file && *file && Utility) Utility->Info("picture %s cannot be loaded: drawn without it", file);
    delete ref;
    return nullptr;
  }
  return ref;
}
}  // namespace

bool Texture::Create(const TextureProperty& property) {
  Release();
  device_ = property.device;
  ref_ = LoadRef(property.textureFile.GetText());
  alphaTexture_ = property.alphaTexture;
  return true;
}

void Texture::Load(const char* file) {
  if (ref_) {
    ref_->Release();
    delete ref_;
  }
  ref_ = LoadRef(file);
}

void Texture::Apply(IDirect3DTexture8* texture) {
  // A picture without an image of its own still takes a texture the caller made.
  if (!ref_) ref_ = new TextureRef();
  ref_->SetTexture(texture);
}

IDirect3DTexture8* Texture::Get() { return ref_ ? ref_->Get() : nullptr; }

void Texture::Release() {
  if (ref_) {
    ref_->Release();
    delete ref_;
    ref_ = nullptr;
  }
  device_ = nullptr;
  alphaTexture_ = 0;
}
