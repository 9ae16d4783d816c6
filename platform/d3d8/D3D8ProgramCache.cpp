/*
 * Turns a key of fixed-function states into a linked GLSL program and keeps it in a hash map, so
 * that later draws with an equal key only pay for a lookup. Get has the two text generators write
 * the shaders from the key alone, then compiles and links them and records the uniform locations.
 * The generators share varying names and stage numbering, so a change to one usually needs its
 * match in the other. A separate counter object brackets a draw with GL queries and adds the
 * results to the program's totals, which ReportFragments prints and zeroes. Building, clearing and
 * counting need a current GL context.
 */
#include "platform/d3d8/D3D8ProgramCache.h"

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <vector>

// Compares raw bytes, the pad fields and the entries of unused lights and stages included. A key
// must therefore be zeroed before it is filled in, or equal states would look different and build
// a second program.
bool D3D8ProgramKey::operator==(const D3D8ProgramKey& o) const { return std::memcmp(this, &o, sizeof(*this)) == 0; }

// Folds in the same bytes that operator== compares, so equal keys hash alike. Where size_t has 32
// bits, only the low half of the hash is kept.
size_t D3D8ProgramKeyHash::operator()(const D3D8ProgramKey& k) const {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(&k);
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < sizeof(k); ++i) h = (h ^ p[i]) * 1099511628211ull;
  return size_t(h);
}

D3D8ProgramCache::~D3D8ProgramCache() { Clear(); }

// Pointers handed out by Get dangle after this, because the map owns the objects. The build
// counter keeps running.
void D3D8ProgramCache::Clear() {
  for (auto& e : programs_)
    if (e.second && e.second->program) glDeleteProgram(e.second->program);
  programs_.clear();
}

namespace {

const char* kSetName[D3D8_MAX_TEXCOORD_SETS] = {"aTex0", "aTex1", "aTex2", "aTex3",
                                                "aTex4", "aTex5", "aTex6", "aTex7"};

// A texture-stage argument as a vec4 expression.
std::string Arg(uint8_t arg, int stage) {
  std::string base;
  // The mask strips the modifier bits, which are applied after the switch.
  switch (arg & D3DTA_SELECTMASK) {
    case D3DTA_DIFFUSE: base = "diffuse"; break;
    case D3DTA_CURRENT: base = "current"; break;
    case D3DTA_TEXTURE: base = "t" + std::to_string(stage); break;
    case D3DTA_TFACTOR: base = "uTFactor"; break;
    case D3DTA_SPECULAR: base = "specular"; break;
    case D3DTA_TEMP: base = "temp"; break;
    default: base = "current"; break;
  }
  // Replication comes before the complement: a texture argument of stage 0 with both flags becomes
  // (vec4(1.0) - vec4(t0.a)). The result is a name, a constructor call or a parenthesised
  // expression, so Op can put it next to any operator or swizzle.
  if (arg & D3DTA_ALPHAREPLICATE) base = "vec4(" + base + ".a)";
  if (arg & D3DTA_COMPLEMENT) base = "(vec4(1.0) - " + base + ")";
  return base;
}

// The result of a texture operation as a vec4 expression.
std::string Op(uint8_t op, const std::string& a1, const std::string& a2, const std::string& a0, int stage) {
  // The returned expressions carry no outer parentheses, so the caller must add them before taking
  // .rgb or .a; otherwise the swizzle would bind to the last operand only.
  std::string t = "t" + std::to_string(stage);
  switch (op) {
    case D3DTOP_SELECTARG2: return a2;
    case D3DTOP_MODULATE: return a1 + " * " + a2;
    case D3DTOP_MODULATE2X: return "2.0 * " + a1 + " * " + a2;
    case D3DTOP_MODULATE4X: return "4.0 * " + a1 + " * " + a2;
    case D3DTOP_ADD: return a1 + " + " + a2;
    // The second argument acts as a signed offset around one half: 0.75 and 0.25 give 0.5.
    case D3DTOP_ADDSIGNED: return a1 + " + " + a2 + " - vec4(0.5)";
    case D3DTOP_ADDSIGNED2X: return "2.0 * (" + a1 + " + " + a2 + " - vec4(0.5))";
    case D3DTOP_SUBTRACT: return a1 + " - " + a2;
    case D3DTOP_ADDSMOOTH: return a1 + " + " + a2 + " - " + a1 + " * " + a2;
    // mix returns its second operand at weight 1, so a2 is passed first: an alpha of 1 gives a1
    // and an alpha of 0 gives a2. The other blends and LERP use the same order.
    case D3DTOP_BLENDDIFFUSEALPHA: return "mix(" + a2 + ", " + a1 + ", diffuse.a)";
    case D3DTOP_BLENDTEXTUREALPHA: return "mix(" + a2 + ", " + a1 + ", " + t + ".a)";
    case D3DTOP_BLENDFACTORALPHA: return "mix(" + a2 + ", " + a1 + ", uTFactor.a)";
    case D3DTOP_BLENDCURRENTALPHA: return "mix(" + a2 + ", " + a1 + ", current.a)";
    // Here a1 is taken as already multiplied by its alpha, so only a2 is weighted.
    case D3DTOP_BLENDTEXTUREALPHAPM: return a1 + " + " + a2 + " * (1.0 - " + t + ".a)";
    case D3DTOP_MODULATEALPHA_ADDCOLOR: return a1 + " + " + a1 + ".a * " + a2;
    case D3DTOP_MODULATECOLOR_ADDALPHA: return a1 + " * " + a2 + " + " + a1 + ".a";
    case D3DTOP_MODULATEINVALPHA_ADDCOLOR: return "(1.0 - " + a1 + ".a) * " + a2 + " + " + a1;
    case D3DTOP_MODULATEINVCOLOR_ADDALPHA: return "(vec4(1.0) - " + a1 + ") * " + a2 + " + " + a1 + ".a";
    // The arguments hold vectors packed around 0.5. Two texels of (0.5, 0.5, 1.0) give 4 * 0.25 =
    // 1. The scalar is spread over a vec4 so that both the .rgb and the .a taken by the caller
    // work.
    case D3DTOP_DOTPRODUCT3:
      return "vec4(4.0 * dot(" + a1 + ".rgb - vec3(0.5), " + a2 + ".rgb - vec3(0.5)))";
    case D3DTOP_MULTIPLYADD: return a0 + " + " + a1 + " * " + a2;
    case D3DTOP_LERP: return "mix(" + a2 + ", " + a1 + ", " + a0 + ")";
    default: return a1;  // SELECTARG1, PREMODULATE and the bump operations
  }
}

// Whether an operation keeps arguments that lie in [0, 1] inside [0, 1]: its result then needs
// no clamp (every argument is a colour, the texture factor or an earlier, clamped result).
bool StaysInRange(uint8_t op) {
  // An operation missing from this list gets no clamp, so a new one that can leave the range must
  // be added here. ADD belongs in it because 0.75 + 0.75 is 1.5, and SUBTRACT because it can go
  // below zero.
  switch (op) {
    case D3DTOP_MODULATE2X:
    case D3DTOP_MODULATE4X:
    case D3DTOP_ADD:
    case D3DTOP_ADDSIGNED:
    case D3DTOP_ADDSIGNED2X:
    case D3DTOP_SUBTRACT:
    case D3DTOP_BLENDTEXTUREALPHAPM:
    case D3DTOP_MODULATEALPHA_ADDCOLOR:
    case D3DTOP_MODULATECOLOR_ADDALPHA:
    case D3DTOP_MODULATEINVALPHA_ADDCOLOR:
    case D3DTOP_MODULATEINVCOLOR_ADDALPHA:
    case D3DTOP_DOTPRODUCT3:
    case D3DTOP_MULTIPLYADD: return false;
    default: return true;  // selections, modulate, the blends and lerp, add smooth (1 - (1 - a)(1 - b))
  }
}

// A stage's result, clamped to [0, 1] only where the operation can leave that range.
std::string Clamped(uint8_t op, const std::string& value) {
  // GLSL's clamp takes scalar bounds for vectors too, so the same text serves the vec3 colour and
  // the float alpha.
  return StaysInRange(op) ? value : "clamp(" + value + ", 0.0, 1.0)";
}

// Null means that no fragment passes, and an empty string means that no test is needed. Callers
// have to check for null before they look at the first character.
const char* CompareOp(uint8_t func) {
  switch (func) {
    case D3DCMP_NEVER: return nullptr;
    case D3DCMP_LESS: return "<";
    case D3DCMP_EQUAL: return "==";
    case D3DCMP_LESSEQUAL: return "<=";
    case D3DCMP_GREATER: return ">";
    case D3DCMP_NOTEQUAL: return "!=";
    case D3DCMP_GREATEREQUAL: return ">=";
    default: return "";
  }
}

// The two vertex colour names are locals that VertexSource declares at the top of main, with
// defaults when the layout lacks them, so they can be named whatever the vertex holds.
std::string SourceColor(uint8_t source, const char* material) {
  if (source == 1) return "vDiffuseIn";
  if (source == 2) return "vSpecularIn";
  return material;
}

GLuint Compile(GLenum type, const std::string& src) {
  GLuint s = glCreateShader(type);
  const char* text = src.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // The buffer is zeroed and its last byte is withheld from GL, so the log stays terminated.
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof(log) - 1, nullptr, log);
    std::fprintf(stderr, "d3d8: shader compile failed: %s\n%s\n", log, text);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

std::string D3D8ProgramCache::VertexSource(const D3D8ProgramKey& k) {
  std::string s = "#version 120\n";
  s += "attribute vec4 aPos;\n";
  // Only attributes present in the vertex layout are declared; the body below must test the same
  // key fields before it names one.
  if (k.hasNormal) s += "attribute vec3 aNormal;\n";
  if (k.hasDiffuse) s += "attribute vec4 aDiffuse;\n";
  if (k.hasSpecular) s += "attribute vec4 aSpecular;\n";
  for (int i = 0; i < D3D8_MAX_TEXCOORD_SETS; ++i)
    if (k.texCoordSize[i]) s += std::string("attribute vec4 ") + kSetName[i] + ";\n";
  s += "varying vec4 vDiffuse;\nvarying vec4 vSpecular;\nvarying float vFogDepth;\n";
  // Varyings for the full set of stages are declared in both shaders, used or not, which keeps the
  // two interfaces matched.
  for (int i = 0; i < D3D8_ACTIVE_TEXTURE_STAGES; ++i) s += "varying vec2 vTex" + std::to_string(i) + ";\n";
  if (k.rhw) {
    s += "uniform vec4 uScreen;\n";  // 2/width, -2/height, viewport x - 0.5, viewport y - 0.5
  } else {
    s += "uniform mat4 uWVP;\nuniform mat4 uWorldView;\n";
  }
  // Pre-transformed vertices skip lighting even when the state is on, and the uniforms declared
  // here are used only under the same condition.
  const bool lit = k.lighting && !k.rhw;
  if (lit) {
    s += "uniform mat3 uNormalMatrix;\nuniform vec4 uGlobalAmbient;\n";
    s += "uniform vec4 uMatDiffuse;\nuniform vec4 uMatAmbient;\nuniform vec4 uMatSpecular;\nuniform vec4 uMatEmissive;\n";
    s += "uniform float uMatPower;\n";
    // GLSL has no zero-length arrays, so with no lights the arrays are left out.
    if (k.lightCount) {
      std::string n = std::to_string(int(k.lightCount));
      s += "uniform vec3 uLightPos[" + n + "];\nuniform vec3 uLightDir[" + n + "];\n";
      s += "uniform vec4 uLightDiffuse[" + n + "];\nuniform vec4 uLightSpecular[" + n + "];\n";
      s += "uniform vec4 uLightAmbient[" + n + "];\nuniform vec4 uLightAtten[" + n + "];\n";
      s += "uniform vec4 uLightSpot[" + n + "];\n";
    }
  }
  s += "void main() {\n";
  // A Direct3D colour lies in memory as blue, green, red, alpha, so the swizzle swaps red and blue
  // back. A missing diffuse colour reads as opaque white and a missing specular one as zero.
  s += std::string("  vec4 vDiffuseIn = ") + (k.hasDiffuse ? "aDiffuse.zyxw" : "vec4(1.0)") + ";\n";
  s += std::string("  vec4 vSpecularIn = ") + (k.hasSpecular ? "aSpecular.zyxw" : "vec4(0.0)") + ";\n";
  if (k.rhw) {
    // Pre-transformed: x, y in pixels with Direct3D's pixel centres at integers; z is the depth.
    s += "  float w = aPos.w != 0.0 ? 1.0 / aPos.w : 1.0;\n";
    // With a 640-pixel viewport at x = 0, the uniform holds 2/640 and -0.5, so x = 0 maps to 0.5 *
    // 2/640 - 1, the centre of the first pixel. Multiplying by w below cancels GL's divide and
    // keeps interpolation perspective-correct; an aPos.w of 0.5 gives w = 2.
    s += "  vec2 ndc = vec2((aPos.x - uScreen.z) * uScreen.x - 1.0, (aPos.y - uScreen.w) * uScreen.y + 1.0);\n";
    // Direct3D depth runs from 0 to 1. Without clip control GL expects -1 to 1, so a depth of 0.25
    // becomes -0.5.
    if (k.clipControl)
      s += "  gl_Position = vec4(ndc * w, aPos.z * w, w);\n";
    else
      s += "  gl_Position = vec4(ndc * w, (2.0 * aPos.z - 1.0) * w, w);\n";
    s += "  vFogDepth = 0.0;\n";
  } else {
    s += "  vec4 p = vec4(aPos.xyz, 1.0);\n  gl_Position = uWVP * p;\n";
    // The same depth remapping as above, done before the divide: z = 0 becomes -w and z = w stays
    // w.
    if (!k.clipControl) s += "  gl_Position.z = 2.0 * gl_Position.z - gl_Position.w;\n";
    s += "  vec3 P = (uWorldView * p).xyz;\n";
    // Range fog uses the distance to the eye; otherwise the depth along the view axis counts,
    // whatever its sign.
    s += k.fogRange ? "  vFogDepth = length(P);\n" : "  vFogDepth = abs(P.z);\n";
  }
  if (lit) {
    if (k.hasNormal) {
      s += "  vec3 N = uNormalMatrix * aNormal;\n";
      // Normalizing a zero vector is undefined in GLSL, hence the length test.
      if (k.normalize) s += "  if (dot(N, N) > 0.0) N = normalize(N);\n";
    } else {
      // A zero normal makes nl zero for each light, which leaves only the ambient and emissive
      // terms.
      s += "  vec3 N = vec3(0.0);\n";
    }
    s += "  vec4 md = " + SourceColor(k.diffuseSource, "uMatDiffuse") + ";\n";
    s += "  vec4 ma = " + SourceColor(k.ambientSource, "uMatAmbient") + ";\n";
    s += "  vec4 ms = " + SourceColor(k.specularSource, "uMatSpecular") + ";\n";
    s += "  vec4 me = " + SourceColor(k.emissiveSource, "uMatEmissive") + ";\n";
    s += "  vec3 amb = vec3(0.0), dif = vec3(0.0), spc = vec3(0.0);\n";
    s += "  vec3 V = ";
    // The eye is the origin of view space, so the direction to it is -P. Without a local viewer a
    // constant direction replaces it, which spares a normalize per vertex.
    s += k.localViewer ? "length(P) > 0.0 ? -normalize(P) : vec3(0.0, 0.0, -1.0);\n" : "vec3(0.0, 0.0, -1.0);\n";
    // Lights are unrolled into one block each, with the type settled while the text is written, so
    // the shader has no branch on it. The braces let the blocks reuse their local names.
    // lightCount must not exceed the length of lightType.
    for (int i = 0; i < k.lightCount; ++i) {
      std::string I = "[" + std::to_string(i) + "]";
      s += "  {\n    vec3 L; float att = 1.0;\n";
      if (k.lightType[i] == D3DLIGHT_DIRECTIONAL) {
        s += "    L = -normalize(uLightDir" + I + ");\n";
      } else {
        s += "    vec3 d = uLightPos" + I + " - P; float dist = length(d);\n";
        // A light exactly at the vertex has no direction; a fixed one avoids dividing by zero.
        s += "    L = dist > 0.0 ? d / dist : vec3(0.0, 0.0, 1.0);\n";
        s += "    vec4 A = uLightAtten" + I + ";\n";
        s += "    float den = A.x + A.y * dist + A.z * dist * dist;\n";
        // A.w is the range, beyond which the light adds nothing. With factors 1, 0, 0.25 and a
        // distance of 2, den is 2 and att is 0.5. A den of zero or less leaves the light at full
        // strength.
        s += "    att = dist > A.w ? 0.0 : (den > 0.0 ? 1.0 / den : 1.0);\n";
        if (k.lightType[i] == D3DLIGHT_SPOT) {
          s += "    vec4 S = uLightSpot" + I + ";\n";
          // S.x and S.y are compared with a cosine, so the inner cone has the larger value. With
          // S.x = 0.9, S.y = 0.7 and an exponent S.z of 1, a rho of 0.8 gives half strength.
          s += "    float rho = dot(-L, normalize(uLightDir" + I + "));\n";
          s += "    att *= rho > S.x ? 1.0 : (rho <= S.y ? 0.0 : pow(clamp((rho - S.y) / max(S.x - S.y, 1e-6), 0.0, 1.0), S.z));\n";
        }
      }
      s += "    amb += att * uLightAmbient" + I + ".rgb;\n";
      s += "    float nl = max(dot(N, L), 0.0);\n";
      s += "    dif += att * nl * uLightDiffuse" + I + ".rgb;\n";
      // The highlight uses the half vector between light and viewer, and is skipped on vertices
      // facing away from the light. With specular off, spc stays zero.
      if (k.specularEnable)
        s += "    if (nl > 0.0) spc += att * pow(max(dot(N, normalize(L + V)), 0.0), uMatPower) * uLightSpecular" + I +
             ".rgb;\n";
      s += "  }\n";
    }
    // Alpha comes straight from the chosen diffuse and specular sources; the lights do not alter
    // it.
    s += "  vDiffuse = vec4(clamp(me.rgb + ma.rgb * (uGlobalAmbient.rgb + amb) + md.rgb * dif, 0.0, 1.0), md.a);\n";
    s += "  vSpecular = vec4(clamp(ms.rgb * spc, 0.0, 1.0), ms.a);\n";
  } else {
    s += "  vDiffuse = vDiffuseIn;\n  vSpecular = vSpecularIn;\n";
  }
  // The picture is drawn upside down into the off-screen buffer, so that GL's rows are
  // Direct3D's (top row first) and pixels on an edge go where Direct3D's fill rule puts them.
  s += "  gl_Position.y = -gl_Position.y;\n";
  for (int i = 0; i < D3D8_ACTIVE_TEXTURE_STAGES; ++i) {
    uint8_t set = k.stage[i].coordSet;
    s += "  vTex" + std::to_string(i) + " = ";
    // The range test must come first: the 0xFF marker for no coordinates would otherwise index
    // past the array. A stage without coordinates samples at (0, 0).
    s += (set < D3D8_MAX_TEXCOORD_SETS && k.texCoordSize[set]) ? std::string(kSetName[set]) + ".xy;\n"
                                                               : std::string("vec2(0.0);\n");
  }
  s += "}\n";
  return s;
}

std::string D3D8ProgramCache::FragmentSource(const D3D8ProgramKey& k) {
  std::string s = "#version 120\n";
  s += "varying vec4 vDiffuse;\nvarying vec4 vSpecular;\nvarying float vFogDepth;\n";
  for (int i = 0; i < D3D8_ACTIVE_TEXTURE_STAGES; ++i) {
    s += "varying vec2 vTex" + std::to_string(i) + ";\n";
    s += "uniform sampler2D uTex" + std::to_string(i) + ";\n";
  }
  s += "uniform vec4 uTFactor;\nuniform float uAlphaRef;\nuniform vec4 uFogColor;\nuniform vec4 uFogParams;\n";
  s += "void main() {\n";
  // current starts as the vertex colour, so with no active stage the fragment is the plain diffuse
  // colour.
  s += "  vec4 diffuse = vDiffuse;\n  vec4 specular = vSpecular;\n  vec4 current = diffuse;\n  vec4 temp = vec4(0.0);\n";
  for (int i = 0; i < D3D8_ACTIVE_TEXTURE_STAGES; ++i) {
    const D3D8ProgramKey::Stage& st = k.stage[i];
    // The first disabled stage ends the chain, even if later ones are set. A zero operation, as in
    // a zeroed key, counts as disabled.
    if (st.colorOp == D3DTOP_DISABLE || st.colorOp == 0) break;
    std::string n = std::to_string(i);
    // A texture read by a stage with nothing bound is opaque black (a stage whose first
    // colour argument is that texture never gets here: it counts as disabled).
    s += "  vec4 t" + n + " = " +
         (st.textured ? "texture2D(uTex" + n + ", vTex" + n + ")" : std::string("vec4(0.0, 0.0, 0.0, 1.0)")) + ";\n";
    // Colour and alpha go into locals first and are written to the register together below. If the
    // colour were stored at once, an alpha argument reading current would see this stage's result
    // instead of the previous one's.
    std::string c = Op(st.colorOp, Arg(st.colorArg1, i), Arg(st.colorArg2, i), Arg(st.colorArg0, i), i);
    s += "  vec3 c" + n + " = " + Clamped(st.colorOp, "(" + c + ").rgb") + ";\n";
    if (st.alphaOp != D3DTOP_DISABLE && st.alphaOp != 0) {
      std::string a = Op(st.alphaOp, Arg(st.alphaArg1, i), Arg(st.alphaArg2, i), Arg(st.alphaArg0, i), i);
      s += "  float a" + n + " = " + Clamped(st.alphaOp, "(" + a + ").a") + ";\n";
      s += std::string(st.resultTemp ? "  temp" : "  current") + " = vec4(c" + n + ", a" + n + ");\n";
    } else {
      // With the alpha operation off, the destination register keeps its own alpha.
      s += st.resultTemp ? "  temp = vec4(c" + n + ", temp.a);\n" : "  current = vec4(c" + n + ", current.a);\n";
    }
  }
  // Specular is added after the texture stages and before fog, so fog covers the highlights too.
  if (k.specularEnable) s += "  current.rgb = clamp(current.rgb + specular.rgb, 0.0, 1.0);\n";
  // In each mode f is the share of the fragment's own colour that remains. Linear fog from 10 to
  // 50 at depth 20 gives 30 / 40 = 0.75. Pre-transformed vertices carry no usable fog depth and
  // are skipped.
  if (k.fogMode && !k.rhw) {
    // uFogParams: start, end, density.
    if (k.fogMode == D3DFOG_LINEAR)
      s += "  float f = uFogParams.y != uFogParams.x ? (uFogParams.y - vFogDepth) / (uFogParams.y - uFogParams.x) : 1.0;\n";
    else if (k.fogMode == D3DFOG_EXP)
      s += "  float f = exp(-uFogParams.z * vFogDepth);\n";
    else
      s += "  float f = exp(-(uFogParams.z * vFogDepth) * (uFogParams.z * vFogDepth));\n";
    s += "  current.rgb = mix(uFogColor.rgb, current.rgb, clamp(f, 0.0, 1.0));\n";
  }
  if (k.alphaFunc) {
    // Alpha is rounded to a whole step from 0 to 255, the scale uAlphaRef must use: 0.5 becomes
    // 128 and passes >= 128. The operator states when a fragment passes, so the generated test is
    // negated.
    const char* cmp = CompareOp(k.alphaFunc);
    if (!cmp)
      s += "  discard;\n";
    else if (*cmp)
      s += std::string("  if (!(floor(current.a * 255.0 + 0.5) ") + cmp + " uAlphaRef)) discard;\n";
  }
  s += "  gl_FragColor = current;\n}\n";
  return s;
}

// The cache owns the returned object. It sits behind a unique_ptr, so its address survives growth
// of the map and holds until Clear.
D3D8Program* D3D8ProgramCache::Get(const D3D8ProgramKey& key) {
  auto it = programs_.find(key);
  if (it != programs_.end()) return it->second.get();
  auto prog = std::make_unique<D3D8Program>();
  const std::string vsText = VertexSource(key), fsText = FragmentSource(key);
  // D3D8_DUMP_PROGRAMS=1 writes each program's sources to stderr as it is built.
  static const bool dump = std::getenv("D3D8_DUMP_PROGRAMS") != nullptr;
  if (dump) std::fprintf(stderr, "d3d8: program %zu\n-- vertex --\n%s-- fragment --\n%s", built_, vsText.c_str(), fsText.c_str());
  // Both shaders are compiled before either result is tested, so one run logs the errors of both.
  GLuint vs = Compile(GL_VERTEX_SHADER, vsText);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fsText);
  if (vs && fs) {
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    // Attribute locations take effect only at link time, so these calls must precede
    // glLinkProgram. Names the shader does not declare are harmless here.
    glBindAttribLocation(p, kAttrPosition, "aPos");
    glBindAttribLocation(p, kAttrNormal, "aNormal");
    glBindAttribLocation(p, kAttrDiffuse, "aDiffuse");
    glBindAttribLocation(p, kAttrSpecular, "aSpecular");
    for (int i = 0; i < D3D8_MAX_TEXCOORD_SETS; ++i) glBindAttribLocation(p, kAttrTex0 + i, kSetName[i]);
    glLinkProgram(p);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
      char log[2048] = {};
      glGetProgramInfoLog(p, sizeof(log) - 1, nullptr, log);
      std::fprintf(stderr, "d3d8: program link failed: %s\n", log);
      glDeleteProgram(p);
    } else {
      prog->program = p;
      D3D8Program& g = *prog;
      // Uniforms that this variant lacks yield -1, which GL ignores when a value is set. For the
      // light arrays the location is that of element 0.
      g.wvp = glGetUniformLocation(p, "uWVP");
      g.worldView = glGetUniformLocation(p, "uWorldView");
      g.normalMatrix = glGetUniformLocation(p, "uNormalMatrix");
      g.screen = glGetUniformLocation(p, "uScreen");
      g.globalAmbient = glGetUniformLocation(p, "uGlobalAmbient");
      g.matDiffuse = glGetUniformLocation(p, "uMatDiffuse");
      g.matAmbient = glGetUniformLocation(p, "uMatAmbient");
      g.matSpecular = glGetUniformLocation(p, "uMatSpecular");
      g.matEmissive = glGetUniformLocation(p, "uMatEmissive");
      g.matPower = glGetUniformLocation(p, "uMatPower");
      g.lightPos = glGetUniformLocation(p, "uLightPos");
      g.lightDir = glGetUniformLocation(p, "uLightDir");
      g.lightDiffuse = glGetUniformLocation(p, "uLightDiffuse");
      g.lightSpecular = glGetUniformLocation(p, "uLightSpecular");
      g.lightAmbient = glGetUniformLocation(p, "uLightAmbient");
      g.lightAtten = glGetUniformLocation(p, "uLightAtten");
      g.lightSpot = glGetUniformLocation(p, "uLightSpot");
      g.fogParams = glGetUniformLocation(p, "uFogParams");
      g.fogColor = glGetUniformLocation(p, "uFogColor");
      g.tfactor = glGetUniformLocation(p, "uTFactor");
      g.alphaRef = glGetUniformLocation(p, "uAlphaRef");
      // glUniform acts on the program in use, so this one is made current for a moment and the
      // caller's is put back. Sampler i reads texture unit i for good, so it needs no setting per
      // draw.
      GLint current = 0;
      glGetIntegerv(GL_CURRENT_PROGRAM, &current);
      glUseProgram(p);
      for (int i = 0; i < D3D8_ACTIVE_TEXTURE_STAGES; ++i) {
        GLint loc = glGetUniformLocation(p, ("uTex" + std::to_string(i)).c_str());
        if (loc >= 0) glUniform1i(loc, i);
      }
      glUseProgram(GLuint(current));
    }
  }
  // A linked program keeps its attached shaders alive; GL frees them along with it.
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  ++built_;
  // The raw pointer is taken before the move, which leaves prog empty.
  D3D8Program* raw = prog.get();
  programs_.emplace(key, std::move(prog));
  return raw->program ? raw : nullptr;
}

unsigned D3D8FragmentCount::ReportEvery() {
  // The variable is read once per process. Unset gives 0; a set value that is below 1 or not a
  // number becomes 1.
  static const unsigned every = [] {
    const char* v = std::getenv("D3D8_COUNT_FRAGMENTS");
    return v ? unsigned(std::max(1, std::atoi(v))) : 0u;
  }();
  return every;
}

// The object must live exactly around the draw. GL allows one active query per target, so two
// counting objects must not overlap. When counting is off, program_ stays null and the destructor
// does nothing.
D3D8FragmentCount::D3D8FragmentCount(D3D8Program* program) {
  if (!program || !ReportEvery()) return;
  program_ = program;
  glGenQueries(2, queries_);
  glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, queries_[0]);
  glBeginQuery(GL_SAMPLES_PASSED, queries_[1]);
}

D3D8FragmentCount::~D3D8FragmentCount() {
  if (!program_) return;
  glEndQuery(GL_SAMPLES_PASSED);
  glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
  GLuint64 n = 0, passed = 0;
  // Asking for the result blocks until the GPU has finished, which is why both queries are ended
  // first. The program must still exist here, so the cache may not be cleared in between.
  glGetQueryObjectui64v(queries_[0], GL_QUERY_RESULT, &n);
  glGetQueryObjectui64v(queries_[1], GL_QUERY_RESULT, &passed);
  glDeleteQueries(2, queries_);
  program_->fragments += n;
  program_->passed += passed;
  ++program_->draws;
}

void D3D8ProgramCache::ReportFragments(unsigned frames, double pixels) {
  std::vector<std::pair<const D3D8ProgramKey*, D3D8Program*>> list;
  uint64_t all = 0;
  for (auto& e : programs_)
    if (e.second && e.second->draws) {
      list.emplace_back(&e.first, e.second.get());
      all += e.second->fragments;
    }
  std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.second->fragments > b.second->fragments; });
  // Scales counts to full screens per frame: 36,864,000 fragments over 60 frames of 640 x 480
  // pixels give 2.0. With no frames or no pixels the factor is 0, which avoids a division by zero.
  const double per = frames && pixels > 0 ? 1.0 / (double(frames) * pixels) : 0;
  std::fprintf(stderr, "d3d8: fragments per frame %.3f screens (shaded / passed), by program:\n", double(all) * per);
  for (const auto& e : list) {
    const D3D8ProgramKey& k = *e.first;
    std::string stages;
    // Stops where FragmentSource stops, at an operation of 0 or DISABLE. An entry such as s0=4/2t
    // means stage 0 with colour operation 4, alpha operation 2 and a texture bound.
    for (int i = 0; i < D3D8_ACTIVE_TEXTURE_STAGES && k.stage[i].colorOp > D3DTOP_DISABLE; ++i)
      stages += " s" + std::to_string(i) + "=" + std::to_string(k.stage[i].colorOp) + "/" +
                std::to_string(k.stage[i].alphaOp) + (k.stage[i].textured ? "t" : "");
    std::fprintf(stderr, "  %7.3f / %5.3f screens %6.1f draws  %s lights %d fog %d alpha test %d specular %d%s\n",
                 double(e.second->fragments) * per, double(e.second->passed) * per,
                 frames ? double(e.second->draws) / frames : 0.0,
                 k.rhw ? "pre-transformed" : (k.lighting ? "lit" : "unlit"), int(k.lightCount), int(k.fogMode),
                 int(k.alphaFunc), int(k.specularEnable), stages.c_str());
    e.second->fragments = e.second->passed = e.second->draws = 0;
  }
}
