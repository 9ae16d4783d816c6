// The fixed-function pipeline as GLSL: each combination of the states that change the
// pipeline's shape (vertex layout, lighting, lights, colour sources, texture stage operations,
// fog, alpha test) is one small generated program, built the first time it is needed.
#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <string>

#include "platform/d3d8/D3D8GL.h"
#include "platform/d3d8/d3d8.h"

// Attribute locations shared by every program.
enum D3D8Attribute { kAttrPosition = 0, kAttrNormal = 1, kAttrDiffuse = 2, kAttrSpecular = 3, kAttrTex0 = 4 };
#define D3D8_MAX_TEXCOORD_SETS 8

struct D3D8ProgramKey {
  struct Stage {
    uint8_t colorOp, colorArg1, colorArg2, colorArg0;
    uint8_t alphaOp, alphaArg1, alphaArg2, alphaArg0;
    uint8_t textured;   // a texture is bound to the stage
    uint8_t coordSet;   // texture coordinate set, 0xFF when the vertices have none
    uint8_t resultTemp; // the stage writes its result to the temporary register, not current
    uint8_t pad;
  };
  uint8_t rhw, hasNormal, hasDiffuse, hasSpecular;
  uint8_t lighting, normalize, specularEnable, localViewer;
  uint8_t diffuseSource, ambientSource, specularSource, emissiveSource;  // 0 material, 1 colour 1, 2 colour 2
  uint8_t lightCount, fogMode, fogRange, alphaFunc;                     // alphaFunc 0: no test
  uint8_t lightType[D3D8_MAX_ACTIVE_LIGHTS];
  uint8_t texCoordSize[D3D8_MAX_TEXCOORD_SETS];  // components per set, 0 when absent
  uint8_t clipControl, pad[3];
  Stage stage[D3D8_ACTIVE_TEXTURE_STAGES];

  bool operator==(const D3D8ProgramKey& o) const;
};

struct D3D8ProgramKeyHash {
  size_t operator()(const D3D8ProgramKey& k) const;
};

struct D3D8Program {
  GLuint program = 0;
  // Uniform locations (-1 when the program does not use them).
  GLint wvp = -1, worldView = -1, normalMatrix = -1, screen = -1;
  GLint globalAmbient = -1, matDiffuse = -1, matAmbient = -1, matSpecular = -1, matEmissive = -1, matPower = -1;
  GLint lightPos = -1, lightDir = -1, lightDiffuse = -1, lightSpecular = -1, lightAmbient = -1, lightAtten = -1,
        lightSpot = -1;
  GLint fogParams = -1, fogColor = -1, tfactor = -1, alphaRef = -1;
  // Fragments shaded (the software renderer counts whole 4x4 blocks), of them those that
  // passed the depth and stencil tests, and draws made with the program since the last
  // report (counted only while D3D8_COUNT_FRAGMENTS is set).
  uint64_t fragments = 0, passed = 0, draws = 0;
};

// D3D8_COUNT_FRAGMENTS=N: every draw counts the fragments it shades (a GL query that waits for
// the draw, so only for measuring), and every N frames the device reports them per program.
class D3D8FragmentCount {
 public:
  static unsigned ReportEvery();  // 0 when not counting
  explicit D3D8FragmentCount(D3D8Program* program);
  ~D3D8FragmentCount();
  D3D8FragmentCount(const D3D8FragmentCount&) = delete;
  D3D8FragmentCount& operator=(const D3D8FragmentCount&) = delete;

 private:
  D3D8Program* program_ = nullptr;
  GLuint queries_[2] = {};
};

class D3D8ProgramCache {
 public:
  D3D8ProgramCache() = default;
  ~D3D8ProgramCache();
  D3D8ProgramCache(const D3D8ProgramCache&) = delete;
  D3D8ProgramCache& operator=(const D3D8ProgramCache&) = delete;

  // The program for a key (built on first use); nullptr when GL refuses it.
  D3D8Program* Get(const D3D8ProgramKey& key);
  size_t BuiltCount() const { return built_; }
  // Drops every program (the GL context is current).
  void Clear();
  // The fragment counts per program, most first, with each program's states, in screens of
  // `pixels` per frame over `frames` frames; then the counts start again.
  void ReportFragments(unsigned frames, double pixels);

  // The generated sources, for diagnostics.
  static std::string VertexSource(const D3D8ProgramKey& key);
  static std::string FragmentSource(const D3D8ProgramKey& key);

 private:
  std::unordered_map<D3D8ProgramKey, std::unique_ptr<D3D8Program>, D3D8ProgramKeyHash> programs_;
  size_t built_ = 0;
};
