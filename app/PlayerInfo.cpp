/*
 * Creates, checks, loads and saves player profiles, whose file is the raw memory image of the
 * record. Names pass through IsValidName and ProfilePath before a file is touched, on both loading
 * and saving. A loaded image is checked in a temporary record and replaces the current one only
 * when it is accepted. Passwords are kept as a salted PBKDF2 value in text form; a plain one from
 * an older profile is still accepted by CheckPassword and is converted on the next save.
 */
#include "app/PlayerInfo.h"
#include "app/FileWriter.h"
#include "app/Globals.h"
#include "app/String260.h"
#include "platform/win32/Path.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char kHashPrefix[] = "pbkdf2-sha256$";
// Used for new values only. Checking takes the count stored in the value, so changing this
// constant leaves existing passwords usable.
const int kIterations = 100000;
const int kSaltBytes = 16;
const int kHashBytes = 32;

void Checkpoint(const char* text) {
  if (Utility) Utility->Checkpoint(text);
}

// out needs 2 * n + 1 bytes, the last one for the terminator. Byte 0xA7 becomes "a7".
void ToHex(const unsigned char* data, int n, char* out) {
  static const char digits[] = "0123456789abcdef";
  for (int i = 0; i < n; ++i) {
    out[2 * i] = digits[data[i] >> 4];
    out[2 * i + 1] = digits[data[i] & 15];
  }
  out[2 * n] = 0;
}

bool FromHex(const char* text, size_t len, unsigned char* out, int n) {
  // The length must match exactly, so a shortened or extended field is refused before a digit is
  // read. "a7" gives 10 * 16 + 7 = 167. When a bad digit turns up later, out may already be partly
  // written.
  if (len != static_cast<size_t>(2 * n)) return false;
  for (int i = 0; i < n; ++i) {
    int v = 0;
    for (int k = 0; k < 2; ++k) {
      char c = text[2 * i + k];
      int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                                               : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
      if (d < 0) return false;
      v = v * 16 + d;
    }
    out[i] = static_cast<unsigned char>(v);
  }
  return true;
}

bool Derive(const char* password, const unsigned char* salt, int iterations, unsigned char* out) {
  // OpenSSL returns 1 on success; the other results count as failure, and out must then not be
  // used.
  return PKCS5_PBKDF2_HMAC(password, static_cast<int>(std::strlen(password)), salt, kSaltBytes, iterations,
                           EVP_sha256(), kHashBytes, out) == 1;
}

// Splits "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>".
bool ParseHashed(const char* value, int& iterations, unsigned char* salt, unsigned char* hash) {
  // sizeof counts the terminator, so one is taken off: 14 characters are compared.
  size_t prefix = sizeof kHashPrefix - 1;
  if (std::strncmp(value, kHashPrefix, prefix) != 0) return false;
  const char* p = value + prefix;
  char* end = nullptr;
  long it = std::strtol(p, &end, 10);
  // This refuses a missing number, a missing '$' and counts outside 1..10000000. The upper limit
  // bounds the time one check can take and keeps the later cast to int exact; a number too large
  // for strtol comes back as LONG_MAX and fails here as well.
  if (end == p || *end != '$' || it < 1 || it > 10000000) return false;
  const char* saltText = end + 1;
  const char* dollar = std::strchr(saltText, '$');
  if (!dollar) return false;
  const char* hashText = dollar + 1;
  if (!FromHex(saltText, static_cast<size_t>(dollar - saltText), salt, kSaltBytes)) return false;
  if (!FromHex(hashText, std::strlen(hashText), hash, kHashBytes)) return false;
  iterations = static_cast<int>(it);
  return true;
}

bool InRange(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

// Values the screens use as table indices or counts; anything outside is a damaged file.
bool RecordIsUsable(const PlayerInfo& p) {
  // Both texts must have a terminator inside their fields, because later code passes them to
  // strcmp, strncmp and "%s".
  if (!std::memchr(p.Name, 0, sizeof p.Name) || !std::memchr(p.Password, 0, sizeof p.Password)) return false;
  if (!InRange(p.Rang, 1, 4) || !InRange(p.UsePassword, 0, 1)) return false;
  if (!InRange(p.Picture, 0, 99) || !InRange(p.Raketka, 0, 99) || !InRange(p.Training, 0, 999)) return false;
  for (int32_t k : p.KeyBindings) if (!InRange(k, 0, 255)) return false;
  for (int i = 0; i < 4; ++i)
    if (!InRange(p.Sets[i], 0, 99) || !InRange(p.Points[i], 0, 999)) return false;
  // NaN and infinity are refused, since any bit pattern in the file would otherwise be taken as a
  // float.
  for (float s : p.ControlSliders) if (!std::isfinite(s)) return false;
  return true;
}

}  // namespace

PlayerInfo::PlayerInfo() {
  // Clearing the whole object is valid because it holds only plain numbers and characters and has
  // no virtual methods. It has to come before the assignments below.
  std::memset(this, 0, sizeof *this);
  Rang = 1;
  Training = 1;
  MainMenuActBut = 3;
  NetSets = 3;
  NetPoints = 21;
  SingleGameActBut = 3;
  Game2x2Picks[0] = 0;
  Game2x2Picks[1] = 1;
  Game2x2Picks[2] = 2;
  // The values are key codes as InputState::KeyName knows them: A, D, W, S, Space, the digits 1 to
  // 5, LCtrl, then the left and right mouse buttons (0xF0 = 240, 0xF1 = 241).
  static const int32_t keys[13] = {0x1E, 0x20, 0x11, 0x1F, 0x39, 2, 3, 4, 5, 6, 0x1D, 0xF0, 0xF1};
  std::memcpy(KeyBindings, keys, sizeof keys);
  ControlSliders[0] = ControlSliders[1] = 1.0f;
  for (int i = 0; i < 4; ++i) {
    Sets[i] = 3;
    Points[i] = 21;
  }
}

bool PlayerInfo::IsValidName(const char* name) {
  if (!name || !name[0]) return false;
  size_t n = strnlen(name, 260);
  // With 200 characters the path has at most 6 + 200 + 4 = 210 characters, which fits the 260-byte
  // path buffers.
  if (n > 200) return false;
  if (name[0] == '.' || std::strstr(name, "..")) return false;
  for (size_t i = 0; i < n; ++i) {
    // Taken as unsigned, so letters above 127 are not negative and do not count as control
    // characters.
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (c < 32 || c == 127) return false;
    if (std::strchr("/\\:*?\"<>|", c)) return false;
  }
  return true;
}

bool PlayerInfo::ProfilePath(const char* name, char* out, size_t outSize) {
  if (!IsValidName(name) || !out || outSize == 0) return false;
  CopyText(out, outSize, "Users\\");
  AppendText(out, outSize, name);
  AppendText(out, outSize, ".dat");
  // "Users\" and ".dat" add 6 + 4 = 10 characters, so "Bob" must give 13. A shorter result means
  // that the text was cut to fit out, and a cut path could name another file.
  return std::strlen(out) == std::strlen(name) + 10;
}

bool PlayerInfo::HasHashedPassword() const {
  int iterations;
  unsigned char salt[kSaltBytes], hash[kHashBytes];
  return ParseHashed(Password, iterations, salt, hash);
}

void PlayerInfo::SetPassword(const char* password) {
  if (!password) password = "";
  unsigned char salt[kSaltBytes], hash[kHashBytes];
  // Everything that can fail happens before Password is touched, so a failure leaves the profile
  // with its old password. Null has already been turned into the empty password, which is hashed
  // like any other.
  if (RAND_bytes(salt, kSaltBytes) != 1 || !Derive(password, salt, kIterations, hash)) {
    if (Utility) Utility->Info("cannot hash the password of profile %s", Name);
    return;  // the old value stays
  }
  char saltHex[2 * kSaltBytes + 1], hashHex[2 * kHashBytes + 1];
  ToHex(salt, kSaltBytes, saltHex);
  ToHex(hash, kHashBytes, hashHex);
  // The whole field is cleared first: a longer legacy plain password must leave no tail in
  // the file after the check value's terminator.
  OPENSSL_cleanse(Password, sizeof Password);
  // The text takes 14 + 6 + 1 + 32 + 1 + 64 = 118 characters, well within the field's 260 bytes.
  std::snprintf(Password, sizeof Password, "%s%d$%s$%s", kHashPrefix, kIterations, saltHex, hashHex);
  OPENSSL_cleanse(hash, sizeof hash);
}

bool PlayerInfo::CheckPassword(const char* typed) const {
  if (!typed) typed = "";
  int iterations;
  unsigned char salt[kSaltBytes], stored[kHashBytes], computed[kHashBytes];
  if (ParseHashed(Password, iterations, salt, stored)) {
    if (!Derive(typed, salt, iterations, computed)) return false;
    bool same = CRYPTO_memcmp(stored, computed, kHashBytes) == 0;
    OPENSSL_cleanse(computed, sizeof computed);
    return same;
  }
  // A legacy value: the password itself, in plain text.
  size_t a = strnlen(Password, sizeof Password), b = std::strlen(typed);
  // The lengths are compared first, so the byte comparison stays inside both texts. An empty
  // stored value matches only an empty typed password.
  return a == b && CRYPTO_memcmp(Password, typed, a) == 0;
}

bool PlayerInfo::SaveToFile() {
  if (Name[0] == 0) return false;
  char gamePath[260];
  if (!ProfilePath(Name, gamePath, sizeof gamePath)) {
    if (Utility) Utility->Info("profile name refused, not saved: %s", Name);
    return false;
  }
  std::string users = ResolvePath("Users");
  struct stat st;
  // mkdir is tried only when stat finds nothing under that name.
  if (::stat(users.c_str(), &st) != 0 && ::mkdir(users.c_str(), 0777) != 0) {
    if (Utility) Utility->Info("cannot create the folder %s", users.c_str());
    return false;
  }
  // An empty Password means that none is set and is left empty; a value already hashed is not
  // hashed again. The plain text is copied with a bounded length and the copy is wiped after use.
  if (Password[0] && !HasHashedPassword()) {
    std::string plain(Password, strnlen(Password, sizeof Password));
    SetPassword(plain.c_str());
    OPENSSL_cleanse(&plain[0], plain.size());
  }
  return WriteFileReplacing(ResolvePath(gamePath), this, sizeof *this, "the profile");
}

bool PlayerInfo::LoadFromFile(const char* name) {
  Checkpoint("LoadFromFile");
  char gamePath[260];
  if (!ProfilePath(name, gamePath, sizeof gamePath)) {
    if (Utility) Utility->Info("profile name refused, not loaded: %s", name ? name : "(null)");
    return false;
  }
  Checkpoint("fopen(filename)");
  std::string path = ResolvePath(gamePath);
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;  // missing: the record stays as it was
  Checkpoint("fread(this,sizeof(PlayerInfo),1,f)");
  // Reading goes into a separate record, so a short or damaged file cannot leave the current
  // profile half overwritten.
  PlayerInfo read;
  size_t n = std::fread(&read, 1, sizeof read, f);
  // One more read shows whether the file goes on after the record. After a short read this also
  // gives EOF, which is why the size is tested first below.
  int extra = std::fgetc(f);
  Checkpoint("fclose(f)");
  std::fclose(f);
  if (n != sizeof read || extra != EOF || !RecordIsUsable(read)) {
    if (Utility)
      Utility->Info("profile %s refused: %s", path.c_str(),
                    n != sizeof read ? "too short" : extra != EOF ? "too long" : "invalid values");
    return false;
  }
  // The profile is the file it was read from: a copy of another player's file ("Bob
  // backup.dat" of "Bob.dat") holds the other name, and saving it under that name would
  // overwrite the other profile.
  if (std::strcmp(read.Name, name) != 0) {
    if (Utility) Utility->Info("profile %s holds the name \"%s\": it is named after its file", path.c_str(), read.Name);
    // The whole field is cleared so that no tail of a longer old name stays behind the new one and
    // gets into the file at the next save.
    std::memset(read.Name, 0, sizeof read.Name);
    CopyText(read.Name, sizeof read.Name, name);
  }
  std::memcpy(static_cast<void*>(this), &read, sizeof read);
  return true;
}
